/*
 * Checks the walk back through a came-from map, the turning of a cell list into a path, and the
 * reversing and printing of lists. The scripts go through the fixture's Run, while the maps, grids
 * and paths they work on are made, read and destroyed through built-ins called by name. Printed
 * output gathers in Lines from one script call to the next, so the place of each check on it
 * matters.
 */
#include "game/pathfinding/path_finder_results.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/testing/game_code_fixture.h"

namespace path_finder_results_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Items;
using game_testing::List;
using kzl::Value;

using Cells = std::vector<double>;

class PathFinderResults : public game_testing::GameCodeTest {
protected:
    // A came-from map of the pairs (cell, the cell it was reached from).
    static Value CameFrom(const std::vector<std::pair<double, double>>& pairs) {
        // The reached cell is the key, so the pair {5, 2} says that 5 was reached from 2, which is
        // the way the walk reads it.
        core_testing::Result map = Call("ds_map_create");
        for (const auto& [cell, from] : pairs) Call("ds_map_add", {Arg(map.v), cell, from});
        return Value(&map.v);
    }
    static Cells Numbers(const Value& list) {
        Cells cells;
        for (const Value& item : Items(list)) cells.push_back(item.Real());
        return cells;
    }
    // How many lists exist: the walks leave none of their own behind.
    static int ListCount() {
        int n = 0;
        // Only handles 0 to 63 are probed; a list with a higher handle would go uncounted.
        for (int i = 0; i < 64; ++i) n += Call("ds_exists", {i, 2}).v.real > 0.5 ? 1 : 0;
        return n;
    }
};

TEST_F(PathFinderResults, TheWalkBackGivesTheCellsFromTheStartToTheGoalOrMinusOne) {
    const Value cameFrom = CameFrom({{0, 0}, {1, 0}, {2, 1}, {5, 2}});
    const Value cyclic = CameFrom({{0, 0}, {3, 4}, {4, 3}});
    const struct {
        const Value* map;
        double start, goal;
        Cells cells;  // empty: unreachable
    } cases[] = {
        {&cameFrom, 0, 5, {0, 1, 2, 5}}, {&cameFrom, 0, 1, {0, 1}},
        {&cameFrom, 0, 0, {0, 0}},                             // the start comes from itself
        {&cameFrom, 0, 7, {}},                                 // no entry for the goal
        {&cameFrom, 1, 5, {1, 2, 5}},    {&cyclic, 0, 3, {}},  // a cycle that never meets the start still ends
    };
    // Taken before the first walk, so that lists which already exist do not count against the
    // scripts.
    const int listsBefore = ListCount();
    for (const auto& c : cases) {
        const Value cells = Run(kzl_Script_path_finder_path_to_goal, *c.map, c.start, c.goal);
        const double reached = Run(kzl_Script_path_finder_can_reach_goal, *c.map, c.start, c.goal).Real();
        // The answer here is the number -1 and not a list, so there is nothing to read or destroy.
        if (c.cells.empty()) {
            EXPECT_EQ(cells.Real(), -1) << c.goal;
            EXPECT_EQ(reached, 0) << c.goal;
            continue;
        }
        EXPECT_EQ(Numbers(cells), c.cells) << c.goal;
        EXPECT_EQ(reached, 1) << c.goal;
        // The returned list is the caller's to destroy. Without this the count after the loop
        // would be four too high, one for each reachable case.
        Call("ds_list_destroy", {Arg(*cells.Raw())});
    }
    EXPECT_EQ(ListCount(), listsBefore);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderResults, ACellListBecomesAPathThroughTheCellCentresFromItsLastEntry) {
    const core_testing::Result created = Call("ds_grid_create", {3, 3});
    const Value grid(&created.v);
    const Value path = Run(kzl_Script_path_finder_list_to_path, grid, List({0, 1}), 32, 0, 0);
    ASSERT_EQ(Call("path_get_number", {Arg(*path.Raw())}).v.real, 2);
    // Cell 1 is column 1, row 0, so its centre is (1.5 * 32, 0.5 * 32) = (48, 16). It comes first
    // because the list is read from its end; cell 0 follows at (16, 16).
    const struct { double x, y; } points[] = {{48, 16}, {16, 16}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Call("path_get_point_x", {Arg(*path.Raw()), i}).v.real, points[i].x) << i;
        EXPECT_EQ(Call("path_get_point_y", {Arg(*path.Raw()), i}).v.real, points[i].y) << i;
        EXPECT_EQ(Call("path_get_point_speed", {Arg(*path.Raw()), i}).v.real, 100) << i;
    }
    // The cells are printed in path order. This has to be checked before the next conversion,
    // which prints too.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1\n", "0\n"}));
    // Offsets move every point; an empty list gives an empty path.
    const Value shifted = Run(kzl_Script_path_finder_list_to_path, grid, List({8}), 16, 100, 200);
    // Cell 8 is column 2, row 2 of the three-wide grid, so with its offsets the point is (140,
    // 240).
    EXPECT_EQ(Call("path_get_point_x", {Arg(*shifted.Raw()), 0}).v.real, 2.5 * 16 + 100);
    EXPECT_EQ(Call("path_get_point_y", {Arg(*shifted.Raw()), 0}).v.real, 2.5 * 16 + 200);
    const Value none = Run(kzl_Script_path_finder_list_to_path, grid, List({}), 32, 0, 0);
    EXPECT_EQ(Call("path_get_number", {Arg(*none.Raw())}).v.real, 0);
    for (const Value* p : {&path, &shifted, &none}) Call("path_delete", {Arg(*p->Raw())});
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderResults, ListsAreReversedIntoANewListAndPrintedBetweenSeparators) {
    const Value list = List({1, 2, 3});
    const Value reversed = Run(kzl_Script_ds_list_reverse, list);
    EXPECT_EQ(Numbers(reversed), (Cells{3, 2, 1}));
    EXPECT_EQ(Numbers(list), (Cells{1, 2, 3}));
    // An empty list still yields a list of its own, not a marker value, so callers need no special
    // case.
    const Value emptyReversed = Run(kzl_Script_ds_list_reverse, List({}));
    EXPECT_EQ(Call("ds_exists", {Arg(*emptyReversed.Raw()), 2}).v.real, 1);
    EXPECT_TRUE(Numbers(emptyReversed).empty());

    EXPECT_EQ(Run(kzl_Script_ds_list_print_to_console, "Open", "End", List({4, 7})).Real(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Open\n", "\r\r\n", "4\n", "7\n", "\r\r\n", "End\n"}));
    // Without the clear, the six lines above would still stand before the four expected next.
    Lines().clear();
    Run(kzl_Script_ds_list_print_to_console, 12, "End", List({}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12\n", "\r\r\n", "\r\r\n", "End\n"}));
}

}  // namespace path_finder_results_test
