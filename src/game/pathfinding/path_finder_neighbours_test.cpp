/*
 * Checks the neighbour lists and the direction constraints on 3 × 3 grids, comparing whole lists
 * in order, so a cell out of turn fails just as a missing one does. Ids are x + 3 × y, which makes
 * the centre 4, with 5 to its right and 1 above. Constraint maps start from ds_map_create or the
 * create script, gain entries through the setters, and reach the constrained scripts through the
 * Neighbours helper. The last test expects a recorded script error.
 */
#include "game/pathfinding/path_finder_neighbours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_code_fixture.h"

namespace path_finder_neighbours_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Items;
using kzl::Value;

using Cells = std::vector<double>;

class PathFinderNeighbours : public game_testing::GameCodeTest {
protected:
    // A width × height grid holding 0, with value at each of the cells given.
    static Value Grid(int width, int height, const std::vector<std::pair<int, int>>& cells = {}, double value = 1) {
        core_testing::Result grid = Call("ds_grid_create", {width, height});
        for (const auto& [x, y] : cells) Call("ds_grid_set", {Arg(grid.v), x, y, value});
        return Value(&grid.v);
    }
    // The cells of a new neighbour list, which is destroyed.
    Cells Neighbours(CompiledScript script, const Value& grid, int x, int y, const Value& constraints = Value()) {
        // Undefined stands for no constraints: the script then gets three arguments, not a fourth
        // that is undefined.
        const Value list =
            constraints.Raw()->kind == VALUE_UNDEFINED ? Run(script, grid, x, y) : Run(script, grid, x, y, constraints);
        Cells cells;
        // The numbers are copied out first because the list is gone after the destroy call.
        for (const Value& item : Items(list)) cells.push_back(item.Real());
        Call("ds_list_destroy", {Arg(*list.Raw())});
        return cells;
    }
    static double MapValue(const Value& map, const Arg& key) {
        return Call("ds_map_find_value", {Arg(*map.Raw()), key}).v.real;
    }
};

TEST_F(PathFinderNeighbours, ListsRunCounterClockwiseFromTheRightAndSkipWallsAndEdges) {
    const Value free3 = Grid(3, 3);
    const Value cornerWalls = Grid(3, 3, {{1, 0}, {0, 1}});
    const Value marks = Grid(3, 3, {{2, 1}, {1, 0}}, -7);
    // From (1, 1) the quarter turns reach (2, 1), (1, 0), (0, 1) and (1, 2), ids 5, 1, 3 and 7.
    // From (0, 0) up and left fall outside, leaving 1 and 3.
    const struct {
        CompiledScript script;
        const Value* grid;
        int x, y;
        Cells expected;
    } cases[] = {
        {kzl_Script_path_finder_grid_neighbours, &free3, 1, 1, {5, 1, 3, 7}},
        {kzl_Script_path_finder_grid_8_neighbours, &free3, 1, 1, {5, 2, 1, 0, 3, 6, 7, 8}},
        {kzl_Script_path_finder_grid_neighbours, &free3, 0, 0, {1, 3}},
        {kzl_Script_path_finder_grid_8_neighbours, &free3, 0, 0, {1, 3, 4}},
        {kzl_Script_path_finder_grid_8_neighbours, &free3, 2, 2, {5, 4, 7}},
        // The diagonal step between two walls is listed: there is no corner test.
        {kzl_Script_path_finder_grid_8_neighbours, &cornerWalls, 0, 0, {4}},
        {kzl_Script_path_finder_grid_neighbours, &cornerWalls, 0, 0, {}},
        // Marks other than the wall value are passable.
        {kzl_Script_path_finder_grid_neighbours, &marks, 1, 1, {5, 1, 3, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Neighbours(c.script, *c.grid, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderNeighbours, ConstraintsForOtherValuesChangeNothing) {
    const Value grid = Grid(3, 3);
    core_testing::Result empty = Call("ds_map_create");
    // The created map has an entry for 1 alone and the cells hold 0, so the lookup misses in both
    // maps and each direction keeps its default of 1.
    const Value constraints[] = {Value(&empty.v), Run(kzl_Script_path_finder_cell_directional_constraints_create)};
    for (const Value& map : constraints) {
        EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints, grid, 1, 1, map),
                  (Cells{5, 1, 3, 7}));
        EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints_8, grid, 1, 1, map),
                  (Cells{5, 2, 1, 0, 3, 6, 7, 8}));
    }
    // An entry that is no map opens every direction.
    Call("ds_map_add", {Arg(empty.v), 0, 12345});
    // The first map again, now with an entry for the cell's value 0. As 12345 names no map, the
    // directions stay at 1 and are not read from it.
    EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints, grid, 1, 1, Value(&empty.v)),
              (Cells{5, 1, 3, 7}));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderNeighbours, ADirectionMapClosesTheStepsOutOfCellsOfItsValue) {
    const Value grid = Grid(3, 3, {{1, 1}}, 2);  // the centre holds 2, the rest 0
    const Value constraints = Run(kzl_Script_path_finder_cell_directional_constraints_create);
    // Cells holding 0 may not step right (up, down, left, right).
    Run(kzl_Script_path_finder_cell_directional_constraints_set, constraints, 0, 1, 1, 1, 0);
    // Up is id 0 and down is id 6; left is off the grid and right is closed by the constraint.
    EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints, grid, 0, 1, constraints),
              (Cells{0, 6}));
    // The centre holds 2, which has no entry yet. Its neighbours hold the constrained 0, but a
    // constraint applies to the cell being left, not the one entered.
    EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints, grid, 1, 1, constraints),
              (Cells{5, 1, 3, 7}));
    // Cells holding 2 may only step up-right and down (counter-clockwise from the right).
    Run(kzl_Script_path_finder_cell_directional_constraints_set_ext, constraints, 2, 0, 1, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints_8, grid, 1, 1, constraints),
              (Cells{2, 7}));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderNeighbours, SettersKeepTheKeysTheyDoNotName) {
    const Value constraints = Run(kzl_Script_path_finder_cell_directional_constraints_create);
    EXPECT_EQ(Call("ds_map_size", {Arg(*constraints.Raw())}).v.real, 1);
    const core_testing::Result wall = Call("ds_map_find_value", {Arg(*constraints.Raw()), 1});
    const Value wallDirections(&wall.v);
    EXPECT_EQ(Call("ds_map_size", {Arg(wall.v)}).v.real, 4);
    for (const char* key : {"UP", "DOWN", "LEFT", "RIGHT"}) EXPECT_EQ(MapValue(wallDirections, key), 1) << key;

    // right, top-right, up, top-left, left, down-left, down, down-right
    EXPECT_EQ(
        Run(kzl_Script_path_finder_cell_directional_constraints_set_ext, constraints, 5, 1, 2, 3, 4, 5, 6, 7, 8).Real(),
        0);
    // Value 5 already has a map, so its four orthogonal entries are replaced in place and the
    // diagonals keep 2, 4, 6 and 8; a fresh map would lose them. Arguments run up, down, left,
    // right here, not in turn order.
    EXPECT_EQ(Run(kzl_Script_path_finder_cell_directional_constraints_set, constraints, 5, 10, 20, 30, 40).Real(), 0);
    const core_testing::Result five = Call("ds_map_find_value", {Arg(*constraints.Raw()), 5});
    const Value fiveDirections(&five.v);
    const struct {
        const char* key;
        double value;
    } expected[] = {{"UP", 10},      {"DOWN", 20},   {"LEFT", 30},    {"RIGHT", 40},
                    {"TOPRIGHT", 2}, {"TOPLEFT", 4}, {"DOWNLEFT", 6}, {"DOWNRIGHT", 8}};
    for (const auto& e : expected) EXPECT_EQ(MapValue(fiveDirections, e.key), e.value) << e.key;
}

TEST_F(PathFinderNeighbours, AFourKeyMapInTheEightDirectionScriptIsATypeError) {
    const Value grid = Grid(3, 3);
    const Value constraints = Run(kzl_Script_path_finder_cell_directional_constraints_create);
    // The created map has no entry for 0, so this adds a map with four keys and no diagonals.
    Run(kzl_Script_path_finder_cell_directional_constraints_set, constraints, 0, 1, 1, 1, 1);
    // The diagonal keys read as undefined, and testing one direction multiplies the values of all
    // eight. The very first test, for RIGHT, therefore fails at TOPRIGHT although RIGHT itself is
    // 1.
    Neighbours(kzl_Script_path_finder_grid_neighbours_directional_constraints_8, grid, 1, 1, constraints);
    // An assertion that ends the test, since front() must not be called on an empty container.
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "REAL argument is undefined");
}

}  // namespace path_finder_neighbours_test
