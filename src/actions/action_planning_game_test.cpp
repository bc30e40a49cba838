// The motion actions and grid planning end to end, run headless: a runner sets its motion with the motion actions
// and wraps, then a controller lays a grid over the room, marks the wall's cells, finds a path round the wall
// through the one gap and starts the runner on it. The runner follows the path's cells and never overlaps the wall.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/room.h"

namespace action_planning_game_test {

const kzl::Builtin action_set_motion("action_set_motion");
const kzl::Builtin action_wrap("action_wrap");
const kzl::Builtin action_path("action_path");
const kzl::Builtin mp_grid_create("mp_grid_create");
const kzl::Builtin mp_grid_add_instances("mp_grid_add_instances");
const kzl::Builtin mp_grid_path("mp_grid_path");
const kzl::Builtin path_add("path_add");

enum Object : int32_t { kWall, kRunner, kController };
constexpr int32_t kCell = 32;
constexpr double kGoalX = 296, kGoalY = 8;

int32_t g_step = 0;
bool g_found = false;
int32_t g_path = -1;
std::vector<std::pair<float, float>> g_positions;

void RunnerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRunner_Create_0");
    action_set_motion(s, 0.0, 4.0);
}

void RunnerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRunner_Step_0");
    action_wrap(s, 0.0);
}

void RunnerEndStep(CInstance* self, CInstance*) { g_positions.emplace_back(self->x, self->y); }

CInstance* FindRunner() {
    for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (i->objectIndex == kRunner) return i;
    }
    return nullptr;
}

// In the third step: the grid, the wall's cells, the path round the wall, and the runner started on it.
void ControllerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Step_0");
    if (++g_step != 3) return;
    const double grid = mp_grid_create(s, 0.0, 0.0, 10.0, 5.0, kCell, kCell).Real();
    mp_grid_add_instances(s, grid, kWall, false);
    const double path = path_add(s).Real();
    g_path = static_cast<int32_t>(path);
    CInstance* runner = FindRunner();
    g_found = mp_grid_path(s, grid, path, runner->x, runner->y, kGoalX, kGoalY, false).Real() == 1;
    kzl::Scope with(runner, self, "kzl_Object_ObjController_Step_0");
    action_path(with, path, 4.0, 0.0, true);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjRunner_Create_0", RunnerCreate, nullptr},
    {"kzl_Object_ObjRunner_Step_0", RunnerStep, nullptr},
    {"kzl_Object_ObjRunner_Step_2", RunnerEndStep, nullptr},
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
};

// A 320 x 160 room: the wall is column 5 of the 32-pixel grid from the top down to row 3 (16-pixel blocks at
// x 168, y 0 to 112), leaving row 4 open.
std::vector<uint8_t> WallGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition wall;
    wall.name = "ObjWall";
    wall.sprite = 0;
    wall.solid = true;
    datafile::ObjectDefinition runner;
    runner.name = "ObjRunner";
    runner.sprite = 0;
    runner.events = {{EVENT_CREATE, 0, 0}, {EVENT_STEP, 0, 1}, {EVENT_STEP, 2, 2}};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_STEP, 0, 3}};
    game.objects = {wall, runner, controller};
    std::vector<int32_t> objects = {kRunner, kController};
    for (int i = 0; i < 8; ++i) objects.push_back(kWall);
    datafile::RoomInfo room = TestRoom("room0", objects, 100001);
    room.width = 320;
    room.height = 160;
    room.instances[0].x = 8;
    room.instances[0].y = 8;
    for (int i = 0; i < 8; ++i) {
        room.instances[2 + i].x = 168;
        room.instances[2 + i].y = 16 * i;
    }
    return TestGame_BuildWithBlockSprite(game, room);
}

TEST(ActionPlanningGame, TheRunnerFollowsTheGridPathRoundTheWall) {
    TestGameFunctions = kFunctions;
    g_step = 0;
    g_found = false;
    g_positions.clear();
    RunnerHarness harness(WallGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(170);
    ASSERT_TRUE(g_found);
    ASSERT_GE(g_positions.size(), 160u);
    EXPECT_EQ(g_positions[0], std::make_pair(12.0f, 8.0f)) << "speed 4 in direction 0";
    EXPECT_EQ(g_positions[1], std::make_pair(16.0f, 8.0f));
    // The cells of the path's points: neighbouring points lie in neighbouring cells, so every position on the way
    // lies in one of them.
    const CPath* path = Path_Get(g_path);
    ASSERT_NE(path, nullptr);
    std::set<std::pair<int, int>> pathCells;
    PathPoint point;
    for (int32_t i = 0; path->GetPoint(i, point); ++i) {
        pathCells.insert({static_cast<int>(point.x) / kCell, static_cast<int>(point.y) / kCell});
    }
    EXPECT_EQ(pathCells.count({5, 4}), 1u) << "through the gap under the wall";
    for (const auto& [x, y] : g_positions) {
        const bool overlapsWall = x + 15 >= 168 && x <= 183 && y <= 127;
        EXPECT_FALSE(overlapsWall) << x << "," << y;
        const std::pair<int, int> cell{static_cast<int>(x) / kCell, static_cast<int>(y) / kCell};
        EXPECT_TRUE(x <= 16 || pathCells.count(cell) != 0) << x << "," << y;
    }
    EXPECT_EQ(g_positions.back(), std::make_pair(static_cast<float>(kGoalX), static_cast<float>(kGoalY)));
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace action_planning_game_test
