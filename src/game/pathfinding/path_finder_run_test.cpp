#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_results.h"
#include "game/testing/game_code_fixture.h"
#include "game/utility/with_each.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace path_finder_run_test {

using kzl::Value;

// Objects of the test game: units without a sprite (their box is their position), a marker with no instance, and
// the board that runs the scripts.
constexpr int kObjUnit = 0;
constexpr int kObjMarker = 1;
constexpr int kFirstUnit = 100001;

kzl::Builtin path_start("path_start");

std::vector<double> Answers;
std::vector<std::pair<double, double>> Positions;  // of the first unit, each step

void BoardCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBoard_Create_0");
    const Value grid = kzl::CallScript(s, kzl_Script_path_finder_grid_declare, 10, 5);
    for (int instance : {kFirstUnit, kFirstUnit + 1, kFirstUnit + 2, kFirstUnit + 50}) {
        Answers.push_back(
            kzl::CallScript(s, kzl_Script_path_finder_instance_get_cell, instance, grid, 32, 0, 0).Real());
    }
    for (int target : {kObjUnit, kObjMarker, kFirstUnit + 1}) {
        Answers.push_back(
            kzl::CallScript(s, kzl_Script_path_finder_grid_instance_set_as_wall_region, grid, 32, 0, 0, target).Real());
    }
    Answers.push_back(fn::ds_grid_get(s, grid, 1, 0).Real());
    Answers.push_back(fn::ds_grid_get(s, grid, 2, 3).Real());

    const Value cells = fn::ds_list_create(s);
    for (int cell : {12, 13, 23}) fn::ds_list_add(s, cells, cell);
    const Value path = kzl::CallScript(s, kzl_Script_path_finder_list_to_path, grid, cells, 32, 0, 0);
    WithEach(s, kFirstUnit, "with", [&](kzl::Scope& w) { path_start(w, path, 4, 0, true); });
}

void BoardStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBoard_Step_0");
    Positions.emplace_back(kzl::TargetVar(kFirstUnit, builtin_var::x).Real(),
                           kzl::TargetVar(kFirstUnit, builtin_var::y).Real());
}

// Whether the position is (x, y), give or take the single-precision rounding of a path position.
bool At(const std::pair<double, double>& position, double x, double y) {
    return std::abs(position.first - x) < 0.001 && std::abs(position.second - y) < 0.001;
}

constexpr CompiledFunction kBoardFunctions[] = {
    {"kzl_Object_ObjBoard_Create_0", BoardCreate, nullptr},
    {"kzl_Object_ObjBoard_Step_0", BoardStep, nullptr},
};

TEST(PathFinderRun, InstancesMapToCellsAndFollowAPathMadeFromACellList) {
    TestGame game;
    datafile::ObjectDefinition unit, marker, board;
    unit.name = "ObjUnit";
    marker.name = "ObjMarker";
    board.name = "ObjBoard";
    board.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {unit, marker, board};
    datafile::RoomInfo room = TestRoom("room0", {kObjUnit, kObjUnit, kObjUnit, 2}, kFirstUnit);
    room.width = 640;
    room.height = 480;
    // Halfway between cell corners rounds to the even cell; the third unit's box lies one column past the grid.
    const std::pair<int32_t, int32_t> places[] = {{48, 16}, {80, 100}, {320, 0}};
    for (size_t i = 0; i < std::size(places); ++i) std::tie(room.instances[i].x, room.instances[i].y) = places[i];
    game.rooms = {room};
    game.header.roomOrder = {0};
    Answers.clear();
    Positions.clear();
    {
        game_testing::RunFunctions = kBoardFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(40);
        harness.End();
    }
    // Cells (2, 0) and (2, 3); off the grid and missing: -1. Wall regions: both units inside, none of the marker,
    // one by id; their cells hold walls.
    EXPECT_EQ(Answers, (std::vector<double>{2, 32, -1, -1, 2, 0, 1, 1, 1}));
    // The points run from the list's last cell to its first: the unit starts at the centre of cell 23, passes that
    // of cell 13 and reaches that of cell 12, the path's last point, after 64 pixels at 4 a step. Paths from
    // path_add are closed, so it then runs back to the first point and stops there.
    ASSERT_GT(Positions.size(), 30u);
    EXPECT_TRUE(At(Positions.front(), 112, 80));
    EXPECT_TRUE(At(Positions[8], 112, 48));
    EXPECT_TRUE(At(Positions[16], 80, 48));
    EXPECT_FALSE(At(Positions[17], 80, 48));
    EXPECT_TRUE(At(Positions.back(), 112, 80));
}

}  // namespace path_finder_run_test
