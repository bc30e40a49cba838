#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/grid_occupancy.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/pathfinding/path_finder_weighted_search.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/weighted_board.h"
#include "game/utility/with_each.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace grid_occupancy_run_test {

using kzl::Value;

// Objects of the test game: a unit without a sprite (its box is its position), a block drawn with the 16 x 16 block
// sprite at twice its size (one cell), and the board that runs the scripts.
constexpr int kObjUnit = 0;
constexpr int kObjBlock = 1;
constexpr int kUnit = 100001;

double Marked = 0;            // what the occupancy pass answered
std::vector<double> Walls;    // the cells it made walls, by id
std::vector<double> Route;    // the cells found, from the unit's cell to its target
double Reached = -1;          // what the reachability test answered
int Searches = 0;

// A 10 × 5 board of weight 1 whose walls come from the blocks: the unit, in cell (2, 2), is walled in on its left,
// above and below (corners included), and goes to (0, 2), beyond the wall on its left, with one search.
void BoardCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBoard_Create_0");
    const game_testing::WeightedBoard board = game_testing::DeclareWeightedBoard(s, 10, 5);
    const Value& grid = board.grid;
    WithEach(s, kUnit, "with", [&](kzl::Scope& w) {
        w.Self(var::_UnitType) = 16;
        w.Self(var::_PreyList) = fn::ds_list_create(w);
        Marked = kzl::CallScript(w, kzl_Script_path_finder_grid_instance_set_as_index, grid, 32, 0, 0, kObjBlock, 1)
                     .Real();
        for (int cell = 0; cell < 50; ++cell) {
            const Value x = kzl::CallScript(w, kzl_Script_path_finder_grid_cell_get_x, grid, cell);
            const Value y = kzl::CallScript(w, kzl_Script_path_finder_grid_cell_get_y, grid, cell);
            if (fn::ds_grid_get(w, grid, x, y) == 1) Walls.push_back(cell);
        }
        const Value start = kzl::CallScript(w, kzl_Script_path_finder_instance_get_cell, kUnit, grid, 32, 0, 0);
        const Value goal = kzl::CallScript(w, kzl_Script_path_finder_grid_cell_get_id, grid, 0, 2);
        const Value cameFrom = kzl::CallScript(w, kzl_Script_path_finder_a_star_search_8d_weighted, grid,
                                               board.weights, start, goal, false, board.ortho);
        ++Searches;
        Reached = kzl::CallScript(w, kzl_Script_path_finder_can_reach_goal, cameFrom, start, goal).Real();
        if (Reached == 0) return;
        const Value cells = kzl::CallScript(w, kzl_Script_path_finder_path_to_goal, cameFrom, start, goal);
        for (int i = 0; i < fn::ds_list_size(w, cells).Real(); ++i) {
            Route.push_back(fn::ds_list_find_value(w, cells, i).Real());
        }
    });
}

constexpr CompiledFunction kBoardFunctions[] = {
    {"kzl_Object_ObjBoard_Create_0", BoardCreate, nullptr},
};

TEST(GridOccupancyRun, AUnitWalledInByBlocksFindsTheOpenSideInOneSearch) {
    TestGame game;
    datafile::ObjectDefinition unit, block, board;
    unit.name = "ObjUnit";
    block.name = "ObjBlock";
    block.sprite = 0;
    board.name = "ObjBoard";
    board.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {unit, block, board};
    const std::pair<int, int> walls[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}};
    std::vector<int32_t> objects{kObjUnit};
    for (size_t i = 0; i < std::size(walls); ++i) objects.push_back(kObjBlock);
    objects.push_back(2);
    datafile::RoomInfo room = TestRoom("room0", objects, kUnit);
    room.width = 320;
    room.height = 160;
    room.instances[0].x = 64;
    room.instances[0].y = 64;
    for (size_t i = 0; i < std::size(walls); ++i) {
        datafile::RoomInstanceInfo& instance = room.instances[i + 1];
        instance.x = walls[i].first * 32;
        instance.y = walls[i].second * 32;
        instance.xscale = 2;
        instance.yscale = 2;
    }
    game.header.roomOrder = {0};
    Marked = 0;
    Walls.clear();
    Route.clear();
    Reached = -1;
    Searches = 0;
    {
        game_testing::RunFunctions = kBoardFunctions;
        RunnerHarness harness(TestGame_BuildWithBlockSprite(game, room), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(2);
        harness.End();
    }
    EXPECT_EQ(Marked, 1);
    EXPECT_EQ(Walls, (std::vector<double>{11, 12, 13, 21, 31, 32, 33}));
    // Out through (3, 2), the only open side, round the wall and in at (0, 2).
    EXPECT_EQ(Searches, 1);
    EXPECT_EQ(Reached, 1);
    ASSERT_GE(Route.size(), 3u);
    EXPECT_EQ(Route.front(), 22);
    EXPECT_EQ(Route[1], 23);
    EXPECT_EQ(Route.back(), 20);
}

}  // namespace grid_occupancy_run_test
