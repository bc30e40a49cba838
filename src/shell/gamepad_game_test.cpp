// Gamepads and gestures end to end, run headless on a fake clock with a fake gamepad back end: a pad plugged in reaches
// the game as a "gamepad discovered" system event, its face button is seen as pressed in the step whose input update
// polls it, and a short click over an instance is a tap in the step of its release. The first two pads are also the
// legacy joysticks whose events run every step while a stick is pushed or a button held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "input/gamepad.h"
#include "input/gamepad_mapping.h"
#include "input/testing/fake_gamepads.h"
#include "services/testing/map_texts.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace gamepad_game_test {

// The same two digits open the mapping line that the first test parses, so this constant and that
// line must change together.
constexpr uint8_t kPadGuid = 0xD4;
// How far the fake clock moves before each frame of the first test: from 1000000 it reads 1016667
// in the first frame and 1033334 in the second.
constexpr int64_t kStep = 16667;

// Number of the step under way, raised by BeginStep. It is global, so each run sets it back to 0
// before its harness starts.
int32_t g_step = 0;
int64_t g_now = 0;

int64_t FakeClock() { return g_now; }
// Puts the step number in front, as in "2 system gamepad discovered 0", which lets the tests ask
// for the lines of a single step.
void Log(const std::string& what) { EventLog.push_back(std::to_string(g_step) + " " + what); }

// Has to run before the other handlers of a frame, or their lines would carry the number of the
// step before.
void BeginStep(CInstance*, CInstance*) { ++g_step; }
void Step(CInstance*, CInstance*) {
    // Asks about pad 0 in every step, but the answer is 1 only in the step of the press, so a
    // button held for several steps logs once.
    if (core_testing::Real("gamepad_button_check_pressed", {0, gp_face1}) == 1) Log("pad face1 pressed");
}
void SystemEvent(CInstance*, CInstance*) {
    const services_testing::TextMap values = services_testing::ReadMap(run::asyncLoad);
    // Skipped because the test allows exactly five log lines and this event would be one more.
    if (values.at("event_type") == "audio_system_status") return;  // every game start brings one
    Log("system " + values.at("event_type") + " " + values.at("pad_index"));
}
void Tap(CInstance*, CInstance*) { Log("tap " + services_testing::ReadMap(run::eventData).at("tapcount")); }
void LeftRelease(CInstance*, CInstance*) { Log("left release"); }

// The third number of each event in PlayerGame is a position in this table, so {EVENT_GESTURE, 0,
// 3} runs Tap. Reorder both together.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjPlayer_Step_1", BeginStep, nullptr},     {"kzl_Object_ObjPlayer_Step_0", Step, nullptr},
    {"kzl_Object_ObjPlayer_Other_75", SystemEvent, nullptr}, {"kzl_Object_ObjPlayer_Gesture_0", Tap, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_7", LeftRelease, nullptr},
};

// One 16 x 16 player at (92, 42) in a 160 x 120 room shown 1:1.
std::vector<uint8_t> PlayerGame() {
    datafile::ObjectDefinition player;
    player.name = "ObjPlayer";
    player.events = {
        {EVENT_STEP, 1, 0}, {EVENT_STEP, 0, 1}, {EVENT_OTHER, 75, 2}, {EVENT_GESTURE, 0, 3}, {EVENT_MOUSE, 7, 4}};
    return TestGame_OneTargetGame(player);
}

// Queues a left button change at (100, 50). The player covers 92 to 108 across and 42 to 58 down,
// and the room is shown 1:1, so the point lies inside it. Press and release use the same point, so
// the pointer does not travel between them. The function returns void because the ASSERT macros
// need that.
void Click(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 100;
    event.button.y = 50;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
}

TEST(GamepadGame, APadPressAndATapReachTheGameInTheirSteps) {
    // Ties raw button 0 to "a", which the game reads as gp_face1. This comes before the pad is
    // plugged in.
    Mapping_ParseLines("d4000000000000000000000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,");
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    g_now = 1000000;
    // Declared before the harness, so it is destroyed after it and the back end outlives the
    // running game.
    FakeGamepads pads;
    RunnerHarness harness(PlayerGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    frameLimitEnabled = false;
    Frame_SetClock(FakeClock);
    const auto frames = [&harness](int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame, and frames run one at a time, because
            // RunFrames(count) would leave the time standing still between them.
            g_now += kStep;
            harness.RunFrames(1);
        }
    };
    frames(1);
    const int32_t pad = pads.Plug(kPadGuid, "Raw Name", 4, 2, 0);
    frames(1);
    // Stays down until the pad is unplugged, yet only step 3 may report a press.
    pads.Pad(pad).buttons[0] = 1.0f;
    Click(true);
    // Steps 3 and 4 run with the mouse button down, so the click lasts two clock steps, 33334,
    // before the release is queued.
    frames(2);
    Click(false);
    frames(2);
    // Six frames have run by now, so the loss is due in step 7.
    pads.Unplug(pad);
    frames(2);
    // The clock and the frame limit are global and would otherwise carry over into later tests.
    Frame_SetClock(nullptr);
    frameLimitEnabled = true;
    EXPECT_EQ(harness.End(), 0);

    EXPECT_EQ(EventLog_StepLines(EventLog, 2), std::vector<std::string>{"system gamepad discovered 0"});
    EXPECT_EQ(EventLog_StepLines(EventLog, 3), std::vector<std::string>{"pad face1 pressed"})
        << "polled by step 3's input update";
    // The release step is looked up in the log, and it must come after step 3, the first one with
    // the button down.
    const int release = EventLog_StepOf(EventLog, "left release");
    ASSERT_GT(release, 3);
    EXPECT_EQ(EventLog_StepLines(EventLog, release), (std::vector<std::string>{"tap 1", "left release"}))
        << "the tap runs at the start of the mouse stage of the release step";
    EXPECT_EQ(EventLog_StepLines(EventLog, 7), std::vector<std::string>{"system gamepad lost 0"});
    // Discovery, press, tap, release and loss, once each. A repeated event would raise the count.
    EXPECT_EQ(EventLog.size(), 5u);
}

// The table holds plain function pointers with no room for data, so the subtype is a template
// argument and each event gets a function of its own.
template <int32_t Subtype>
void JoystickEvent(CInstance*, CInstance*) {
    Log("joystick event " + std::to_string(Subtype));
}

constexpr CompiledFunction kJoystickFunctions[] = {
    {"kzl_Object_ObjPlayer_Step_1", BeginStep, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_16", JoystickEvent<16>, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_17", JoystickEvent<17>, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_21", JoystickEvent<21>, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_22", JoystickEvent<22>, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_23", JoystickEvent<23>, nullptr},
    {"kzl_Object_ObjPlayer_Mouse_33", JoystickEvent<33>, nullptr},
};

// Joystick 1 (subtypes from 16) pushed left with buttons 1 and 3 held, joystick 2 (from 31) pushed up.
TEST(GamepadGame, TheFirstTwoPadsRunTheLegacyJoystickEvents) {
    datafile::ObjectDefinition player;
    player.name = "ObjPlayer";
    player.events = {{EVENT_STEP, 1, 0},   {EVENT_MOUSE, 16, 1}, {EVENT_MOUSE, 17, 2}, {EVENT_MOUSE, 21, 3},
                     {EVENT_MOUSE, 22, 4}, {EVENT_MOUSE, 23, 5}, {EVENT_MOUSE, 33, 6}};
    const std::vector<uint8_t> game = TestGame_OneTargetGame(player);
    // Left is 16 and buttons 1 and 3 are 21 and 23; up on the second joystick is 31 + 2 = 33.
    // Events 17 and 22 are defined too, to show that the opposite direction and the button not
    // held stay quiet. With -nodirectinput none of them may run.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> step;
    } cases[] = {
        {{"-headless"},
         {"joystick event 16", "joystick event 21", "joystick event 23", "joystick event 33"}},
        {{"-headless", "-nodirectinput"}, {}},
    };
    for (const auto& c : cases) {
        TestGameFunctions = kJoystickFunctions;
        EventLog.clear();
        g_step = 0;
        FakeGamepads pads;
        // Both pads are plugged in before the harness starts, so the events are due from step 1
        // on.
        RawGamepad& first = pads.Pad(pads.Plug(kPadGuid, "First", 4, 2, 0));
        first.axes[0] = -1.0f;
        first.buttons[0] = first.buttons[2] = 1.0f;
        pads.Pad(pads.Plug(kPadGuid, "Second", 4, 2, 0)).axes[1] = -1.0f;
        RunnerHarness harness(game, TestGame_Link, c.arguments);
        ASSERT_TRUE(harness.Started());
        frameLimitEnabled = false;
        // Two frames, because the events must repeat while the input is held and not run only when
        // it changes.
        harness.RunFrames(2);
        frameLimitEnabled = true;
        EXPECT_EQ(harness.End(), 0);
        // This switch is global as well, so it is cleared before the next case or test.
        runner::NoDirectInput = false;
        for (int step = 1; step <= 2; ++step) EXPECT_EQ(EventLog_StepLines(EventLog, step), c.step) << step;
    }
}

}  // namespace gamepad_game_test
