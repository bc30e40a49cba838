/*
 * Small games are built in memory and played frame by frame through RunnerHarness, to check the
 * order of the stages in one step. The event functions append to the shared EventLog, which the
 * tests compare with the expected sequence. An object's events name their function by its index in
 * kFunctions, so the table and the event lists have to agree. The mover game changes room in its
 * first frame and plays a full step in its second; the broken game ends the process from its step
 * event.
 */
#include "shell/run_step.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/runtime_error.h"
#include "core/testing/captured_stdout.h"
#include "platform/game_window.h"
#include "services/platform_callbacks.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace run_step_test {

using datafile::ObjectEvent;

kzl::Builtin room_goto("room_goto");

// The speed makes the motion stage visible in x: it stays 0 when the step is cut short and becomes
// 3 after one full step.
void Create(CInstance* self, CInstance*) { self->hspeed = 3.0f; }
void BeginStep(CInstance*, CInstance*) { EventLog.push_back("begin step"); }
void EndStep(CInstance*, CInstance*) { EventLog.push_back("end step"); }

// The entry is logged before the room test, so it appears in both rooms. Room 1 fails the test,
// which lets the second frame run to its end.
void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMover_Step_0");
    EventLog.push_back("step");
    if (run::currentRoomIndex == 0) room_goto(s, 1);
}

void BrokenStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBroken_Step_0");
    s.Line(7);
    Error_Raise("%s", "Variable ObjBroken.speed not set before reading it.");
}

// Order matters: the last number of each ObjectEvent is an index into this table. {EVENT_STEP, 2,
// 3} reaches EndStep at index 3, and ObjBroken uses index 4. Inserting a row in the middle shifts
// every index after it.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjMover_Create_0", Create, nullptr},   {"kzl_Object_ObjMover_Step_1", BeginStep, nullptr},
    {"kzl_Object_ObjMover_Step_0", Step, nullptr},       {"kzl_Object_ObjMover_Step_2", EndStep, nullptr},
    {"kzl_Object_ObjBroken_Step_0", BrokenStep, nullptr},
};

// A persistent mover (3 pixels a step) that asks for room 1 from its step event while in room 0.
TestGame MoverGame() {
    TestGame game;
    datafile::ObjectDefinition mover;
    mover.name = "ObjMover";
    mover.persistent = true;
    mover.events = {ObjectEvent{EVENT_CREATE, 0, 0}, ObjectEvent{EVENT_STEP, 1, 1}, ObjectEvent{EVENT_STEP, 0, 2},
                    ObjectEvent{EVENT_STEP, 2, 3}};
    game.objects = {mover};
    // Room 1 has no instances of its own, so a mover found there with id 100001 can only have been
    // carried over from room 0.
    game.rooms = {TestRoom("room0", {0}, 100001), TestRoom("room1", {}, 100002)};
    game.header.roomOrder = {0, 1};
    return game;
}

class RunStep : public testing::Test {
protected:
    // EventLog is global and would keep the entries of an earlier test. The function table is set
    // here, before a test creates its harness with TestGame_Link.
    void SetUp() override {
        EventLog.clear();
        TestGameFunctions = kFunctions;
    }
};

TEST_F(RunStep, ARoomChangeInTheStepEventSkipsTheRestOfTheStep) {
    RunnerHarness harness(MoverGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(1);
    // No motion, no end step, no count; the mover was carried into room 1 where it stood.
    EXPECT_EQ(EventLog, (std::vector<std::string>{"begin step", "step"}));
    // The counter rises only when a step reaches its end, so the step that was cut short leaves it
    // at 0.
    EXPECT_EQ(run::stepCounter, 0);
    EXPECT_EQ(run::currentRoomIndex, 1);
    CInstance* mover = Instance_FindById(100001);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->x, 0.0f);

    // Clearing the log separates the two frames. The mover, now in room 1, asks for no room
    // change, so this frame moves it from 0 to 3 and counts one step.
    EventLog.clear();
    harness.RunFrames(1);
    EXPECT_EQ(EventLog, (std::vector<std::string>{"begin step", "step", "end step"}));
    EXPECT_EQ(run::stepCounter, 1);
    EXPECT_EQ(Instance_FindById(100001)->x, 3.0f);
}

TEST_F(RunStep, QueuedCallbacksRunAtTheAsynchronousStageAndAPauseRequestIsRegisteredOnce) {
    RunnerHarness harness(MoverGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(1);  // into room 1, where the step runs to its end
    EventLog.clear();
    // The outer callback queues another while it runs. Were the queue drained until empty, "later
    // callback" would already appear in this frame's log instead of the next one's.
    Platform_QueueCallback([] {
        EventLog.push_back("callback");
        // Queued while the queue runs: left for the next stage.
        Platform_QueueCallback([] { EventLog.push_back("later callback"); });
    });
    pauseEventRequested = true;
    const std::string output = CapturedStdout([&] { harness.RunFrames(1); });
    EXPECT_EQ(EventLog, (std::vector<std::string>{"begin step", "step", "callback", "end step"}));
    const std::string registered = "Pause event has been registered for this frame\n";
    EXPECT_NE(output.find(registered), std::string::npos) << output;
    EXPECT_FALSE(pauseEventRequested);

    EventLog.clear();
    // The request is not set again, so the message must be absent here; finding it would mean the
    // flag had outlived the frame that registered it.
    const std::string next = CapturedStdout([&] { harness.RunFrames(1); });
    EXPECT_EQ(EventLog, (std::vector<std::string>{"begin step", "step", "later callback", "end step"}));
    EXPECT_EQ(next.find(registered), std::string::npos) << next;
}

TEST_F(RunStep, AnUncaughtErrorInAStepEventEndsAHeadlessRunWithCode1) {
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // in a plain fork, so the runner starts there in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestGame game;
    datafile::ObjectDefinition broken;
    broken.name = "ObjBroken";
    broken.events = {ObjectEvent{EVENT_STEP, 0, 4}};
    game.objects = {broken};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    const std::vector<uint8_t> image = game.Build();
    EXPECT_EXIT(
        {
            // The report goes to standard output; the death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            RunnerHarness harness(image, TestGame_Link, {"-headless"});
            harness.RunFrames(1);
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object ObjBroken:.*Variable ObjBroken.speed not "
        "set before reading it.*called from - kzl_Object_ObjBroken_Step_0 \\(line 7\\)");
}

}  // namespace run_step_test
