// The linear and potential planners: single steps against solid walls, the recorded path forms and the settings.
#include "motion/motion_planning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "motion/instance_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "shell/builtins_registration.h"
#include "world/instance_lifecycle.h"

namespace motion_planning_test {

using core_testing::Arg;

TEST(MotionPointDirection, AnswersDegreesCounterClockwiseWithYDown) {
    struct Case {
        float x, y, expected;
    };
    for (const Case c : {Case{10, 0, 0}, Case{0, -10, 90}, Case{-10, 0, 180}, Case{0, 10, 270}, Case{0, 0, 0},
                         Case{10, -10, 45}, Case{10, 10, 315}}) {
        EXPECT_FLOAT_EQ(Motion_PointDirection(0, 0, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

class MotionPlanning : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("mp_grid_create", Function_Game_Register);
        mover = world.AddObject(kBox32, false);
        wall = world.AddObject(kBox32, true);
        world.World().Link();
    }
    void TearDown() override {
        Motion_PotentialSettings(30, 10, 3, true);
        Path_FreeAll();
    }

    double Call(const char* name, std::initializer_list<Arg> args, CInstance* self) {
        core_testing::Result r = core_testing::Call(name, args, self);
        return r.v.kind == VALUE_REAL ? r.v.real : -99;
    }

    static std::vector<std::pair<float, float>> Points(int32_t path) {
        std::vector<std::pair<float, float>> points;
        PathPoint p;
        for (int32_t i = 0; Path_Get(path)->GetPoint(i, p); ++i) points.emplace_back(p.x, p.y);
        return points;
    }

    CollisionWorld world{{}, false};
    RaisedErrors errors;
    int32_t mover = -1, wall = -1;
};

TEST_F(MotionPlanning, ALinearStepMovesStraightAtTheGoal) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    CInstance_SetDirection(self, 90);
    EXPECT_EQ(Call("mp_linear_step", {10, 0, 4, 0}, self), 0);
    EXPECT_EQ(std::make_pair(self->x, self->y), std::make_pair(4.0f, 0.0f));
    EXPECT_EQ(self->direction, 0);
    CInstance_SetPosition(self, 8, 0);
    EXPECT_EQ(Call("mp_linear_step", {10, 0, 4, 0}, self), 1);
    EXPECT_EQ(self->x, 10.0f);
    EXPECT_EQ(Call("mp_linear_step", {10, 0, 4, 0}, self), 1) << "already there";
}

TEST_F(MotionPlanning, ABlockedLinearStepStaysAndAnswersWhetherTheGoalWasNear) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    Command_CreateInstance(wall, 40, 0);
    EXPECT_EQ(Call("mp_linear_step", {100, 0, 10, 0}, self), 0);
    EXPECT_EQ(self->x, 0.0f);
    EXPECT_EQ(Call("mp_linear_step", {10, 0, 20, 0}, self), 1) << "the goal lay within one step";
    EXPECT_EQ(self->x, 0.0f);
    // Only instances of the named object block the object form.
    EXPECT_EQ(Call("mp_linear_step_object", {100, 0, 10, mover}, self), 0);
    EXPECT_EQ(self->x, 10.0f);
}

TEST_F(MotionPlanning, ALinearPathRecordsEveryStepAndPutsTheInstanceBack) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    CInstance_SetDirection(self, 123);
    const int32_t path = Path_Add();
    EXPECT_EQ(Call("mp_linear_path", {path, 10, 0, 4, 0}, self), 1);
    EXPECT_EQ(Points(path), (std::vector<std::pair<float, float>>{{0, 0}, {4, 0}, {8, 0}, {10, 0}}));
    EXPECT_EQ(std::make_pair(self->x, self->y), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(self->direction, 123);
    Command_CreateInstance(wall, 0, 0);
    EXPECT_EQ(Call("mp_linear_path", {path, 100, 0, 4, 0}, self), 0);
    EXPECT_EQ(Points(path), (std::vector<std::pair<float, float>>{{0, 0}})) << "a blocked start";
    EXPECT_EQ(Call("mp_linear_path", {path, 100, 0, 0, 0}, self), 0);
    EXPECT_EQ(Points(path).size(), 1u) << "a step of 0 leaves the path";
}

TEST_F(MotionPlanning, PathFormsReportAMissingPath) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    const int32_t path = Path_Add();
    Path_Delete(path);
    for (const char* name : {"mp_linear_path", "mp_potential_path"}) {
        const double answer = name[3] == 'l' ? Call(name, {path, 10, 0, 4, 0}, self)
                                             : Call(name, {path, 10, 0, 4, 2, 0}, self);
        EXPECT_EQ(answer, 0) << name;
        EXPECT_NE(errors.LastReport().find("Trying to assign to a non-existing path."), std::string::npos) << name;
    }
}

TEST_F(MotionPlanning, APotentialStepWithTheGoalBehindTurnsByTheLimit) {
    CInstance* self = Command_CreateInstance(mover, 100, 100);
    CInstance_SetDirection(self, 0);
    EXPECT_EQ(Call("mp_potential_step", {0, 100, 4, 0}, self), 0);
    EXPECT_FLOAT_EQ(self->direction, 30);
    EXPECT_FLOAT_EQ(self->x, 100 + 4 * std::cos(30 * 3.1415927f / 180));
    EXPECT_FLOAT_EQ(self->y, 100 - 4 * std::sin(30 * 3.1415927f / 180));
}

TEST_F(MotionPlanning, AStuckPotentialStepTurnsOnTheSpotOnlyWhenAllowed) {
    CInstance* self = Command_CreateInstance(mover, 100, 100);
    CInstance_SetDirection(self, 0);
    Command_CreateInstance(wall, 100, 100);  // the instance stands inside a wall: no direction is free
    EXPECT_EQ(Call("mp_potential_step", {300, 100, 4, 0}, self), 0);
    EXPECT_EQ(self->direction, 30);
    Call("mp_potential_settings", {45, 5, 2, 0}, self);
    EXPECT_EQ(Call("mp_potential_step", {300, 100, 4, 0}, self), 0);
    EXPECT_EQ(self->direction, 30);
    EXPECT_EQ(std::make_pair(self->x, self->y), std::make_pair(100.0f, 100.0f));
}

TEST_F(MotionPlanning, SettingsAreRaisedToAtLeastOne) {
    CInstance* self = Command_CreateInstance(mover, 0, 0);
    Call("mp_potential_settings", {0, 0, 0, 0}, self);
    const PotentialSettings& s = Motion_GetPotentialSettings();
    EXPECT_EQ(s.maximumRotation, 1);
    EXPECT_EQ(s.rotationStep, 1);
    EXPECT_EQ(s.lookAhead, 1);
    EXPECT_FALSE(s.rotateOnSpot);
}

TEST_F(MotionPlanning, APotentialPathReachesAnOpenGoalAndFailsPastItsLengthLimit) {
    CInstance* self = Command_CreateInstance(mover, 0, 100);
    const int32_t path = Path_Add();
    EXPECT_EQ(Call("mp_potential_path", {path, 40, 100, 8, 1, 0}, self), 1);
    EXPECT_EQ(Points(path), (std::vector<std::pair<float, float>>{{0, 100}, {8, 100}, {16, 100}, {24, 100},
                                                                  {32, 100}, {40, 100}}));
    // A wall straight ahead makes any way round longer than the straight distance.
    Command_CreateInstance(wall, 100, 100);
    EXPECT_EQ(Call("mp_potential_path", {path, 200, 100, 8, 1, 0}, self), 0);
    EXPECT_EQ(std::make_pair(self->x, self->y), std::make_pair(0.0f, 100.0f));
    EXPECT_GT(Path_Get(path)->GetLength(), 200.0f);
    EXPECT_EQ(Call("mp_potential_path", {path, 200, 100, 8, 0.5, 0}, self), 0);
}

}  // namespace motion_planning_test
