// Motion and collisions end to end, run headless: a solid ball moving right at speed 4 meets a wall. Its collision
// event runs in the step whose motion first makes the boxes overlap, with the ball put back where the step began,
// between the step and end-step events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "collision/collision_tree.h"
#include "motion/instance_motion.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/room.h"

namespace collision_game_test {

int32_t g_step = 0;

void Log(const CInstance* self, const std::string& what) {
    EventLog.push_back(std::to_string(g_step) + " " + what + " " + std::to_string(static_cast<int>(self->x)));
}

void BallCreate(CInstance* self, CInstance*) { CInstance_SetHspeed(self, 4); }
void BallBeginStep(CInstance*, CInstance*) { ++g_step; }
void BallStep(CInstance* self, CInstance*) { Log(self, "step"); }
void BallCollision(CInstance* self, CInstance* other) { Log(self, "hits " + std::to_string(other->objectIndex) + " at"); }
void BallEndStep(CInstance* self, CInstance*) { Log(self, "end step"); }

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjBall_Create_0", BallCreate, nullptr},
    {"kzl_Object_ObjBall_Step_1", BallBeginStep, nullptr},
    {"kzl_Object_ObjBall_Step_0", BallStep, nullptr},
    {"kzl_Object_ObjBall_Collision_ObjWall", BallCollision, nullptr},
    {"kzl_Object_ObjBall_Step_2", BallEndStep, nullptr},
};

std::vector<uint8_t> BallAndWallGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition wall;
    wall.name = "ObjWall";
    wall.sprite = 0;
    wall.solid = true;
    datafile::ObjectDefinition ball;
    ball.name = "ObjBall";
    ball.sprite = 0;
    ball.solid = true;
    ball.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 1, 1}, {EVENT_STEP, 0, 2}, {EVENT_COLLISION, 0, 3},
                   {EVENT_STEP, 2, 4}};
    game.objects = {wall, ball};
    datafile::RoomInfo room = TestRoom("room0", {1, 0}, 100001);
    room.width = 64;
    room.height = 48;
    room.instances[1].x = 40;  // the wall, 16 pixels wide like the ball

    return TestGame_BuildWithBlockSprite(game, room);
}

TEST(CollisionGame, TheBallStopsAtTheWallInTheStepItsBoxFirstReachesIt) {
    TestGameFunctions = kFunctions;
    EventLog.clear();
    g_step = 0;
    RunnerHarness harness(BallAndWallGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(8);
    // Step 7 moves the ball from 24 to 28, where its box (28..43) first meets the wall's (40..55).
    const std::vector<std::string> expected = {
        "6 step 20",        "6 end step 24",  // the step event runs before the motion, the end step after it
        "7 step 24",        "7 hits 0 at 24", "7 end step 24",  //
        "8 step 24",        "8 hits 0 at 24", "8 end step 24",
    };
    ASSERT_GE(EventLog.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(EventLog.end() - static_cast<std::ptrdiff_t>(expected.size()), EventLog.end()),
              expected);
    const auto firstHit = std::find_if(EventLog.begin(), EventLog.end(),
                                       [](const std::string& line) { return line.find("hits") != std::string::npos; });
    ASSERT_NE(firstHit, EventLog.end());
    EXPECT_EQ(*firstHit, "7 hits 0 at 24") << "no collision before step 7";
    ASSERT_NE(CurrentRoom, nullptr);
    const CInstance* ball = CurrentRoom->activeInstances.first;
    while (ball != nullptr && ball->objectIndex != 1) ball = ball->next;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->x, 24.0f) << "put back to where the step began";
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace collision_game_test
