/*
 * Runs the grid scripts on small grids and compares them with numbers worked by hand. A cell is
 * addressed either by column and row or by one id, x + width × y, so the expected ids depend on
 * the width each test picks. Grids come from ds_grid_create or from the declare script, scripts go
 * through Run, and cells are set and read back through the built-ins, independently of the scripts
 * under test.
 */
#include "game/pathfinding/path_finder_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace path_finder_grid_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

class PathFinderGrid : public game_testing::GameCodeTest {
protected:
    // A grid of width × height holding 0, with the cells given set to their values.
    static Value Grid(int width, int height, const std::vector<std::vector<double>>& cells = {}) {
        core_testing::Result grid = Call("ds_grid_create", {width, height});
        // Each inner vector must hold three numbers, x, y and value, because they are indexed
        // unchecked.
        for (const std::vector<double>& cell : cells) Call("ds_grid_set", {Arg(grid.v), cell[0], cell[1], cell[2]});
        return Value(&grid.v);
    }
    static double Cell(const Value& grid, int x, int y) { return Call("ds_grid_get", {Arg(*grid.Raw()), x, y}).v.real; }
    // How many console lines hold the text.
    static int LinesHolding(const std::string& text) {
        int n = 0;
        for (const std::string& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(PathFinderGrid, CellIdsRunRowByRowAndIdZeroCostsOneDebugWarning) {
    Global(var::MsgLog) = 1;  // debug lines written
    const Value grid = Grid(10, 5);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_get_id, grid, 3, 2).Real(), 23);
    // Ids 9 and 10 lie on either side of the first row's end; 49 is the last cell, 9 + 10 × 4.
    const struct { double id, x, y; } cases[] = {{23, 3, 2}, {49, 9, 4}, {10, 0, 1}, {9, 9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_get_x, grid, c.id).Real(), c.x) << c.id;
        EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_get_y, grid, c.id).Real(), c.y) << c.id;
    }
    // Id 10 also lies in column 0 yet logs nothing: the warning depends on the id being zero, not
    // the column. Counting here ties the later 1 to the two calls with id 0.
    EXPECT_EQ(LinesHolding("WRN @GetMod() Numerator is 0"), 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_get_x, grid, 0).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_get_y, grid, 0).Real(), 0);
    EXPECT_EQ(LinesHolding("WRN @GetMod() Numerator is 0"), 1);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderGrid, BoundsHoldFromZeroToBelowTheSizeWithTheComparisonEpsilon) {
    const Value grid = Grid(10, 5);
    // 9.999995 and -0.000005 are within the comparison's tolerance of 10 and 0, so they count as
    // equal to them. Equal to the width is outside, equal to 0 is inside.
    const struct {
        double x, y, inside;
    } cases[] = {{-1, 0, 0}, {10, 0, 0}, {0, -1, 0},       {0, 5, 0},
                 {0, 0, 1},  {9, 4, 1},  {9.999995, 0, 0}, {-0.000005, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_path_finder_grid_in_bounds, grid, c.x, c.y).Real(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(PathFinderGrid, OnlyTheWallValueBlocksAndWallsAreSetOnlyInsideTheGrid) {
    const double values[] = {1, 0, -1, -7, -4, 4096};
    const Value grid = Grid(6, 1);
    for (int x = 0; x < 6; ++x) Call("ds_grid_set", {Arg(*grid.Raw()), x, 0, values[x]});
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_passable, grid, x, 0).Real(), values[x] == 1 ? 0 : 1) << x;
    }
    const Value board = Run(kzl_Script_path_finder_grid_declare, 3, 2);
    // Column 3 is past the last of three, so nothing is written; (2, 1) is the last cell and
    // becomes 1. Both calls return 0, so the sweep below is what tells them apart.
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_set_wall, board, 3, 0).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_cell_set_wall, board, 2, 1).Real(), 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Cell(board, x, y), x == 2 && y == 1 ? 1 : 0) << x << "," << y;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderGrid, BothWeightScriptsReadTheCellById) {
    const Value weights = Grid(4, 3, {{1, 2, 4096}, {3, 0, 7}});
    for (CompiledScript script :
         {kzl_Script_path_finder_grid_cell_get_weight, kzl_Script_path_finder_grid_cell_weight}) {
        // With a width of 4, id 9 is 1 + 4 × 2, id 3 ends row 0, and id 5 is (1, 1), left at 0.
        EXPECT_EQ(Run(script, weights, 9).Real(), 4096);
        EXPECT_EQ(Run(script, weights, 3).Real(), 7);
        EXPECT_EQ(Run(script, weights, 5).Real(), 0);
    }
}

TEST_F(PathFinderGrid, DirectionalWeightsLieByStepWithANoughtInTheCentre) {
    // Declared up-left, up, up-right, left, right, down-left, down, down-right.
    const Value numbered = Run(kzl_Script_path_finder_directional_weight_grid_declare, 1, 2, 3, 4, 5, 6, 7, 8);
    const double expected[3][3] = {{1, 2, 3}, {4, 0, 5}, {6, 7, 8}};  // [row][column]
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Cell(numbered, x, y), expected[y][x]) << x << "," << y;
    }
    // These two sets are symmetric and could not reveal mirrored arguments; the eight distinct
    // numbers above can.
    const Value ortho = Run(kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
    const Value diag = Run(kzl_Script_path_finder_directional_weight_grid_declare, 1, 1, 1, 1, 1, 1, 1, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const bool centre = x == 1 && y == 1;
            const bool corner = x != 1 && y != 1;
            EXPECT_EQ(Cell(ortho, x, y), centre ? 0 : corner ? 4 : 1) << x << "," << y;
            EXPECT_EQ(Cell(diag, x, y), centre ? 0 : 1) << x << "," << y;
        }
    }
}

TEST_F(PathFinderGrid, TheEstimateCountsCellsWhateverTheWeights) {
    const Value grid = Grid(10, 5, {{3, 4, 4096}});
    // 3 columns plus 4 rows make 7, although one end holds 4096.
    EXPECT_EQ(Run(kzl_Script_heuristic, grid, 0, 43).Real(),
              7);  // (0, 0) and (3, 4)
    EXPECT_EQ(Run(kzl_Script_heuristic, grid, 43, 0).Real(), 7);
    EXPECT_EQ(Run(kzl_Script_heuristic, grid, 23, 23).Real(), 0);
    // The column falls by 9 while the row grows by 4; signed differences would give -5, so each
    // must count as a distance.
    EXPECT_EQ(Run(kzl_Script_heuristic, grid, 9, 40).Real(),
              13);  // (9, 0) and (0, 4)
}

TEST_F(PathFinderGrid, ANewGridHoldsNoughtsAndTheKeptScriptsDoNothing) {
    const Value grid = Run(kzl_Script_path_finder_grid_declare, 4, 3);
    EXPECT_EQ(Call("ds_grid_width", {Arg(*grid.Raw())}).v.real, 4);
    EXPECT_EQ(Call("ds_grid_height", {Arg(*grid.Raw())}).v.real, 3);
    // The far corner is inclusive, so 3 and 2 cover the whole 4 × 3 grid.
    EXPECT_EQ(Call("ds_grid_get_sum", {Arg(*grid.Raw()), 0, 0, 3, 2}).v.real, 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_instance_set_as_wall, grid, 1, 2).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_grid_populate_weights).Real(), 0);
    EXPECT_EQ(Call("ds_grid_get_sum", {Arg(*grid.Raw()), 0, 0, 3, 2}).v.real, 0);
}

}  // namespace path_finder_grid_test
