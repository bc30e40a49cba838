#include "game/pathfinding/path_finder_searches.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_neighbours.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"

namespace path_finder_searches_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::EntriesOf;
using game_testing::Grid;
using game_testing::MapExists;
using game_testing::NewMap;
using game_testing::RouteBack;
using kzl::Value;

using Entries = game_testing::SearchEntries;

// What each script takes after the grid arguments: the weight grid, the constraint map, the directional weight grid,
// the eight-direction flag and the result selector are passed only to the scripts that take them.
enum class Takes { FirstReach, FirstReachConstrained, FirstReachGeneral, Priced, PricedConstrained, PricedGeneral };

struct Script {
    const char* name;
    CompiledScript script;
    Takes takes;
};

const Script kBreadthFirst[] = {
    {"breadth_first", kzl_Script_path_finder_breadth_first_search, Takes::FirstReach},
    {"breadth_first_tile_constraint", kzl_Script_path_finder_breadth_first_search_tile_constraint,
     Takes::FirstReachConstrained},
    {"breadth_first_general", kzl_Script_path_finder_breadth_first_search_general, Takes::FirstReachGeneral},
};
const Script kGreedy[] = {
    {"greedy", kzl_Script_path_finder_greedy_first_search, Takes::FirstReach},
    {"greedy_tile_constraint", kzl_Script_path_finder_greedy_first_search_tile_constraint,
     Takes::FirstReachConstrained},
    {"greedy_general", kzl_Script_path_finder_greedy_first_search_general, Takes::FirstReachGeneral},
};
const Script kDijkstra[] = {
    {"dijkstra", kzl_Script_path_finder_dijkstra_search, Takes::Priced},
    {"dijkstra_tile_constraint", kzl_Script_path_finder_dijkstra_search_tile_constraint, Takes::PricedConstrained},
    {"dijkstra_general", kzl_Script_path_finder_dijkstra_search_general, Takes::PricedGeneral},
};
const Script kAStar[] = {
    {"a_star", kzl_Script_path_finder_a_star_search, Takes::Priced},
    {"a_star_tile_constraint", kzl_Script_path_finder_a_star_search_tile_constraint, Takes::PricedConstrained},
    {"a_star_general", kzl_Script_path_finder_a_star_search_general, Takes::PricedGeneral},
};

class PathFinderSearches : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // As the board's create script leaves them.
        Global(var::CameFromMap) = -4;
        Global(var::CostSoFarMap) = -4;
        noConstraints = NewMap();
    }

    // The handles of the maps that exist.
    static std::set<int> Maps() {
        std::set<int> maps;
        for (int handle = 0; handle < 64; ++handle) {
            if (MapExists(Value(handle))) maps.insert(handle);
        }
        return maps;
    }
    // Runs a script with its own arguments: with no constraint map (an empty one for the `_tile_constraint`
    // scripts, none for the `_general` ones), no directional weight grid and four directions unless given.
    Value Search(const Script& script, const Value& grid, const Value& weights, int start, int goal,
                 bool returnCosts = false, const Value& directional = Value(-1), int eight = 0) {
        switch (script.takes) {
            case Takes::FirstReach: return Run(script.script, grid, start, goal);
            case Takes::FirstReachConstrained: return Run(script.script, grid, start, goal, noConstraints);
            case Takes::FirstReachGeneral: return Run(script.script, grid, start, goal, eight, -1);
            case Takes::Priced: return Run(script.script, grid, weights, start, goal, returnCosts);
            case Takes::PricedConstrained:
                return Run(script.script, grid, weights, start, goal, noConstraints, returnCosts);
            case Takes::PricedGeneral:
                return Run(script.script, grid, weights, start, goal, directional, -1, eight, returnCosts);
        }
        return Value();
    }

    Value noConstraints;  // an empty constraint map
};

// Start (0, 1) and goal (4, 1) of a 5 × 2 board: the cells weigh 1, except 10 on (2, 1) between them and 2 on the
// corners (0, 0) and (4, 0), so that one detour is the cheapest.
TEST_F(PathFinderSearches, TheUnweightedSearchesGoThroughAHeavyCellTheWeightedOnesAroundIt) {
    const Value grid = Grid(5, 2);
    const Value weights = Grid(5, 2, 1, {{2, 1, 10}, {0, 0, 2}, {4, 0, 2}});
    const int start = 5;
    const int goal = 9;
    const std::vector<int> through = {9, 8, 7, 6, 5};
    for (const auto* family : {&kBreadthFirst, &kGreedy}) {
        for (const Script& script : *family) {
            EXPECT_EQ(RouteBack(Search(script, grid, weights, start, goal), start, goal), through) << script.name;
        }
    }
    // The detour enters (1, 0), (2, 0) and (3, 0) in place of (2, 1).
    const std::vector<int> around = {9, 8, 3, 2, 1, 6, 5};
    for (const auto* family : {&kDijkstra, &kAStar}) {
        for (const Script& script : *family) {
            EXPECT_EQ(RouteBack(Search(script, grid, weights, start, goal), start, goal), around) << script.name;
            EXPECT_EQ(EntriesOf(Search(script, grid, weights, start, goal, true), 10)[goal], 6) << script.name;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, TheGeneralSearchWithNoneOfItsOptionsIsThePlainOne) {
    const Value grid = Grid(4, 4, 0, {{1, 1, 1}, {2, 1, 1}, {1, 3, 1}});
    const Value weights = Grid(4, 4, 2, {{0, 2, 5}, {3, 3, 0.5}});
    for (const bool returnCosts : {false, true}) {
        const Entries plain = EntriesOf(Search(kDijkstra[0], grid, weights, 0, 15, returnCosts), 16);
        EXPECT_EQ(EntriesOf(Search(kDijkstra[2], grid, weights, 0, 15, returnCosts), 16), plain) << returnCosts;
        const Entries plainAStar = EntriesOf(Search(kAStar[0], grid, weights, 0, 15, returnCosts), 16);
        EXPECT_EQ(EntriesOf(Search(kAStar[2], grid, weights, 0, 15, returnCosts), 16), plainAStar) << returnCosts;
    }
    const Entries plainFirst = EntriesOf(Search(kBreadthFirst[0], grid, weights, 0, 15), 16);
    EXPECT_EQ(EntriesOf(Search(kBreadthFirst[2], grid, weights, 0, 15), 16), plainFirst);
    EXPECT_TRUE(errors.All().empty());
}

// From the centre of a free 3 × 3 board whose cells all weigh 5, to a goal that is never reached, so every cell gets
// its cheapest cost.
TEST_F(PathFinderSearches, ADirectionalWeightGridPricesTheStepByItsDirection) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 5);
    const Value ortho = Run(kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
    const Entries priced = {{0, 9}, {1, 6}, {2, 9}, {3, 6}, {4, 0}, {5, 6}, {6, 9}, {7, 6}, {8, 9}};
    EXPECT_EQ(EntriesOf(Search(kDijkstra[2], grid, weights, 4, -1, true, ortho, 1), 9), priced);
    EXPECT_EQ(EntriesOf(Search(kAStar[2], grid, weights, 4, -1, true, ortho, 1), 9), priced);
    const Entries flat = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 0}, {5, 5}, {6, 5}, {7, 5}, {8, 5}};
    EXPECT_EQ(EntriesOf(Run(kzl_Script_path_finder_dijkstra_search_8d, grid, weights, 4, -1, true), 9), flat);
    // Eight directions without a directional grid: no step costs more than its cell.
    EXPECT_EQ(EntriesOf(Search(kDijkstra[2], grid, weights, 4, -1, true, Value(-1), 1), 9), flat);
    EXPECT_TRUE(errors.All().empty());
}

// On a 3 × 2 board of weight 0, eight directions from (0, 0): (1, 1) is reached first by the diagonal step, then by
// two orthogonal steps (1 each) through (1, 0). Only a cost lower by more than the comparison epsilon replaces.
TEST_F(PathFinderSearches, ACheaperRouteFoundLaterReplacesTheCostAndPredecessorUnlessWithinTheEpsilon) {
    const Value grid = Grid(3, 2);
    const Value weights = Grid(3, 2);
    const struct {
        double diagonal;
        double cost;
        double from;
    } cases[] = {{2.5, 2, 1}, {2.000005, 2.000005, 0}};
    for (const auto& c : cases) {
        const double d = c.diagonal;
        const Value directional = Run(kzl_Script_path_finder_directional_weight_grid_declare, d, 1, d, 1, 1, d, 1, d);
        for (const Script& script : {kDijkstra[2], kAStar[2]}) {
            EXPECT_DOUBLE_EQ(EntriesOf(Search(script, grid, weights, 0, -1, true, directional, 1), 6)[4], c.cost)
                << script.name << " " << d;
            EXPECT_EQ(EntriesOf(Search(script, grid, weights, 0, -1, false, directional, 1), 6)[4], c.from)
                << script.name << " " << d;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, ADiagonalSearchTakesTheDiagonalAndAConstraintMapClosesIt) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    for (CompiledScript script :
         {kzl_Script_path_finder_breadth_first_search_8d, kzl_Script_path_finder_greedy_first_search_8d}) {
        EXPECT_EQ(RouteBack(Run(script, grid, 0, 8), 0, 8), (std::vector<int>{8, 4, 0}));
    }
    EXPECT_EQ(RouteBack(Run(kzl_Script_path_finder_dijkstra_search_8d, grid, weights, 0, 8, false), 0, 8),
              (std::vector<int>{8, 4, 0}));
    // Cells holding 0 may only leave to the right and down.
    const Value constraints = NewMap();
    Run(kzl_Script_path_finder_cell_directional_constraints_set_ext, constraints, 0, 1, 0, 0, 0, 0, 0, 1, 0);
    const Value cameFrom =
        Run(kzl_Script_path_finder_a_star_search_general, grid, weights, 0, 8, -1, constraints, 1, false);
    EXPECT_EQ(RouteBack(cameFrom, 0, 8).size(), 5u);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, TheSelectorReturnsOneMapAndDestroysTheOther) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    for (const auto* family : {&kDijkstra, &kAStar}) {
        for (const Script& script : *family) {
            for (const bool returnCosts : {false, true}) {
                const std::set<int> before = Maps();
                const Value result = Search(script, grid, weights, 4, 0, returnCosts);
                std::set<int> after = Maps();
                for (int map : before) after.erase(map);
                EXPECT_EQ(after, std::set<int>{static_cast<int>(result.Real())}) << script.name << returnCosts;
                // The start maps to itself in the came-from map and to 0 in the cost map.
                EXPECT_EQ(EntriesOf(result, 9)[4], returnCosts ? 0 : 4) << script.name << returnCosts;
                Call("ds_map_destroy", {Arg(*result.Raw())});
            }
        }
    }
    EXPECT_TRUE(MapExists(noConstraints));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, ThePlainAStarKeepsItsMapsInTheGlobalsAndForgetsTheOneItDestroys) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    const Value cameFrom = Run(kzl_Script_path_finder_a_star_search, grid, weights, 0, 2, false);
    EXPECT_EQ(Value(Global(var::CameFromMap)).Real(), cameFrom.Real());
    EXPECT_EQ(Value(Global(var::CostSoFarMap)).Real(), -4);

    // Another map takes the freed handle: the next search leaves it alone, and empties the came-from map it reuses.
    const Value others = NewMap();
    Call("ds_map_add", {Arg(*others.Raw()), 5, 123});
    Call("ds_map_add", {Arg(*cameFrom.Raw()), 7, 6});
    EXPECT_EQ(Run(kzl_Script_path_finder_a_star_search, grid, weights, 0, 1, false).Real(), cameFrom.Real());
    EXPECT_EQ(EntriesOf(cameFrom, 9), (Entries{{0, 0}, {1, 0}, {3, 0}}));
    EXPECT_EQ(EntriesOf(others, 9), (Entries{{5, 123}}));

    // The selector true: the came-from global names none, and a map made in between is left alone again.
    const Value costs = Run(kzl_Script_path_finder_a_star_search, grid, weights, 0, 1, true);
    EXPECT_FALSE(MapExists(cameFrom));
    EXPECT_EQ(Value(Global(var::CameFromMap)).Real(), -4);
    EXPECT_EQ(Value(Global(var::CostSoFarMap)).Real(), costs.Real());
    const Value more = NewMap();
    Call("ds_map_add", {Arg(*more.Raw()), 1, 1});
    Run(kzl_Script_path_finder_a_star_search, grid, weights, 0, 1, false);
    EXPECT_EQ(EntriesOf(more, 9), (Entries{{1, 1}}));
    EXPECT_EQ(EntriesOf(others, 9), (Entries{{5, 123}}));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, TheEightDirectionAStarDoesNothing) {
    const Value grid = Grid(3, 3);
    for (var::Slot slot : {var::i, var::priority, var::new_cost, var::current, var::next}) Global(slot) = "mine";
    const std::set<int> before = Maps();
    EXPECT_EQ(Run(kzl_Script_path_finder_a_star_search_8d, grid, grid, 0, 8, false, -1).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_path_finder_a_star_search_8d).Real(), 0);
    EXPECT_EQ(Maps(), before);
    for (var::Slot slot : {var::i, var::priority, var::new_cost, var::current, var::next}) {
        EXPECT_STREQ(Value(Global(slot)).Text(), "mine") << slot;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderSearches, EachSearchWritesOnlyItsOwnWorkingVariablesOnTheCallingInstance) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    const var::Slot working[] = {var::i, var::priority, var::new_cost, var::current, var::next};
    const std::set<var::Slot> breadthFirst = {var::current, var::next, var::i};
    const std::set<var::Slot> greedyOrAStar = {var::i, var::priority};
    const std::set<var::Slot> dijkstra = {var::new_cost};
    const struct {
        const Script* scripts;
        const std::set<var::Slot>* written;
    } families[] = {{kBreadthFirst, &breadthFirst}, {kGreedy, &greedyOrAStar}, {kDijkstra, &dijkstra},
                    {kAStar, &greedyOrAStar}};
    for (const auto& family : families) {
        for (int k = 0; k < 3; ++k) {
            const Script& script = family.scripts[k];
            for (var::Slot slot : working) Global(slot) = "mine";
            Search(script, grid, weights, 0, 8);
            for (var::Slot slot : working) {
                const bool kept = Value(Global(slot)).Text() != nullptr;
                EXPECT_EQ(kept, family.written->count(slot) == 0) << script.name << " " << slot;
            }
        }
    }
    // The searches leave the last values they worked with: breadth-first the goal as the cell taken last.
    Search(kBreadthFirst[0], grid, weights, 0, 8);
    EXPECT_EQ(Value(Global(var::current)).Real(), 8);
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace path_finder_searches_test
