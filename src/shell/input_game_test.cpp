// Keyboard and mouse end to end, run headless: input queued on the window (a key, a click over an instance, the
// wheel) reaches the object's events in the step after it arrives, in the order of the keyboard and mouse stages;
// the idle steps run the no-key event; a recorded run keeps the game's debug events beside the input and played back
// gives the same event log; and under a virtual X server, keys, clicks and typed text sent to the real window reach
// the game.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/scoped_env.h"
#include "core/testing/temp_files.h"
#include "core/testing/wait_until.h"
#include "input/io_state.h"
#include "platform/display_window.h"
#include "platform/game_window.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/spawned_programs.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace input_game_test {

int32_t g_step = 0;

void Log(const char* what) { EventLog.push_back(std::to_string(g_step) + " " + what); }

void BeginStep(CInstance*, CInstance*) { ++g_step; }
void KeyPressA(CInstance*, CInstance*) { Log("key press A"); }
void KeyboardA(CInstance*, CInstance*) { Log("keyboard A"); }
void NoKey(CInstance*, CInstance*) { Log("no key"); }
void LeftButton(CInstance*, CInstance*) { Log("left button"); }
void LeftPress(CInstance*, CInstance*) { Log("left press"); }
void LeftRelease(CInstance*, CInstance*) { Log("left release"); }
void GlobalPress(CInstance*, CInstance*) { Log("global press"); }
void GlobalLeftPress(CInstance*, CInstance*) { Log("global left press"); }
void GlobalLeftButton(CInstance*, CInstance*) { Log("global left button"); }
void WheelUp(CInstance*, CInstance*) { Log("wheel up"); }
void MouseEnter(CInstance*, CInstance*) { Log("mouse enter"); }
// Step 2 also sends a debug event, which a recording keeps beside the input.
constexpr int32_t kDebugEventStep = 2;
const kzl::Builtin debug_event("debug_event");
void Step(CInstance* self, CInstance* other) {
    Log("step");
    kzl::Scope s(self, other, "kzl_Object_ObjTarget_Step_0");
    if (g_step == kDebugEventStep) debug_event(s, "x");
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjTarget_Step_1", BeginStep, nullptr},
    {"kzl_Object_ObjTarget_KeyPress_65", KeyPressA, nullptr},
    {"kzl_Object_ObjTarget_Keyboard_65", KeyboardA, nullptr},
    {"kzl_Object_ObjTarget_Keyboard_0", NoKey, nullptr},
    {"kzl_Object_ObjTarget_Mouse_0", LeftButton, nullptr},
    {"kzl_Object_ObjTarget_Mouse_4", LeftPress, nullptr},
    {"kzl_Object_ObjTarget_Mouse_7", LeftRelease, nullptr},
    {"kzl_Object_ObjTarget_Mouse_12", GlobalPress, nullptr},
    {"kzl_Object_ObjTarget_Mouse_53", GlobalLeftPress, nullptr},
    {"kzl_Object_ObjTarget_Mouse_50", GlobalLeftButton, nullptr},
    {"kzl_Object_ObjTarget_Mouse_60", WheelUp, nullptr},
    {"kzl_Object_ObjTarget_Mouse_10", MouseEnter, nullptr},
    {"kzl_Object_ObjTarget_Step_0", Step, nullptr},
};

// One 16 x 16 target at (92, 42) in a 160 x 120 room shown 1:1.
std::vector<uint8_t> TargetGame() {
    datafile::ObjectDefinition target;
    target.name = "ObjTarget";
    target.events = {{EVENT_STEP, 1, 0},      {EVENT_KEY_PRESS, 65, 1}, {EVENT_KEYBOARD, 65, 2}, {EVENT_KEYBOARD, 0, 3},
                     {EVENT_MOUSE, 0, 4},     {EVENT_MOUSE, 4, 5},      {EVENT_MOUSE, 7, 6},     {EVENT_MOUSE, 12, 7},
                     {EVENT_MOUSE, 53, 8},    {EVENT_MOUSE, 50, 9},     {EVENT_MOUSE, 60, 10},   {EVENT_MOUSE, 10, 11},
                     {EVENT_STEP, 0, 12}};
    return TestGame_OneTargetGame(target);
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

void PressA() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_a;
    Push(event);
}

void Click(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 100;
    event.button.y = 50;
    Push(event);
}

void MoveTo(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void WheelUpOnce() {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    Push(event);
}

// Idle for two steps, then the key, the pointer over the target with its button down and the wheel; the next step
// takes them all. Two steps later the button comes up.
std::vector<std::string> RunScripted(const std::vector<std::string>& arguments, bool sendInput) {
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    RunnerHarness harness(TargetGame(), TestGame_Link, arguments);
    EXPECT_TRUE(harness.Started());
    harness.RunFrames(2);
    if (sendInput) {
        PressA();
        MoveTo(100, 50);
        Click(true);
        WheelUpOnce();
    }
    harness.RunFrames(2);
    if (sendInput) Click(false);
    harness.RunFrames(2);
    EXPECT_EQ(harness.End(), 0);
    return EventLog;
}

TEST(InputGame, KeyClickAndWheelRunTheirEventsInTheStepOrder) {
    const std::vector<std::string> log = RunScripted({"-headless"}, true);
    // Input queued after step 2 is taken by step 3, or by step 4 when the frame pacing of step 3 had no wait (the
    // wait is where the window's messages are also read).
    const int first = EventLog_StepOf(log, "key press A");
    ASSERT_TRUE(first == 3 || first == 4) << first;
    // The idle steps: only the no-key keyboard event (the pointer is away from the target).
    for (int step = 1; step < first; ++step) {
        EXPECT_EQ(EventLog_StepLines(log, step), (std::vector<std::string>{"no key", "step"})) << step;
    }
    // Keyboard first, then the presses, the held button, the enter event and the wheel; the step event last.
    EXPECT_EQ(EventLog_StepLines(log, first),
              (std::vector<std::string>{"keyboard A", "key press A", "left press", "global press", "global left press",
                                        "left button", "global left button", "mouse enter", "wheel up", "step"}));
    const int release = EventLog_StepOf(log, "left release");
    ASSERT_GT(release, first);
    for (int step = first + 1; step < release; ++step) {
        EXPECT_EQ(EventLog_StepLines(log, step),
                  (std::vector<std::string>{"keyboard A", "left button", "global left button", "step"}))
            << step;
    }
    EXPECT_EQ(EventLog_StepLines(log, release), (std::vector<std::string>{"keyboard A", "left release", "step"}));
}

TEST(InputGame, APlayedBackRecordingGivesTheRecordedEventLog) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("input_game_" + std::to_string(::getpid()) + ".rec")).string();
    const std::vector<std::string> recorded = RunScripted({"-headless", "-record", file}, true);
    // The debug event's record follows the frame of its step.
    const std::string bytes = core_testing::ReadFile(file);
    const std::string record("EVNT\1\0\0\0x", 9);
    EXPECT_EQ(bytes.find(record), kDebugEventStep * 5086u);
    EXPECT_EQ((bytes.size() - record.size()) % 5086, 0u);
    EXPECT_GE(bytes.size(), 5u * 5086);
    const std::vector<std::string> played = RunScripted({"-headless", "-playback", file}, false);
    EXPECT_EQ(played, recorded);
    std::filesystem::remove(file);
}

using shell_testing::OnPath;
using shell_testing::RunToEnd;
using shell_testing::Spawn;

// A virtual X server on a free display; it tells its number through a pipe once it accepts clients.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "320x240x24", "-nolisten", "tcp"});
        close(fds[1]);
        char text[16] = {};
        const ssize_t n = m_pid > 0 ? read(fds[0], text, sizeof text - 1) : 0;
        close(fds[0]);
        if (n > 0) m_display = ":" + std::string(text, static_cast<size_t>(n - (text[n - 1] == '\n' ? 1 : 0)));
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Name() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

bool Logged(const std::string& what) {
    return std::any_of(EventLog.begin(), EventLog.end(),
                       [&](const std::string& line) { return line.find(what) != std::string::npos; });
}

// Runs frames until the line is logged. The X server and the program sending the input run as processes of their
// own, so only the guard against a hang bounds the wait.
bool RunUntilLogged(RunnerHarness& harness, const std::string& what) {
    core_testing::WaitUntil([&] {
        harness.RunFrames(1);
        return Logged(what);
    });
    return Logged(what);
}

TEST(InputGame, UnderAnXServerKeysAndClicksSentToTheWindowReachTheGame) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh)";
    VirtualDisplay x;
    ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
    const ScopedEnv display("DISPLAY", x.Name().c_str());  // put back before the server stops, however the test ends
    RunnerHarness::VideoDriver = "x11";
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    {
        RunnerHarness harness(TargetGame(), TestGame_Link);
        RunnerHarness::VideoDriver = "offscreen";
        ASSERT_TRUE(harness.Started());
        if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "SDL's video is already offscreen";
        harness.RunFrames(3);  // the window shows at the first presented frame
        ASSERT_NE(Window_Get(), nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(Window_Get()->Handle(), &info));
        const std::string window = std::to_string(info.info.x11.window);

        EXPECT_EQ(RunToEnd({"xdotool", "windowfocus", "--sync", window, "keydown", "a"}), 0);
        ASSERT_TRUE(RunUntilLogged(harness, "key press A"));
        EXPECT_EQ(IO_KeyCheck('A'), 1) << "held while the key is down";
        // A click whose press and release arrive between two steps leaves only the release: the button is held
        // until the press has been seen.
        EXPECT_EQ(RunToEnd({"xdotool", "keyup", "a", "mousemove", "--window", window, "100", "50", "mousedown", "1"}), 0);
        EXPECT_TRUE(RunUntilLogged(harness, "left press"));
        EXPECT_EQ(RunToEnd({"xdotool", "mouseup", "1"}), 0);
        EXPECT_TRUE(RunUntilLogged(harness, "left release"));
        EXPECT_TRUE(Logged("mouse enter"));
        // Typed text, capitals through Shift, reaches keyboard_string whole: each key's text comes with its key.
        EXPECT_EQ(RunToEnd({"xdotool", "type", "--delay", "50", "Bea Tester"}), 0);
        core_testing::WaitUntil([&] {
            harness.RunFrames(1);
            return std::string(IO_GetKeyboardString()).ends_with("Bea Tester");
        });
        EXPECT_EQ(std::string(IO_GetKeyboardString()), "aBea Tester");
        harness.End();
    }
}

}  // namespace input_game_test
