#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/pathfinding/path_finder_weighted_search.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/weighted_board.h"
#include "game/utility/with_each.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace path_finder_weighted_search_run_test {

using kzl::Value;

// Objects of the test game: a unit without a sprite (its box is its position) and the board that runs the scripts.
constexpr int kObjUnit = 0;
constexpr int kUnit = 100001;

kzl::Builtin path_set_closed("path_set_closed");
kzl::Builtin path_start("path_start");

std::vector<double> Route;                         // the cells found, from the unit's cell to its target
double Reached = -1;                               // what the reachability test answered
std::vector<std::pair<double, double>> Positions;  // of the unit, each step

// A 10 × 5 board of weight 1. The unit stands in cell (2, 2), walled in on its left, above and below (corners
// included), and goes to (0, 2), on the far side of the wall to its left, as the speed step sends a unit: one search,
// the reachability test, the cells from start to goal, a path through their centres.
void BoardCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBoard_Create_0");
    const game_testing::WeightedBoard board = game_testing::DeclareWeightedBoard(s, 10, 5);
    const Value& grid = board.grid;
    const std::pair<int, int> walls[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (const auto& [x, y] : walls) kzl::CallScript(s, kzl_Script_path_finder_grid_cell_set_wall, grid, x, y);
    WithEach(s, kUnit, "with", [&](kzl::Scope& w) {
        w.Self(var::_UnitType) = 16;
        const Value start = kzl::CallScript(w, kzl_Script_path_finder_instance_get_cell, kUnit, grid, 32, 0, 0);
        const Value goal = kzl::CallScript(w, kzl_Script_path_finder_grid_cell_get_id, grid, 0, 2);
        const Value cameFrom = kzl::CallScript(w, kzl_Script_path_finder_a_star_search_8d_weighted, grid,
                                               board.weights, start, goal, false, board.ortho);
        Reached = kzl::CallScript(w, kzl_Script_path_finder_can_reach_goal, cameFrom, start, goal).Real();
        if (Reached == 0) return;
        const Value cells = kzl::CallScript(w, kzl_Script_path_finder_path_to_goal, cameFrom, start, goal);
        for (int i = 0; i < fn::ds_list_size(w, cells).Real(); ++i) {
            Route.push_back(fn::ds_list_find_value(w, cells, i).Real());
        }
        // The path's points run from the list's last cell to its first.
        const Value reversed = kzl::CallScript(w, kzl_Script_ds_list_reverse, cells);
        const Value path = kzl::CallScript(w, kzl_Script_path_finder_list_to_path, grid, reversed, 32, 0, 0);
        path_set_closed(w, path, false);
        path_start(w, path, 4, 0, true);
    });
}

void BoardStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBoard_Step_0");
    Positions.emplace_back(kzl::TargetVar(kUnit, builtin_var::x).Real(), kzl::TargetVar(kUnit, builtin_var::y).Real());
}

constexpr CompiledFunction kBoardFunctions[] = {
    {"kzl_Object_ObjBoard_Create_0", BoardCreate, nullptr},
    {"kzl_Object_ObjBoard_Step_0", BoardStep, nullptr},
};

TEST(PathFinderWeightedSearchRun, AUnitWalledInOnThreeSidesLeavesThroughTheOpenOne) {
    TestGame game;
    datafile::ObjectDefinition unit, board;
    unit.name = "ObjUnit";
    board.name = "ObjBoard";
    board.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {unit, board};
    datafile::RoomInfo room = TestRoom("room0", {kObjUnit, 1}, kUnit);
    room.width = 320;
    room.height = 160;
    room.instances[0].x = 64;
    room.instances[0].y = 64;
    game.rooms = {room};
    game.header.roomOrder = {0};
    Route.clear();
    Reached = -1;
    Positions.clear();
    {
        game_testing::RunFunctions = kBoardFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(150);
        harness.End();
    }
    // Out through (3, 2), the only open side, round the wall and in at (0, 2).
    EXPECT_EQ(Reached, 1);
    ASSERT_GE(Route.size(), 3u);
    EXPECT_EQ(Route.front(), 22);
    EXPECT_EQ(Route[1], 23);
    EXPECT_EQ(Route.back(), 20);
    // The unit walks from its cell's centre to the target's and stays there.
    ASSERT_FALSE(Positions.empty());
    EXPECT_NEAR(Positions.back().first, 16, 0.001);
    EXPECT_NEAR(Positions.back().second, 80, 0.001);
}

}  // namespace path_finder_weighted_search_run_test
