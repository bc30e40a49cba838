#include "game/levels/board_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_weighted_search.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"

namespace board_grid_test {

using kzl::Value;

constexpr int kMapKind = 1;
constexpr int kGridKind = 5;

// The six structures the board owns, as their globals name them.
constexpr var::Slot kStructures[] = {var::BlockGrid,    var::WeightGrid,     var::CameFromMap,
                                     var::CostSoFarMap, var::MoveWeightDiag, var::MoveWeightOrtho};

class BoardGrid : public game_testing::GameCodeTest {
protected:
    void SetStage(double top, double width, double height) {
        Global(var::StageTop) = top;
        Global(var::StageWidth) = width;
        Global(var::StageHeight) = height;
    }
    Value Handle(var::Slot slot) { return Global(slot); }
    double Width(var::Slot grid) { return CallOn("ds_grid_width", grid); }
    double Height(var::Slot grid) { return CallOn("ds_grid_height", grid); }
    double CallOn(const char* builtin, var::Slot structure) {
        return core_testing::Call(builtin, {core_testing::Arg(*Handle(structure).Raw())}).v.real;
    }
    // The cells of a grid, row after row.
    std::vector<double> Cells(const Value& grid) {
        using core_testing::Arg;
        std::vector<double> cells;
        const double w = core_testing::Call("ds_grid_width", {Arg(*grid.Raw())}).v.real;
        const double h = core_testing::Call("ds_grid_height", {Arg(*grid.Raw())}).v.real;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                cells.push_back(core_testing::Call("ds_grid_get", {Arg(*grid.Raw()), x, y}).v.real);
            }
        }
        return cells;
    }
    // How many structures of the kind exist among the first handles: what a call leaves behind.
    static int Live(int kind) {
        int live = 0;
        for (int handle = 0; handle < 64; ++handle) {
            live += core_testing::Call("ds_exists", {handle, kind}).v.real != 0;
        }
        return live;
    }
};

TEST_F(BoardGrid, ACoordinateFallsIntoItsCellTowardZero) {
    const struct {
        double a, b, cell;
    } cases[] = {{0, 31, 0}, {0, 32, 1},    {0, -31, 0}, {0, -33, -1},
                 {0, 0, 0},  {16, 16, 1}, {0, 63.9, 1}, {0, 16383, 511}};
    for (const auto& c : cases) {
        const Value cell = Run(kzl_Script_GetGridXY, c.a, c.b);
        EXPECT_EQ(cell.Raw()->kind, VALUE_REAL) << c.b;
        EXPECT_EQ(cell.Real(), c.cell) << c.a << " + " << c.b;
    }
    EXPECT_TRUE(errors.All().empty());
    // A value that is no number raises the conversion error.
    Run(kzl_Script_GetGridXY, 0, Value());
    EXPECT_FALSE(errors.All().empty());
}

// The grid spans the room from its top-left corner to the stage's last column and row.
TEST_F(BoardGrid, TheGridsSpanTheStage) {
    const struct {
        double top, width, height, columns, rows;
    } stages[] = {{160, 16352, 352, 512, 16}, {160, 992, 352, 32, 16}, {96, 992, 416, 32, 16},
                  {160, 2016, 352, 64, 16}};
    for (const auto& stage : stages) {
        SetStage(stage.top, stage.width, stage.height);
        EXPECT_EQ(Run(kzl_Script_SetupPathfinding).Real(), 0);
        for (var::Slot grid : {var::BlockGrid, var::WeightGrid}) {
            EXPECT_EQ(Width(grid), stage.columns) << stage.width;
            EXPECT_EQ(Height(grid), stage.rows) << stage.top;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(BoardGrid, TheStructuresStartClear) {
    SetStage(160, 992, 352);
    Run(kzl_Script_SetupPathfinding);
    const std::vector<double> blocks = Cells(Handle(var::BlockGrid));
    const std::vector<double> weights = Cells(Handle(var::WeightGrid));
    ASSERT_EQ(blocks.size(), 32u * 16u);
    EXPECT_EQ(blocks, std::vector<double>(blocks.size(), 0));
    EXPECT_EQ(weights, std::vector<double>(weights.size(), 4096));
    EXPECT_EQ(CallOn("ds_map_size", var::CameFromMap), 0);
    EXPECT_EQ(CallOn("ds_map_size", var::CostSoFarMap), 0);
    // Row after row: the corners are the diagonal steps.
    EXPECT_EQ(Cells(Handle(var::MoveWeightOrtho)), (std::vector<double>{4, 1, 4, 1, 0, 1, 4, 1, 4}));
    EXPECT_EQ(Cells(Handle(var::MoveWeightDiag)), (std::vector<double>{1, 1, 1, 1, 0, 1, 1, 1, 1}));
}

// The first call's structures, written to as a level's play writes them, are freed, not left behind, and the new
// ones start clear.
TEST_F(BoardGrid, ASecondCallReplacesAllSix) {
    SetStage(160, 992, 352);
    Run(kzl_Script_SetupPathfinding);
    using core_testing::Arg;
    for (var::Slot grid : {var::BlockGrid, var::WeightGrid, var::MoveWeightDiag, var::MoveWeightOrtho}) {
        core_testing::Call("ds_grid_set", {Arg(*Handle(grid).Raw()), 1, 1, 77});
    }
    for (var::Slot map : {var::CameFromMap, var::CostSoFarMap}) {
        core_testing::Call("ds_map_add", {Arg(*Handle(map).Raw()), 5, 77});
    }
    SetStage(160, 2016, 352);
    Run(kzl_Script_SetupPathfinding);
    EXPECT_EQ(Live(kGridKind), 4);
    EXPECT_EQ(Live(kMapKind), 2);
    EXPECT_EQ(Width(var::BlockGrid), 64);
    EXPECT_EQ(Cells(Handle(var::BlockGrid))[1 * 64 + 1], 0);
    EXPECT_EQ(Cells(Handle(var::WeightGrid))[1 * 64 + 1], 4096);
    EXPECT_EQ(Cells(Handle(var::MoveWeightDiag))[4], 0);
    EXPECT_EQ(Cells(Handle(var::MoveWeightOrtho))[4], 0);
    EXPECT_EQ(CallOn("ds_map_size", var::CameFromMap), 0);
    EXPECT_EQ(CallOn("ds_map_size", var::CostSoFarMap), 0);
    EXPECT_TRUE(errors.All().empty());
}

// A search that answers with its came-from map frees the cost map and lets its global name none; the freed handle
// then goes to a map of someone else, which a second set-up must leave alone while it replaces the other five.
TEST_F(BoardGrid, ASetUpFreesOnlyWhatTheBoardStillOwns) {
    SetStage(160, 992, 352);
    Run(kzl_Script_SetupPathfinding);
    const Value freed = Handle(var::CostSoFarMap);
    Run(kzl_Script_path_finder_a_star_search_8d_weighted, Handle(var::BlockGrid), Handle(var::WeightGrid), 33, 40,
        false, Handle(var::MoveWeightOrtho));
    ASSERT_EQ(Handle(var::CostSoFarMap).Real(), -4);
    const game_testing::SearchEntries routed = game_testing::EntriesOf(Handle(var::CameFromMap), 32 * 16);
    ASSERT_FALSE(routed.empty());
    const Value someoneElses = game_testing::NewMap();
    ASSERT_EQ(someoneElses.Real(), freed.Real());
    core_testing::Call("ds_map_add", {core_testing::Arg(*someoneElses.Raw()), "kept", 1});

    Run(kzl_Script_SetupPathfinding);
    ASSERT_TRUE(game_testing::MapExists(someoneElses));
    EXPECT_EQ(core_testing::Call("ds_map_size", {core_testing::Arg(*someoneElses.Raw())}).v.real, 1);
    EXPECT_EQ(Live(kGridKind), 4);
    EXPECT_EQ(Live(kMapKind), 3);
    EXPECT_NE(Handle(var::CostSoFarMap).Real(), someoneElses.Real());
    EXPECT_EQ(CallOn("ds_map_size", var::CameFromMap), 0);
    EXPECT_TRUE(errors.All().empty());
}

// Before the board has named any structure its globals hold nothing; the set-up makes all six.
TEST_F(BoardGrid, ASetUpWithNothingNamedMakesAllSix) {
    for (var::Slot slot : kStructures) Global(slot) = Value();
    Global(var::CostSoFarMap) = -4;
    SetStage(160, 992, 352);
    Run(kzl_Script_SetupPathfinding);
    EXPECT_EQ(Live(kGridKind), 4);
    EXPECT_EQ(Live(kMapKind), 2);
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace board_grid_test
