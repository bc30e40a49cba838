/*
 * Plays a script of input against the real runner on a clock that counts frames, not real time.
 * Play installs the pad, the clocks and the seed, starts the game and passes the script to Follow,
 * which runs frames through RunFrame until each line's frame is reached and then acts on the line.
 * Input goes through Deliver to the input state, and shots wait in a list until a frame has run.
 * The hooks reach the driver through one global pointer, so one driver plays at a time, and Play
 * takes the hooks off again at its end.
 */
#include "shell/testing/replay_driver.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

#include "audio/audio_groups.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "core/timing.h"
#include "graphics/device.h"
#include "graphics/image_decode.h"
#include "graphics/pixels.h"
#include "graphics/readback.h"
#include "input/gamepad.h"
#include "input/gamepad_devices.h"
#include "input/io_state.h"
#include "platform/game_window.h"
#include "shell/frame_loop.h"
#include "world/game_speed.h"
#include "world/run_state.h"

// The one pad a script can connect: every element of the standard order reads the raw button or axis of its own
// number, so a slot button's source element is the raw button to press.
class ReplayGamepad final : public GamepadBackend {
public:
    void Connect() {
        // A second connect changes nothing, so buttons already held stay held.
        if (!m_pads.empty()) return;
        RawGamepad pad;
        pad.id = 1;
        pad.guid[0] = 0x52;
        pad.name = "Replay pad";
        pad.buttons.assign(17, 0.0f);
        pad.axes.assign(4, 0.0f);
        // The mapping opens with the pad's own GUID text and names buttons b0 to b16 and axes a0
        // to a3, matching the 17 buttons and 4 axes assigned above.
        pad.mapping = Mapping_GuidText(pad.guid) +
                      ",Replay pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,"
                      "righttrigger:b7,guide:b8,start:b9,leftstick:b10,rightstick:b11,dpup:b12,dpdown:b13,dpleft:b14,"
                      "dpright:b15,leftx:a0,lefty:a1,rightx:a2,righty:a3,back:b16,platform:Linux,";
        m_pads.push_back(pad);
    }
    // False when no pad is connected.
    bool Press(int32_t code, bool down) {
        if (m_pads.empty()) return false;
        // The script's code is translated to a slot button, then to the element that feeds it. A
        // negative element means the code has no source on this pad, and Press answers false as it
        // does with no pad.
        const int32_t element = Gamepad_StandardButtonSource(Gamepad_TranslateButton(0, code));
        if (element < 0) return false;
        m_pads[0].buttons[static_cast<size_t>(element)] = down ? 1.0f : 0.0f;
        return true;
    }

    std::span<const RawGamepad> Poll() override { return m_pads; }
    void SetVibration(int32_t, float, float) override {}

private:
    std::vector<RawGamepad> m_pads;
};

namespace {

// The dates start at 2020-01-01 00:00:00 UTC.
constexpr time_t kReplayStartDate = 1577836800;
constexpr int32_t kReplayVkShift = 16, kReplayVkControl = 17, kReplayVkAlt = 18;
constexpr int32_t kReplayVkLeftShift = 0xA0, kReplayVkRightShift = 0xA1;

// The clock hooks are plain functions without a context argument and use this pointer unchecked,
// so Play sets it before installing them and clears it after removing them.
ReplayDriver* g_playing = nullptr;
uint32_t g_replaySeed = 1;

int64_t ReplayGameMillis() { return g_playing->ReadGameMillis(); }
int64_t ReplayFrameMicros() { return g_playing->FrameMicros(); }
uint32_t ReplaySeed() { return g_replaySeed; }

// The character a key types on a US keyboard, with or without Shift; 0 for a key that types none. Return,
// Backspace, Tab and Escape type their control characters, as the window delivers them.
char TypedCharacter(int32_t key, bool shift) {
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    // The digit indexes the shifted row: with Shift, '2' gives index 2, which is '@'.
    if (key >= '0' && key <= '9') return shift ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key);
    // The keypad digits ignore Shift: 0x65 types '5' either way.
    if (key >= 0x60 && key <= 0x69) return static_cast<char>('0' + key - 0x60);
    struct Symbol {
        int32_t key;
        char plain, shifted;
    };
    constexpr Symbol kSymbols[] = {
        {0x20, ' ', ' '},  {0xBA, ';', ':'}, {0xBB, '=', '+'},  {0xBC, ',', '<'}, {0xBD, '-', '_'},
        {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'}, {0xDC, '\\', '|'},
        {0xDD, ']', '}'},  {0xDE, '\'', '"'}, {0x08, '\b', '\b'}, {0x09, '\t', '\t'}, {0x0D, '\r', '\r'},
        {0x1B, '\x1b', '\x1b'},
    };
    for (const Symbol& symbol : kSymbols) {
        if (symbol.key == key) return shift ? symbol.shifted : symbol.plain;
    }
    return '\0';
}

std::string RoomLine(int64_t frame, int32_t room) {
    return "replay: frame " + std::to_string(frame) + " room " + std::to_string(room);
}

}  // namespace

ReplayDriver::ReplayDriver(ReplayOptions options, std::ostream& log) : m_options(std::move(options)), m_log(log) {}

// Defined here because destroying m_gamepad needs the complete ReplayGamepad type.
ReplayDriver::~ReplayDriver() = default;

int64_t ReplayDriver::FrameMicros() const {
    // Time runs on from the last change of speed, in whole milliseconds: at 60 frames a second
    // from base 0, frame 1 is at 16000 microseconds and frame 3 at 50000. A speed not yet known
    // counts as 60.
    return (m_speedBaseMillis + 1000 * (m_frame - m_speedBaseFrame) / (m_speed > 0 ? m_speed : 60)) * 1000;
}

// Each read within a frame answers one millisecond more than the last, so a loop that waits on the
// game clock sees it move although no frame passes.
int64_t ReplayDriver::ReadGameMillis() { return FrameMicros() / 1000 + m_readsThisFrame++; }

void ReplayDriver::Say(const std::string& line) {
    m_lines.push_back(line);
    // Flushed line by line, so what was said is out even if the game then crashes.
    m_log << line << '\n' << std::flush;
}

int ReplayDriver::Fail(const std::string& why) {
    // Tells Follow that the reason has been given, so it does not add a second one. The 1 returned
    // is the exit code, for callers to pass straight on.
    m_failed = true;
    Say("replay: frame " + std::to_string(m_frame) + " " + why);
    return 1;
}

void ReplayDriver::Deliver(const ReplayLine& line) {
    // Taken from the keys held before this line. The bits are 1 for Shift, 2 for Alt and 4 for
    // Control, so Shift with Control gives 5.
    const bool shift = m_keyHeld[kReplayVkShift] || m_keyHeld[kReplayVkLeftShift] || m_keyHeld[kReplayVkRightShift];
    const int32_t modifiers = (shift ? 1 : 0) | (m_keyHeld[kReplayVkAlt] ? 2 : 0) | (m_keyHeld[kReplayVkControl] ? 4 : 0);
    switch (line.action) {
        case ReplayAction::kKeyDown: {
            // A key pressed again without a release in between is reported as a repeat, as when a
            // key is held down.
            const bool repeat = m_keyHeld[line.first];
            m_keyHeld[line.first] = true;
            // A Shift key going down already counts as held for its own event.
            const bool nowShift = shift || line.first == kReplayVkShift || line.first == kReplayVkLeftShift ||
                                  line.first == kReplayVkRightShift;
            IO_OnKeyDown(line.first, modifiers | (nowShift ? 1 : 0), repeat);
            if (const char typed = TypedCharacter(line.first, nowShift); typed != '\0') IO_OnChar(typed);
            break;
        }
        case ReplayAction::kKeyUp:
            m_keyHeld[line.first] = false;
            IO_OnKeyUp(line.first, modifiers);
            break;
        case ReplayAction::kMouseMove:
            // Moving only records the position: later button events carry it, and RunFrame writes
            // it to the input state before the next frame.
            m_pointerX = line.first;
            m_pointerY = line.second;
            break;
        case ReplayAction::kMouseDown: IO_OnMouseDown(line.first, m_pointerX, m_pointerY); break;
        case ReplayAction::kMouseUp: IO_OnMouseUp(line.first, m_pointerX, m_pointerY); break;
        case ReplayAction::kWheelUp: IO_OnWheelUp(); break;
        case ReplayAction::kWheelDown: IO_OnWheelDown(); break;
        case ReplayAction::kPadConnect: m_gamepad->Connect(); break;
        default: break;
    }
}

// Acts on a line at once, whatever frame it names. Unlike in Follow, a pad press with no pad
// connected is ignored here, and a shot is taken after the next frame.
void ReplayDriver::Inject(const ReplayLine& line) {
    if (line.action == ReplayAction::kShot) {
        m_pendingShots.push_back(line.shotName);
    } else if (line.action == ReplayAction::kPadDown || line.action == ReplayAction::kPadUp) {
        m_gamepad->Press(line.first, line.action == ReplayAction::kPadDown);
    } else {
        Deliver(line);
    }
}

bool ReplayDriver::RunFrame() {
    if (!run::gameRunning || m_stopped) return false;
    const auto speed = static_cast<int32_t>(GameSpeed_GetFPS());
    if (speed > 0 && speed != m_speed) {
        // The clock is read with the old speed before the new one is stored, so time does not
        // jump. Going from 60 to 30 at frame 60 keeps 1000 ms there and puts frame 61 at 1033 ms.
        m_speedBaseMillis = FrameMicros() / 1000;
        m_speedBaseFrame = m_frame;
        m_speed = speed;
    }
    m_readsThisFrame = 0;
    // The pointer stays where the script put it, whatever the window reports.
    lastMouseX = m_pointerX;
    lastMouseY = m_pointerY;
    m_harness->RunFrames(1);
    ++m_frame;
    // A game that ended in this frame gets no shots, room line or afterFrame call.
    if (!run::gameRunning) return false;
    for (const std::string& name : m_pendingShots) {
        if (!SaveShot(name)) {
            m_pendingShots.clear();
            return false;
        }
    }
    m_pendingShots.clear();
    if (run::currentRoomIndex != m_room) {
        m_room = run::currentRoomIndex;
        // m_frame has already been advanced, so the room's start is the count of frames run when
        // the change was seen.
        m_roomStart = m_frame;
        Say(RoomLine(m_frame, m_room));
    }
    if (afterFrame) afterFrame(m_frame);
    return true;
}

bool ReplayDriver::SaveShot(const std::string& name) {
    // Without a shots folder a shot counts as taken, so the same script runs with or without
    // pictures.
    if (m_options.shotsFolder.empty()) return true;
    const int32_t width = display.clientWidth, height = display.clientHeight;
    uint8_t* pixels = GR_DeviceExists() ? GR_ReadBackBuffer(0, 0, width, height) : nullptr;
    if (pixels == nullptr) {
        Fail("shot " + name + ": the frame could not be read back");
        return false;
    }
    // The alpha that drawing left in the back buffer would otherwise make parts of the PNG
    // transparent.
    Pixels_SetOpaque(pixels, width, height);
    std::error_code error;
    std::filesystem::create_directories(m_options.shotsFolder, error);
    const std::string path = m_options.shotsFolder + "/" + name + ".png";
    const bool written = write_png_file(path.c_str(), pixels, width, height);
    MemoryManager::Free(pixels);
    if (!written) Fail("shot " + name + ": " + path + " could not be written");
    return written;
}

int ReplayDriver::Follow(const ReplayScript& script) {
    auto expected = [this](int32_t room) {
        return "expected room " + std::to_string(room) + ", actual room " + std::to_string(m_room);
    };
    // A frame stops the script when the game ends, a shot cannot be saved (which has said so) or the caller stops it.
    auto stopped = [this]() {
        if (m_failed) return 1;
        return m_stopped ? 0 : Fail("the game ended");
    };
    // Relative lines count from here: the previous line's target, or the start of the room it
    // waited for.
    int64_t base = 0;
    for (const ReplayLine& line : script.lines) {
        const std::string where = "line " + std::to_string(line.lineNumber) + ": ";
        const int64_t target = line.relative ? base + line.frame : line.frame;
        // A target equal to m_frame is fine, which lets several lines act before the same frame.
        if (target < m_frame) return Fail(where + "frame " + std::to_string(target) + " has already run");
        while (m_frame < target) {
            if (!RunFrame()) return stopped();
        }
        base = target;
        switch (line.action) {
            case ReplayAction::kShot: m_pendingShots.push_back(line.shotName); break;
            case ReplayAction::kExpectRoom:
                if (m_room != line.first) return Fail(expected(line.first));
                break;
            case ReplayAction::kWaitRoom: {
                // The wait allows line.second more frames; with 0 the room must already be the
                // current one.
                const int64_t limit = m_frame + line.second;
                while (m_room != line.first) {
                    if (m_frame >= limit) return Fail(expected(line.first));
                    if (!RunFrame()) return stopped();
                }
                // Following lines count from the room's start, but not from before the wait
                // itself: for a wait at frame 100, a room entered at 130 gives base 130, one
                // entered at 87 gives 100.
                base = std::max(m_roomStart, target);
                break;
            }
            case ReplayAction::kPadDown:
            case ReplayAction::kPadUp:
                if (!m_gamepad->Press(line.first, line.action == ReplayAction::kPadDown)) {
                    return Fail(where + "no pad is connected");
                }
                break;
            case ReplayAction::kEnd:
                // A shot asked for in this frame is taken once the frame has run.
                if (!m_pendingShots.empty() && !RunFrame()) return stopped();
                return 0;
            default: Deliver(line); break;
        }
    }
    return 0;
}

int ReplayDriver::Play(const ReplayScript& script, CompiledLinkSource link) {
    // A script that did not parse ends here, before any hook is installed that would need
    // removing.
    if (!script.error.empty()) return Fail("script " + script.error);
    m_gamepad = std::make_unique<ReplayGamepad>();
    Gamepad_SetBackend(m_gamepad.get());
    g_playing = this;
    g_replaySeed = m_options.seed;
    // The hooks go in before the harness is built, because building it starts the game and the
    // start must already see the script's clock and seed.
    Timing_SetGameClock(ReplayGameMillis, kReplayStartDate);
    Random_SetClockSeedSource(ReplaySeed);
    Frame_SetClock(ReplayFrameMicros);
    frameLimitEnabled = false;
    AudioGroupTable::SetLoadsEndAtNextTick(true);
    // The driver name is shared by all harnesses, so the old value is kept and put back below.
    const char* const usualVideoDriver = RunnerHarness::VideoDriver;
    RunnerHarness::VideoDriver = m_options.videoDriver;

    int code = 1;
    // The scripts click in the game's own window, whatever the game's full-screen option.
    m_harness.emplace(m_options.dataFile, link, std::vector<std::string>{"-inawindow"});
    if (!m_harness->Started()) {
        Fail("the runner did not start on " + m_options.dataFile);
    } else {
        // Only the script's events reach the input state.
        Window_SetInputHandlers({});
        m_room = run::currentRoomIndex;
        Say(RoomLine(m_frame, m_room));
        code = Follow(script);
        // The game ends while the hooks and g_playing are still in place, so its closing code can
        // still read the clock.
        m_harness->End();
    }

    RunnerHarness::VideoDriver = usualVideoDriver;
    AudioGroupTable::SetLoadsEndAtNextTick(false);
    // The limit is switched on whatever it was before Play, and the clocks and seed source are
    // reset to null in the same way.
    frameLimitEnabled = true;
    Frame_SetClock(nullptr);
    Random_SetClockSeedSource(nullptr);
    Timing_SetGameClock(nullptr, 0);
    g_playing = nullptr;
    Gamepad_SetBackend(nullptr);
    return code;
}
