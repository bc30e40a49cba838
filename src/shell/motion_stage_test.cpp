// The motion stage of a step: friction and gravity, the path step with its path-end event, then the move by the
// speeds, for every instance of the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/instance_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "shell/run_step.h"
#include "world/testing/event_world.h"

namespace motion_stage_test {

std::vector<std::string> g_log;

void PathEnd(CInstance* self, CInstance* other) {
    g_log.push_back("path end " + std::to_string(static_cast<int>(self->y)) + (self == other ? " self" : ""));
}

const CompiledFunction kFunctions[] = {{"path end", PathEnd, nullptr}};

class MotionStage : public testing::Test {
protected:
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
    CInstance_StartPath(walker, path, 10, 1, 0, true, PATH_END_STOP);
    for (int step = 0; step < 5; ++step) HandleInstanceMovement();
    EXPECT_EQ(g_log, (std::vector<std::string>{"path end 30 self"}));
    EXPECT_EQ(walker->y, 30.0f);
    EXPECT_EQ(walker->pathState->pathIndex, -1);
}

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

}  // namespace motion_stage_test
