// The motion stage of a step: friction and gravity, the path step with its path-end event, then the move by the
// speeds, for every instance of the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/instance_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "shell/run_step.h"
#include "world/instance_builtins.h"
#include "world/room.h"
#include "world/testing/event_world.h"

namespace motion_stage_test {

// Handlers are plain function pointers with no context argument, so what they saw reaches the
// tests through this log; SetUp empties it before each test.
std::vector<std::string> g_log;

// Writes y cut to a whole number and marks whether the event passed the instance as its own other,
// so a walker at y 30 gives "path end 30 self".
void PathEnd(CInstance* self, CInstance* other) {
    g_log.push_back("path end " + std::to_string(static_cast<int>(self->y)) + (self == other ? " self" : ""));
}

const CompiledFunction kFunctions[] = {{"path end", PathEnd, nullptr}};

class MotionStage : public testing::Test {
protected:
    // Paths live in a global table outside the fixture's world, so it is emptied both before and
    // after each test.
    void SetUp() override {
        g_log.clear();
        Path_FreeAll();
        object = world.AddObject();
        world.AddEvent(object, EVENT_OTHER, 8, 0);
        world.Link();
    }
    void TearDown() override { Path_FreeAll(); }

    EventWorld world{kFunctions};
    int32_t object = 0;
};

TEST_F(MotionStage, APathRunsToItsEndAndSaysSoOnce) {
    const int32_t path = Path_Add();
    Path_Get(path)->SetClosed(false);
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(0, 30, 100);
    CInstance* walker = Command_CreateInstance(object, 0, 0);
    // The path is 30 pixels long and the speed is 10, so three steps reach the end; the two steps
    // left over would log a second event if the path were not dropped.
    CInstance_StartPath(walker, path, 10, 1, 0, true, PATH_END_STOP);
    for (int step = 0; step < 5; ++step) HandleInstanceMovement();
    EXPECT_EQ(g_log, (std::vector<std::string>{"path end 30 self"}));
    EXPECT_EQ(walker->y, 30.0f);
    EXPECT_EQ(walker->pathState->pathIndex, -1);
}

// The expected positions depend on the order: were the move done first, the faller would stand at
// 0 + 1 + 2 = 3 and the slider at 5 + 3 + 1 = 9. The slider's last step also shows friction
// stopping at zero, since 1 - 2 must not turn into a speed of -1.
TEST_F(MotionStage, FrictionAndGravityApplyBeforeTheMove) {
    CInstance* faller = Command_CreateInstance(object, 0, 0);
    faller->gravity = 1;
    CInstance* slider = Command_CreateInstance(object, 0, 0);
    CInstance_SetHspeed(slider, 5);
    slider->friction = 2;
    for (int step = 0; step < 3; ++step) HandleInstanceMovement();
    EXPECT_EQ(faller->y, 6.0f);  // 1 + 2 + 3
    EXPECT_EQ(slider->x, 4.0f);  // 3 + 1 + 0
    EXPECT_EQ(slider->speed, 0.0f);
}

// A pass that finds nothing to move lets the next ones pass the room by: whatever sets an instance moving since
// moves it on the next pass.
TEST_F(MotionStage, APassedByRoomMovesAnInstanceSetMovingSince) {
    struct Case {
        const char* what;
        // Returns whichever of the two instances is expected to move.
        CInstance* (*start)(CInstance* still, CInstance* switchedOff);
    };
    const Case cases[] = {
        {"its horizontal speed set", [](CInstance* still, CInstance*) { CInstance_SetHspeed(still, 3); return still; }},
        {"its speed set", [](CInstance* still, CInstance*) { CInstance_SetSpeed(still, 3); return still; }},
        {"a push", [](CInstance* still, CInstance*) { CInstance_AddMotion(still, 0, 3); return still; }},
        {"a moving instance switched on",
         [](CInstance*, CInstance* switchedOff) {
             Instance_SetActivation(switchedOff, true);
             Run_FlushInstanceLists();
             return switchedOff;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* switchedOff = Command_CreateInstance(object, 0, 0);
        // The speed is set before the switch-off, so switching the instance on again is all the
        // last case needs to have something moving.
        CInstance_SetHspeed(switchedOff, 3);
        Instance_SetActivation(switchedOff, false);
        Run_FlushInstanceLists();
        CInstance* still = Command_CreateInstance(object, 0, 0);
        HandleInstanceMovement();
        // The first pass must have marked the room as still, otherwise the case would not test
        // leaving that state.
        ASSERT_NE(CurrentRoom->stillAtMotion, 0u);
        HandleInstanceMovement();
        CInstance* moving = c.start(still, switchedOff);
        HandleInstanceMovement();
        EXPECT_EQ(moving->x, 3.0f);
        // Instances stay in the room for the following cases, so this one is stopped; otherwise
        // the next case's first pass would find something to move.
        CInstance_SetSpeed(moving, 0);
    }
}

}  // namespace motion_stage_test
