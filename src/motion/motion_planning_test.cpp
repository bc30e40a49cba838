// The linear and potential planners: single steps against solid walls, the recorded path forms and the settings;
// the grid fills and path forms under animation events that destroy their grid or path.
#include "motion/motion_planning.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
#include "collision/testing/skeleton_event_calls.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/wait_until.h"
#include "motion/instance_motion.h"
#include "motion/motion_grid.h"
#include "motion/path.h"
#include "motion/path_builtins.h"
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

std::vector<std::pair<float, float>> Points(int32_t path) {
    std::vector<std::pair<float, float>> points;
    PathPoint p;
    for (int32_t i = 0; Path_Get(path)->GetPoint(i, p); ++i) points.emplace_back(p.x, p.y);
    return points;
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

// Every planner with its start (the instance's position), goal, step or factor not a finite number, or its goal too
// far to measure, a wall in the room: the answer is 0 at once, the instance stays as it stood (its direction too), and
// a path form leaves the path as it was. Each call runs under a hang guard: such a start or goal once made a path
// form record positions without end.
TEST_F(MotionPlanning, APlannerFromOrToAPlaceThatIsNotANumberAnswers0AtOnce) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Place {
        const char* what;
        float x, y, xg, yg, step, factor;
        bool limit = false;  // only a potential path form has a length limit
    };
    const Place places[] = {
        {"start x not a number", nan, 20, 84, 20, 4, 4},
        {"start y not a number", 20, nan, 84, 20, 4, 4},
        {"start x infinite", inf, 20, 84, 20, 4, 4},
        {"start y -infinite", 20, -inf, 84, 20, 4, 4},
        {"start and goal infinite", inf, 20, inf, 20, 4, 4},
        {"goal x not a number", 20, 20, nan, 20, 4, 4},
        {"goal y not a number", 20, 20, 84, nan, 4, 4},
        {"goal x infinite", 20, 20, inf, 20, 4, 4},
        {"goal x -infinite", 20, 20, -inf, 20, 4, 4},
        {"goal y infinite", 20, 20, 84, inf, 4, 4},
        {"step not a number", 20, 20, 84, 20, nan, 4},
        {"step -infinite", 20, 20, 84, 20, -inf, 4},
        {"factor not a number", 20, 20, 84, 20, 4, nan, true},
        {"factor infinite", 20, 20, 84, 20, 4, inf, true},
        {"goal too far to measure", 20, 20, 2e19f, 20, 4, 4},
        {"goal further still", 20, 20, 20, -3e38f, 4, 4},
    };
    const char* const planners[] = {"mp_linear_path",    "mp_linear_path_object",    "mp_potential_path",
                                    "mp_potential_path_object", "mp_linear_step", "mp_linear_step_object",
                                    "mp_potential_step", "mp_potential_step_object"};
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    Command_CreateInstance(wall, 60, 60);
    for (const char* name : planners) {
        const std::string form = name;
        const bool path = form.find("_path") != std::string::npos, potential = form[3] == 'p',
                   object = form.ends_with("_object");
        for (const Place& p : places) {
            if (p.limit && !(path && potential)) continue;
            const std::string what = form + ", " + p.what;
            CInstance* self = Command_CreateInstance(mover, 20, 20);
            CInstance_SetDirection(self, 123);
            CInstance_SetPosition(self, p.x, p.y);
            const int32_t given = Path_Add();
            Path_Get(given)->AddPoint(5, 5, 100);
            std::vector<Arg> args;
            if (path) args.emplace_back(given);
            for (const float value : {p.xg, p.yg, p.step}) args.emplace_back(value);
            if (path && potential) args.emplace_back(p.factor);
            args.emplace_back(object ? mover : 1);
            double answer = -1;
            core_testing::RunUnderHangGuard(
                what.c_str(),
                [&] { answer = core_testing::CallValues(name, core_testing::ValuesOf(args), self).v.real; },
                std::chrono::seconds(30));
            EXPECT_EQ(answer, 0) << what;
            EXPECT_TRUE(same(self->x, p.x) && same(self->y, p.y)) << what << ": at " << self->x << ", " << self->y;
            EXPECT_EQ(self->direction, 123) << what;
            EXPECT_EQ(Points(given), (std::vector<std::pair<float, float>>{{5, 5}})) << what;
            Command_Destroy(self);
        }
    }
}

// The grid fills and the path forms test the instances' skeletons, whose poses raise animation events. The two
// instances stand at (20, 20) and (60, 100), off the first one's way to (84, 20); its step event makes the call over
// all instances. The first animation event or animation update the call raises (or the one after, to reach a cell's
// mask test) destroys the grid or deletes the path, and in the second run makes another at once under its index: a
// grid of the same cells, or a copy of a path of one point (path_assign makes a path in the empty slot). The grid
// is left alone from there, and the new one stays all free. A path form answers 0 as it does for a missing path,
// writes nothing, puts the instance back, and leaves the path under the index as the game made it, or none.
TEST(MotionPlanningUnderEvents, AGridOrPathDestroyedByAnEventOfTheCallIsLeftAlone) {
    struct Case {
        const char* name;
        std::vector<double> rest;  // the arguments after the grid's or path's
        int32_t skip;
    };
    const Case gridCases[] = {
        {"mp_grid_add_instances", {-3, 0}, 0},
        {"mp_grid_add_instances", {-3, 1}, 1},
    };
    const Case pathCases[] = {
        {"mp_linear_path", {84, 20, 4, 1}, 0},
        {"mp_linear_path_object", {84, 20, 4, -3}, 0},
        {"mp_potential_path", {84, 20, 4, 4, 1}, 0},
        {"mp_potential_path_object", {84, 20, 4, 4, -3}, 0},
    };
    const std::initializer_list<Arg> gridShape{0, 0, 10, 8, 16, 16};
    core_testing::RegisterOnce("mp_grid_create", Function_Game_Register);
    core_testing::RegisterOnce("path_add", [] { Function_AddGroup(::PathBuiltins()); });
    for (const bool remake : {false, true}) {
        for (const bool grid : {true, false}) {
            for (const bool index : {false, true}) {
                for (const int32_t place :
                     {SkeletonEventCalls::kAnimationEvent, SkeletonEventCalls::kAnimationUpdate}) {
                    for (const Case& c : grid ? std::span<const Case>(gridCases) : std::span<const Case>(pathCases)) {
                        CollisionWorld world{SkeletonEventCalls::kFunctions, index};
                        SkeletonEventCalls calls(world, 20, 20, 60, 100);
                        const double resource = grid ? core_testing::Call("mp_grid_create", gridShape).v.real
                                                     : core_testing::Call("path_add").v.real;
                        const double point = core_testing::Call("path_add").v.real;
                        core_testing::Call("path_add_point", {point, 1, 2, 50});
                        std::vector<Arg> args{resource};
                        for (const double value : c.rest) args.emplace_back(value);
                        double answer = -1;
                        const bool destroyed = calls.Step(
                            place, c.skip,
                            [&] {
                                core_testing::Call(grid ? "mp_grid_destroy" : "path_delete", {resource});
                                if (!remake) return;
                                if (grid) {
                                    EXPECT_EQ(core_testing::Call("mp_grid_create", gridShape).v.real, resource);
                                } else {
                                    core_testing::Call("path_assign", {resource, point});
                                }
                            },
                            [&](CInstance* self) {
                                answer = core_testing::CallValues(c.name, core_testing::ValuesOf(args), self).v.real;
                            });
                        const std::string what = std::string(c.name) + (remake ? ", remade" : "") + ", skip " +
                                                 std::to_string(c.skip) + ", index " + (index ? "on" : "off") +
                                                 ", event " + std::to_string(place);
                        const auto made = static_cast<int32_t>(resource);
                        EXPECT_TRUE(destroyed) << what;
                        if (grid) {
                            EXPECT_EQ(MotionGrid_Count(), remake ? 1 : 0) << what;
                            int32_t forbidden = 0;
                            for (int32_t x = 0; x < 10; ++x) {
                                for (int32_t y = 0; y < 8; ++y) forbidden += MotionGrid_GetCell(made, x, y) != 0;
                            }
                            EXPECT_EQ(forbidden, remake ? 0 : 80) << what;
                        } else {
                            EXPECT_EQ(answer, 0) << what;
                            EXPECT_EQ(Path_Exists(made), remake) << what;
                            if (remake) {
                                EXPECT_EQ(Points(made), (std::vector<std::pair<float, float>>{{1, 2}}))
                                    << what;
                            }
                            EXPECT_EQ(std::make_pair(calls.first->x, calls.first->y), std::make_pair(20.0f, 20.0f))
                                << what;
                        }
                        MotionGrid_DestroyAll();
                        Path_FreeAll();
                    }
                }
            }
        }
    }
}

}  // namespace motion_planning_test
