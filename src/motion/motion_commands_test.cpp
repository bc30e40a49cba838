// The motion commands and their built-ins against solid walls, the grid and the room's edges.
#include "motion/motion_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "collision/testing/collision_world.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/wait_until.h"
#include "motion/instance_motion.h"
#include "shell/builtins_registration.h"
#include "world/instance_lifecycle.h"

namespace motion_commands_test {

using core_testing::Arg;

class MotionCommands : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("move_contact_solid", Function_Game_Register);
        mover = world.AddObject(kBox32, false);
        wall = world.AddObject(kBox32, true);
        world.World().Link();
    }

    void Call(const char* name, std::initializer_list<Arg> args, CInstance* self) {
        core_testing::Call(name, args, self);
    }

    // A solid wall of w x h pixels at (x, y).
    CInstance* Wall(float x, float y, float w, float h) {
        CInstance* instance = Command_CreateInstance(wall, x, y);
        CInstance_SetImageXScale(instance, w / 32.0f);
        CInstance_SetImageYScale(instance, h / 32.0f);
        return instance;
    }

    CollisionWorld world{{}, GetParam()};
    int32_t mover = -1, wall = -1;
};

TEST_P(MotionCommands, MoveContactStopsAtTheWallAndNeverStartsInside) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    Wall(1100, 0, 32, 32);
    Call("move_contact_solid", {0, 0}, self);
    EXPECT_EQ(self->x, 1000.0f) << "a maximum of 0 allows 1000 steps";
    Wall(1000, 0, 200, 32);
    Call("move_contact_solid", {0, 0}, self);
    EXPECT_EQ(self->x, 1000.0f) << "inside a solid: no move";
    CInstance* other = Command_CreateInstance(mover, 0, 100);
    Wall(60, 100, 32, 32);
    Call("move_contact_solid", {0, 10}, other);
    EXPECT_EQ(other->x, 10.0f) << "at most the maximum";
    Call("move_contact_solid", {0, 100}, other);
    EXPECT_EQ(other->x, 28.0f) << "until the next step would overlap";
    Call("move_outside_solid", {180, 50}, self);
    EXPECT_EQ(self->x, 968.0f);
}

TEST_P(MotionCommands, SnapRoundsHalvesToEven) {
    CInstance* self = Command_CreateInstance(mover, 48, 7);
    Call("move_snap", {32, 0}, self);
    EXPECT_EQ(self->x, 64.0f);
    EXPECT_EQ(self->y, 7.0f);
    CInstance_SetPosition(self, 80, 7);
    Call("move_snap", {32, 0}, self);
    EXPECT_EQ(self->x, 64.0f);
}

TEST_P(MotionCommands, WrapMovesAcrossTheRoom) {
    CInstance* self = Command_CreateInstance(mover, -1, 500);
    Call("move_wrap", {1, 1, 0}, self);
    EXPECT_EQ(self->x, 639.0f);
    EXPECT_EQ(self->y, 20.0f);
}

TEST_P(MotionCommands, MoveRandomStaysPutWhenEverywhereIsBlocked) {
    CInstance* self = Command_CreateInstance(mover, 5, 5);
    Wall(-100, -100, 1000, 1000);
    Call("move_random", {0, 0}, self);
    EXPECT_EQ(self->x, 5.0f);
    EXPECT_EQ(self->y, 5.0f);
}

TEST_P(MotionCommands, MoveRandomWithARoomWideMaskKeepsItInside) {
    CInstance* self = Command_CreateInstance(mover, 5, 5);
    CInstance_SetImageXScale(self, 20);
    CInstance_SetImageYScale(self, 15);
    Call("move_random", {0, 0}, self);
    EXPECT_EQ(self->x, 0.0f);
    EXPECT_EQ(self->y, 0.0f);
}

// A box reaching beyond 32 bits makes a bound of the region the indefinite value; the range between the bounds is
// still reckoned without overflowing and the instance lands on a number.
TEST_P(MotionCommands, MoveRandomWithABoxBeyondThirtyTwoBitsStillDrawsAPlace) {
    for (const float scale : {1e9f, -1e9f}) {
        CInstance* self = Command_CreateInstance(mover, 5, 5);
        CInstance_SetImageXScale(self, scale);
        CInstance_SetImageYScale(self, scale);
        Call("move_random", {0, 0}, self);
        EXPECT_TRUE(std::isfinite(self->x)) << scale;
        EXPECT_TRUE(std::isfinite(self->y)) << scale;
    }
}

TEST_P(MotionCommands, TowardsPointAndBounce) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    Call("move_towards_point", {0, 100, 4}, self);
    EXPECT_EQ(self->direction, 270.0f);
    EXPECT_EQ(self->vspeed, 4.0f);
    Wall(40, -200, 32, 400);
    CInstance_SetHspeed(self, 10);
    CInstance_SetVspeed(self, 3);
    Call("move_bounce_solid", {0}, self);
    EXPECT_EQ(self->hspeed, -10.0f) << "a vertical wall turns hspeed only";
    EXPECT_EQ(self->vspeed, 3.0f);
}

// The contact and outside moves along a direction that is not a finite number, from a place that is not one, or
// from one so far out that a pixel's step leaves the instance where it stands, from a free place or inside a wall,
// under a hang guard (at most 1e9 steps would otherwise make a billion tests): the move ends at once and the
// instance stays where it stood.
TEST_P(MotionCommands, AMoveThatStepsNowhereEndsAtOnceAndLeavesTheInstance) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x, direction, maximum;
        bool walled;
    };
    const Case cases[] = {
        {"move_contact_solid", 0, nan, 0, false},
        {"move_contact_all", 0, inf, 1e9f, false},
        {"move_contact_solid", 1e9f, 0, 1e9f, false},
        {"move_contact_all", nan, 0, 1e9f, false},
        {"move_contact_solid", -inf, 180, 1e9f, false},
        {"move_outside_solid", 0, nan, 0, true},
        {"move_outside_all", 0, -inf, 1e9f, true},
        {"move_outside_solid", 1e9f, 0, 1e9f, true},
        {"move_outside_all", nan, 0, 1e9f, false},
        {"move_outside_solid", inf, 0, 1e9f, false},
    };
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " from " + std::to_string(c.x) + " along " +
                                 std::to_string(c.direction) + ", at most " + std::to_string(c.maximum);
        CInstance* self = Command_CreateInstance(mover, c.x, 50);
        CInstance* walls = c.walled ? Wall(std::isfinite(c.x) ? c.x - 100 : 0, 0, 300, 100) : nullptr;
        core_testing::RunUnderHangGuard(
            what.c_str(), [&] { Call(c.name, {c.direction, c.maximum}, self); }, std::chrono::seconds(30));
        EXPECT_TRUE(same(self->x, c.x) && self->y == 50) << what << ": at " << self->x << ", " << self->y;
        Command_Destroy(self);
        if (walls != nullptr) Command_Destroy(walls);
    }
}

INSTANTIATE_TEST_SUITE_P(IndexOnAndOff, MotionCommands, testing::Bool());

}  // namespace motion_commands_test
