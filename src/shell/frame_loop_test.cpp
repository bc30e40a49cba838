#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/memory_manager.h"
#include "core/timing.h"
#include "core/testing/wait_until.h"
#include "graphics/device.h"
#include "platform/process.h"
#include "platform/testing/child_processes.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/camera.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace frame_loop_test {

using datafile::ObjectEvent;

// The fake clock: the frame loop reads it as it is; a sleep's timer moves it on by the wait, and each poll of the
// sleep by 50 microseconds, so that every sleep ends.
int64_t g_now = 0;
int64_t FrameClock() { return g_now; }
int64_t SleepClock() { return g_now += 50; }
void SleepTimer(int64_t milliseconds) { g_now += milliseconds * 1000; }

void Nothing(CInstance*, CInstance*) {}

kzl::Builtin game_end("game_end");
kzl::Builtin game_restart("game_restart");
kzl::Builtin string_length("string_length");

enum class StepAction { kNone, kEnd, kEndWith3, kRestart };
StepAction g_stepAction = StepAction::kNone;
// Numbers each step reads as texts through a built-in.
int g_numberTextsPerStep = 0;

void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjGame_Step_0");
    EventLog.push_back("step");
    for (int i = 0; i < g_numberTextsPerStep; ++i) string_length(s, 1000.25 + i);
    switch (std::exchange(g_stepAction, StepAction::kNone)) {
        case StepAction::kNone:
            break;
        case StepAction::kEnd:
            game_end(s);
            break;
        case StepAction::kEndWith3:
            game_end(s, 3);
            break;
        case StepAction::kRestart:
            game_restart(s);
            break;
    }
}

void GameStart(CInstance*, CInstance*) { EventLog.push_back("game start"); }
void GameEnd(CInstance*, CInstance*) { EventLog.push_back("game end"); }

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjGame_Create_0", Nothing, nullptr},
    {"kzl_Object_ObjGame_Step_0", Step, nullptr},
    {"kzl_Object_ObjGame_Other_2", GameStart, nullptr},
    {"kzl_Object_ObjGame_Other_3", GameEnd, nullptr},
};

// One room with one instance of an object that logs its step, game start and game end.
TestGame OneRoomGame(uint32_t majorVersion, int32_t roomSpeed, float gameSpeed = 60.0f) {
    TestGame game;
    game.header.majorVersion = majorVersion;
    game.header.gameSpeed = gameSpeed;
    datafile::ObjectDefinition object;
    object.name = "ObjGame";
    object.events = {ObjectEvent{EVENT_CREATE, 0, 0}, ObjectEvent{EVENT_STEP, 0, 1}, ObjectEvent{EVENT_OTHER, 2, 2},
                     ObjectEvent{EVENT_OTHER, 3, 3}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.rooms[0].speed = roomSpeed;
    game.header.roomOrder = {0};
    return game;
}

class FrameLoop : public testing::Test {
protected:
    void SetUp() override {
        EventLog.clear();
        TestGameFunctions = kFunctions;
        g_stepAction = StepAction::kNone;
        g_numberTextsPerStep = 0;
    }
    void TearDown() override {
        Frame_SetClock(nullptr);
        Timing_SetSleepSeam(nullptr, nullptr);
        run::debuggerPaused = false;
    }
};

// The debugger's pause keeps the step and the present out of the frame: what is left is its pacing.
TEST_F(FrameLoop, PacesTheFrameByTheRefreshRateOrBySleeping) {
    struct Case {
        const char* name;
        uint32_t majorVersion;  // 2: the game speed sets the pace, below: the room speed
        int32_t roomSpeed;
        float gameSpeed;
        int32_t timingMethod;  // 1: the refresh rate may pace the frame, 0: only sleeping does
        float refreshRate;
        bool vsync;
        int32_t speed;
        int64_t sleep;
        int32_t blanks;  // the present's swap interval
    };
    const Case cases[] = {
        {"60 Hz at 60", 2, 60, 60, 1, 60.0f, false, 60, 0, 1},
        {"120 Hz at 60", 2, 60, 60, 1, 120.0f, false, 60, 0, 2},
        {"144 Hz at 60", 2, 60, 60, 1, 144.0f, true, 60, 16666, 1},
        {"room speed 0", 1, 0, 60, 1, 60.0f, false, 1, 1000000, 0},
        // No game speed: 60 frames a second as fast as they come, never matched to the refresh rate.
        {"game speed 0", 2, 60, 0, 1, 60.0f, true, 60, 0, 1},
        {"game speed 30 by sleeping", 2, 60, 30, 0, 60.0f, false, 30, 33333, 0},
        {"game speed 30 at 60 Hz", 2, 60, 30, 1, 60.0f, false, 30, 0, 2},
    };
    for (const Case& c : cases) {
        RunnerHarness harness(OneRoomGame(c.majorVersion, c.roomSpeed, c.gameSpeed).Build(), TestGame_Link);
        ASSERT_TRUE(harness.Started()) << c.name;
        EventLog.clear();
        display.timingMethod = c.timingMethod;
        display.vblankCount = 0;
        display.sleepTimingFallback = false;
        display.refreshRate = c.refreshRate;
        display.vsync = c.vsync;
        run::debuggerPaused = true;
        g_now = 0;
        Frame_SetClock(FrameClock);
        Timing_SetSleepSeam(SleepClock, SleepTimer);

        const int32_t answered = Run_Frame();
        // With no game speed the answer is the measured rate, not the pace.
        if (c.gameSpeed > 0) {
            EXPECT_EQ(answered, c.speed) << c.name;
        }
        EXPECT_EQ(display.targetSpeed, c.speed) << c.name;
        if (c.sleep == 0) {
            EXPECT_EQ(g_now, 0) << c.name;
        } else {
            EXPECT_GE(g_now, c.sleep) << c.name;
            EXPECT_LT(g_now, c.sleep + 1000) << c.name;
        }
        EXPECT_EQ(display.vblankCount, c.blanks) << c.name;
        EXPECT_EQ(CurrentRoom->speed, c.speed == 1 ? 1 : c.roomSpeed) << c.name;
        EXPECT_TRUE(EventLog.empty()) << c.name;

        Frame_SetClock(nullptr);
        Timing_SetSleepSeam(nullptr, nullptr);
        run::debuggerPaused = false;
    }
}

TEST_F(FrameLoop, EveryEndedFrameAgesTheCameraCache) {
    RunnerHarness harness(OneRoomGame(2, 60).Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no graphics device";
    const int32_t before = renderedFrameCount;
    harness.RunFrames(3);
    EXPECT_EQ(renderedFrameCount, before + 3);
}

TEST_F(FrameLoop, EndCodesEndOrRestartTheGame) {
    struct Case {
        StepAction action;
        bool running;
        int exitCode;
        std::vector<std::string> log;  // after the start, through the end of the pass
    };
    const Case cases[] = {
        {StepAction::kEnd, false, 0, {"step", "game end"}},
        {StepAction::kEndWith3, false, 3, {"step", "game end"}},
        // The restart ends the game and starts it again in the first room.
        {StepAction::kRestart, true, 0, {"step", "game end", "game start", "game end"}},
    };
    for (const Case& c : cases) {
        EventLog.clear();
        RunnerHarness harness(OneRoomGame(2, 60).Build(), TestGame_Link);
        ASSERT_TRUE(harness.Started());
        ASSERT_EQ(EventLog, std::vector<std::string>{"game start"});
        EventLog.clear();
        g_stepAction = c.action;
        harness.RunFrames(1);
        EXPECT_EQ(run::gameRunning, c.running);
        EXPECT_EQ(harness.End(), c.exitCode);
        EXPECT_EQ(EventLog, c.log);
    }
}

// A text read from a number lives until the frame ends: a long run keeps the memory it began with.
TEST_F(FrameLoop, TextsReadFromNumbersAreReleasedEveryFrame) {
    // No game speed: the frames follow one another without waiting.
    RunnerHarness harness(OneRoomGame(2, 60, 0.0f).Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    EventLog.clear();
    g_numberTextsPerStep = 10;
    harness.RunFrames(2);
    const int64_t before = MemoryManager::Total();
    harness.RunFrames(10000);
    EXPECT_EQ(EventLog.size(), 10002u);
    EXPECT_LT(MemoryManager::Total() - before, 4 * 4096);
}

// A program the game started without waiting (a link's opener) is reaped by the first frame after it ended.
TEST_F(FrameLoop, AFrameReapsTheProgramsStartedWithoutWaitingThatEnded) {
    RunnerHarness harness(OneRoomGame(2, 60, 0.0f).Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    const pid_t program =
        platform_testing::StartedChild([] { ASSERT_TRUE(Program_Execute("true", "", nullptr, false)); });
    ASSERT_NE(program, 0);
    ASSERT_TRUE(core_testing::WaitUntil([&] { return platform_testing::IsZombie(program); }));
    harness.RunFrames(1);
    EXPECT_TRUE(platform_testing::IsGone(program));
}

}  // namespace frame_loop_test
