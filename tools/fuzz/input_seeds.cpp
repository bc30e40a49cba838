// Seeds of the input targets: frames recorded by the recording itself from typed keys, text and clicks, mapping
// texts of the database written back by the database, and pointer tracks of the gestures a player makes.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>

#include "core/runner_globals.h"
#include "fuzz_support.h"
#include "gesture_tracks.h"
#include "input/gamepad_mapping.h"
#include "input/io_recording.h"
#include "input/io_state.h"
#include "seeds.h"

namespace seeds {

Seeds RecordingSeeds() {
    fuzz::Prepare();
    const std::string path = fuzz::Sandbox().SaveFolder() + "seed.rec";
    runner::Recording = true;
    runner::Playback = false;
    runner::RecordFile = path;
    IO_Init();
    io::firstRead = false;
    IO_OnKeyDown('W', 0, false);
    IO_OnChar('w');
    IO_OnChar(0xE9);
    IO_Update();
    IO_OnMouseDown(1, 12, 7);
    IO_OnWheelUp();
    IO_Update();
    IO_OnKeyUp('W', 0);
    IO_OnChar(8);
    IO_OnMouseUp(1, 12, 7);
    IO_Update();
    IO_End();
    runner::Recording = false;
    return {FileBytes(path)};
}

Seeds GamepadMappingSeeds() {
    const char* lines[] = {
        "03000000aabb0000ccdd000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Windows,",
        "05000000aabb0000ccdd000002000000,Hat Pad,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,back:b6,"
        "platform:Linux",
    };
    std::string text = "# a comment line\r\n";
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
        if (const auto mapping = Mapping_ParseOne(line)) text += Mapping_ToText(*mapping) + "\n";
    }
    return {Of(text)};
}

Seeds VirtualButtonSeeds() {
    return {Of("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\n"
               "[IO_BUTTON_0]\nX=10\nY=20\nW=64\nH=32\nU=0\nV=0\nKEY=VK_LEFT\n"
               "[IO_BUTTON_1]\nX=90\nY=20\nW=64\nH=32\nKEY=A\n"
               "[IO_BUTTON_2]\nX=2147483000\nY=-5\nW=1000\nH=8\nBUTTON=MB_LEFT\n"),
            Of("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=200\n[IO_BUTTON_130]\nX=1\nKEY=Z\n")};
}

namespace {

// A pointer's state in a step of a gesture seed.
struct Finger {
    uint8_t device;
    bool held;
    int32_t x, y;
};

constexpr uint32_t kStep = 16667;  // 60 steps a second

// One step of pointer tracks: each finger's state, the last record ending the step after `length` microseconds.
void AddStep(Bytes& out, std::initializer_list<Finger> fingers, uint32_t length = kStep) {
    size_t left = fingers.size();
    for (const Finger& f : fingers) {
        gesture_tracks::Append(out, {f.device, f.held, --left == 0, f.x, f.y, length});
    }
}

// Two fingers 400 pixels apart turning about (500, 500) by `degrees` from a level line.
void AddTurn(Bytes& out, double degrees, uint32_t length) {
    const double angle = (90 + degrees) * std::numbers::pi / 180;
    const auto dx = static_cast<int32_t>(std::lround(200 * std::sin(angle)));
    const auto dy = static_cast<int32_t>(std::lround(200 * std::cos(angle)));
    AddStep(out, {{0, true, 500 - dx, 500 - dy}, {1, true, 500 + dx, 500 + dy}}, length);
}

}  // namespace

// A tap and a double tap; a hold that drags and ends in a flick; two fingers pinching out, in and lifting one; two
// turning at 60 steps a second and at steps of 16.0 to 17.4 ms; three fingers of which one lifts; pointers at the
// ends of 32 bits in steps of no time and of over an hour.
Seeds GestureTrackSeeds() {
    Bytes taps;
    for (const Finger& f : {Finger{0, true, 50, 50}, Finger{0, true, 50, 50}, Finger{0, false, 50, 50},
                            Finger{0, true, 53, 51}, Finger{0, false, 53, 51}}) {
        AddStep(taps, {f});
    }
    Bytes drag;
    for (int32_t i = 0; i < 12; ++i) AddStep(drag, {{0, true, 100, 100}});
    for (int32_t i = 1; i <= 5; ++i) AddStep(drag, {{0, true, 100 + 20 * i, 100 - 3 * i}});
    AddStep(drag, {{0, false, 200, 85}});

    Bytes pinch;
    for (const int32_t apart : {100, 120, 120, 180, 90, 90}) {
        AddStep(pinch, {{0, true, 150 - apart / 2, 100}, {1, true, 150 + apart / 2, 100}});
    }
    AddStep(pinch, {{0, true, 105, 100}, {1, false, 195, 100}});

    Bytes rotation;
    const uint32_t jittered[] = {16000, 17400, 16300, 17100, 16700, 16000, 17300, 16500};
    double degrees = 0;
    for (int32_t i = 0; i < 40; ++i, degrees += 3) AddTurn(rotation, degrees, kStep);
    for (int32_t i = 0; i < 40; ++i, degrees += 3) AddTurn(rotation, degrees, jittered[i % 8]);

    Bytes three;
    for (int32_t i = 0; i < 8; ++i) {
        AddStep(three, {{0, true, 100 - 5 * i, 100}, {1, true, 300 + 5 * i, 100}, {2, true, 200, 100 + 10 * i}});
    }
    AddStep(three, {{0, true, 60, 100}, {1, false, 340, 100}, {2, true, 200, 180}});
    AddStep(three, {{0, true, 50, 110}, {2, true, 210, 200}, {9, true, 0, 0}});

    Bytes far;
    constexpr int32_t kMost = INT32_MAX, kLeast = INT32_MIN;
    AddStep(far, {{0, true, kLeast, kLeast}}, 0);
    AddStep(far, {{0, true, kMost, kMost}}, UINT32_MAX);
    AddStep(far, {{0, false, kLeast, 0}}, 0);
    AddStep(far, {{0, true, kMost - 1000, 100}, {1, true, kMost, 100}});
    AddStep(far, {{0, true, kMost - 1400, 100}, {1, true, kLeast, kLeast}}, 0);
    AddStep(far, {{0, true, kLeast, kMost}, {1, true, kMost, kLeast}}, UINT32_MAX);
    AddStep(far, {{0, false, 0, 0}, {1, true, kMost, kMost}});
    return {taps, drag, pinch, rotation, three, far};
}

}  // namespace seeds
