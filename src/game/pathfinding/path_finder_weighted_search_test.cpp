#include "game/pathfinding/path_finder_weighted_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"
#include "shell/builtins_registration.h"
#include "world/object.h"

namespace path_finder_weighted_search_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::EntriesOf;
using game_testing::Grid;
using game_testing::MapExists;
using game_testing::NewMap;
using game_testing::RouteBack;
using kzl::Value;

using Entries = game_testing::SearchEntries;

constexpr double kNoDirections = -4;
constexpr double kPlayer = 1;
constexpr double kOtherUnit = 16;

class PathFinderWeightedSearch : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        const int32_t object = world.AddObject();
        Object_Find(object)->SetName("ObjBear");
        unit = world.Create(object);
        Var(var::_UnitType) = kOtherUnit;
        // As the board's create script leaves them.
        Global(var::CameFromMap) = -4;
        Global(var::CostSoFarMap) = -4;
        Global(var::Diagn) = 0;
        ortho = Run(kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
        diag = Run(kzl_Script_path_finder_directional_weight_grid_declare, 1, 1, 1, 1, 1, 1, 1, 1);
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }

    // The warning lines written so far, their level tag and message without the line end.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> warnings;
        for (const std::string& line : Lines()) {
            const std::string message = line.substr(line.find(" - ") + 3);
            if (line.rfind("!WRN!", 0) == 0) warnings.push_back(message.substr(0, message.find_last_not_of(" \n") + 1));
        }
        return warnings;
    }

    Value AStar(const Value& grid, const Value& weights, int start, int goal, bool returnCosts,
                const Value& directional) {
        return RunAs(unit, kzl_Script_path_finder_a_star_search_8d_weighted, grid, weights, start, goal, returnCosts,
                     directional);
    }
    Value Dijkstra(const Value& grid, const Value& weights, int start, int goal, bool returnCosts,
                   const Value& directional) {
        return RunAs(unit, kzl_Script_path_finder_dijkstra_search_8d_weighted, grid, weights, start, goal,
                     returnCosts, directional);
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
    Value ortho;  // 1 for the orthogonal steps, 4 for the diagonal ones
    Value diag;   // 1 for every step
};

// From (1, 1) on a 4 × 3 board of weight 5 whose right-hand column is walls: the goal (3, 1) is a wall, so the search
// runs until its frontier is empty and every other cell gets its cheapest cost.
TEST_F(PathFinderWeightedSearch, AStepCostsItsCellsWeightPlusItsDirectionsWeight) {
    const Value grid = Grid(4, 3, 0, {{3, 0, 1}, {3, 1, 1}, {3, 2, 1}});
    const Value weights = Grid(4, 3, 5);
    const auto costs = [](double orthogonal, double diagonal) {
        return Entries{{0, diagonal},   {1, orthogonal}, {2, diagonal},   {4, orthogonal}, {5, 0},
                       {6, orthogonal}, {8, diagonal},   {9, orthogonal}, {10, diagonal}};
    };
    EXPECT_EQ(EntriesOf(AStar(grid, weights, 5, 7, true, ortho), 12), costs(6, 9));
    EXPECT_EQ(EntriesOf(AStar(grid, weights, 5, 7, true, diag), 12), costs(6, 6));
    EXPECT_EQ(EntriesOf(AStar(grid, weights, 5, 7, true, kNoDirections), 12), costs(5, 5));
    EXPECT_EQ(EntriesOf(Dijkstra(grid, weights, 5, 7, true, ortho), 12), costs(6, 9));
    EXPECT_EQ(EntriesOf(Dijkstra(grid, weights, 5, 7, true, diag), 12), costs(6, 6));
    // The walled goal is never discovered.
    EXPECT_EQ(EntriesOf(AStar(grid, weights, 5, 7, false, ortho), 12).count(7), 0u);
    EXPECT_TRUE(errors.All().empty());
    // Only the A* takes -4 for no directional grid: the Dijkstra search reads it as a grid, which the grid built-ins
    // report missing.
    Dijkstra(grid, weights, 5, 7, true, kNoDirections);
    EXPECT_TRUE(Printed("Data structure with index does not exist."));
    EXPECT_FALSE(errors.All().empty());
}

// On a 4 × 2 board of weight 0 whose right-hand column is walls, from (0, 0): (1, 1) is found first by the diagonal
// step, at 9, then through (1, 0) by two orthogonal steps. Only a cost lower by more than the comparison epsilon
// replaces the known one and its predecessor.
TEST_F(PathFinderWeightedSearch, ALaterRouteReplacesAKnownCostOnlyWhenCheaperByMoreThanTheEpsilon) {
    const Value grid = Grid(4, 2, 0, {{3, 0, 1}, {3, 1, 1}});
    const Value weights = Grid(4, 2);
    const struct {
        double orthogonal;
        double cost;  // of (1, 1)
        double from;
    } cases[] = {{4.4999975, 9, 0}, {4.25, 8.5, 1}};
    for (const auto& c : cases) {
        const double o = c.orthogonal;
        const Value steps = Run(kzl_Script_path_finder_directional_weight_grid_declare, 9, o, 9, o, o, 9, o, 9);
        EXPECT_DOUBLE_EQ(EntriesOf(AStar(grid, weights, 0, 7, true, steps), 8)[5], c.cost) << o;
        EXPECT_EQ(EntriesOf(AStar(grid, weights, 0, 7, false, steps), 8)[5], c.from) << o;
        EXPECT_DOUBLE_EQ(EntriesOf(Dijkstra(grid, weights, 0, 7, true, steps), 8)[5], c.cost) << o;
        EXPECT_EQ(EntriesOf(Dijkstra(grid, weights, 0, 7, false, steps), 8)[5], c.from) << o;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderWeightedSearch, StartAtTheGoalGivesTheStartAloneAndNoWarning) {
    Global(var::Diagn) = 1;
    const Value grid = Grid(3, 3);
    Global(var::BlockGrid) = grid;
    const Value cameFrom = AStar(grid, Grid(3, 3, 1), 4, 4, false, ortho);
    EXPECT_EQ(EntriesOf(cameFrom, 9), (Entries{{4, 4}}));
    EXPECT_EQ(Value(Global(var::CameFromMap)).Real(), cameFrom.Real());
    EXPECT_TRUE(Warnings().empty());
    const Value owned = Dijkstra(grid, Grid(3, 3, 1), 4, 4, true, ortho);
    EXPECT_EQ(EntriesOf(owned, 9), (Entries{{4, 0}}));
    EXPECT_TRUE(errors.All().empty());
}

// Start (0, 0) on a free 20 × 20 board of weight 1 whose goal, (1, 0), weighs 100000: the goal is discovered by the
// first expansion but comes off the frontier only after every other cell has been expanded, which takes more than
// the 2500 examinations of an ordinary unit and fewer than the 6000 of the player's animal.
TEST_F(PathFinderWeightedSearch, AnOrdinaryUnitGivesUpAfterItsBudgetWhereThePlayersAnimalGoesOn) {
    Global(var::Diagn) = 1;
    const Value grid = Grid(20, 20);
    const Value weights = Grid(20, 20, 1, {{1, 0, 100000}});
    Global(var::BlockGrid) = grid;

    const Value cameFrom = AStar(grid, weights, 0, 1, false, kNoDirections);
    // Given up, yet the goal, once discovered, links back to the start.
    EXPECT_EQ(RouteBack(cameFrom, 0, 1), (std::vector<int>{1, 0}));
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& line = warnings[0];
    const size_t stat = line.find("[Stat=");
    ASSERT_NE(stat, std::string::npos) << line;
    const int examined = std::stoi(line.substr(stat + 6));
    EXPECT_GT(examined, 2500);
    EXPECT_LE(examined, 2508);
    EXPECT_EQ(line, "[DIAGN: A* Path Fail] [ObjBear] [ Id:] [" + std::to_string(unit->id) + "] [Stat=" +
                        std::to_string(examined) + "Start XY:] [0] [0] [Goal XY:] [32] [0]");
    // Not every cell was reached.
    EXPECT_LT(EntriesOf(cameFrom, 400).size(), 400u);

    // The player's animal takes the goal off the frontier: no warning.
    Var(var::_UnitType) = kPlayer;
    EXPECT_EQ(EntriesOf(AStar(grid, weights, 0, 1, false, kNoDirections), 400).size(), 400u);
    EXPECT_EQ(Warnings().size(), 1u);

    // Without Diagn, giving up writes nothing.
    Global(var::Diagn) = 0;
    Var(var::_UnitType) = kOtherUnit;
    AStar(grid, weights, 0, 1, false, kNoDirections);
    EXPECT_EQ(Warnings().size(), 1u);
    // A row of three whose far end is a wall: (0, 0) examines (1, 0), which examines (0, 0) again.
    Global(var::Diagn) = 1;
    const Value walled = Grid(3, 1, 0, {{2, 0, 1}});
    Global(var::BlockGrid) = walled;
    AStar(walled, Grid(3, 1, 1), 0, 2, false, ortho);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_NE(Warnings()[1].find("[Stat=2Start XY:] [0] [0] [Goal XY:] [64] [0]"), std::string::npos)
        << Warnings()[1];
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderWeightedSearch, TheAStarNeverTouchesAMapThatTookTheHandleOfOneItDestroyed) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    // As the level set-up leaves them: two maps of the search's own.
    const Value cameFrom = NewMap();
    const Value costs = NewMap();
    Global(var::CameFromMap) = cameFrom;
    Global(var::CostSoFarMap) = costs;
    Call("ds_map_add", {Arg(*cameFrom.Raw()), 7, 6});

    EXPECT_EQ(AStar(grid, weights, 0, 2, false, ortho).Real(), cameFrom.Real());
    EXPECT_EQ(EntriesOf(cameFrom, 9), (Entries{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 1}}));
    EXPECT_FALSE(MapExists(costs));
    EXPECT_EQ(Value(Global(var::CostSoFarMap)).Real(), -4);

    // A map made elsewhere takes the freed handle; the next search empties only its own came-from map.
    const Value others = NewMap();
    EXPECT_EQ(others.Real(), costs.Real());
    Call("ds_map_add", {Arg(*others.Raw()), 5, 123});
    EXPECT_EQ(AStar(grid, weights, 0, 1, false, ortho).Real(), cameFrom.Real());
    EXPECT_EQ(EntriesOf(others, 9), (Entries{{5, 123}}));
    EXPECT_EQ(EntriesOf(cameFrom, 9).count(2), 0u);

    // The selector true: the cost map is returned, the came-from map destroyed and forgotten.
    const Value returned = AStar(grid, weights, 0, 1, true, ortho);
    EXPECT_EQ(EntriesOf(returned, 9)[0], 0);
    EXPECT_FALSE(MapExists(cameFrom));
    EXPECT_EQ(Value(Global(var::CameFromMap)).Real(), -4);
    const Value more = NewMap();
    Call("ds_map_add", {Arg(*more.Raw()), 1, 1});
    const Value next = AStar(grid, weights, 0, 1, false, ortho);
    EXPECT_NE(next.Real(), more.Real());
    EXPECT_EQ(EntriesOf(more, 9), (Entries{{1, 1}}));
    EXPECT_EQ(EntriesOf(others, 9), (Entries{{5, 123}}));

    // The Dijkstra search leaves the globals alone and hands over a map of its own.
    const Value globals[] = {Value(Global(var::CameFromMap)), Value(Global(var::CostSoFarMap))};
    const Value owned = Dijkstra(grid, weights, 0, 1, false, ortho);
    EXPECT_EQ(EntriesOf(owned, 9)[1], 0);
    EXPECT_EQ(Value(Global(var::CameFromMap)).Real(), globals[0].Real());
    EXPECT_EQ(Value(Global(var::CostSoFarMap)).Real(), globals[1].Real());
    EXPECT_TRUE(MapExists(next));
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderWeightedSearch, EachSearchWritesOnlyItsOwnWorkingVariablesOnTheUnit) {
    const Value grid = Grid(3, 3);
    const Value weights = Grid(3, 3, 1);
    const var::Slot working[] = {var::i, var::priority, var::new_cost};
    const struct {
        CompiledScript script;
        std::set<var::Slot> written;
    } cases[] = {{kzl_Script_path_finder_a_star_search_8d_weighted, {var::i, var::priority}},
                 {kzl_Script_path_finder_dijkstra_search_8d_weighted, {var::new_cost}}};
    for (const auto& c : cases) {
        for (var::Slot slot : working) Var(slot) = "mine";
        RunAs(unit, c.script, grid, weights, 0, 8, false, ortho);
        for (var::Slot slot : working) {
            EXPECT_EQ(Value(Var(slot)).Text() == nullptr, c.written.count(slot) == 1) << slot;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace path_finder_weighted_search_test
