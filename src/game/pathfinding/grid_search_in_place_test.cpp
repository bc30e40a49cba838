#include "game/pathfinding/grid_search_in_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"
#include "shell/builtins_registration.h"
#include "world/object.h"

namespace grid_search_in_place_test {

using core_testing::Arg;
using core_testing::Call;
using game_testing::Grid;
using kzl::Value;
using path_search::GridSearch;

constexpr double kNoDirections = -4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Everything a search leaves behind that game code can see.
struct Traces {
    std::vector<std::pair<double, double>> entries;  // the answered map, in its iteration order
    std::string index;                               // the unit's i and priority, as text
    std::string priority;
    bool answeredIsGlobal = false;
    std::vector<std::string> logged;
    size_t errors = 0;

    bool operator==(const Traces&) const = default;
};

// The search that the eight-direction weighted A* script makes, run over the grids in place (cells by width) or by
// the scripts' cell arithmetic (cells by the grid's cell scripts), which works out the same cells and declines the
// in-place run.
class GridSearchInPlace : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        const int32_t object = world.AddObject();
        Object_Find(object)->SetName("ObjBear");
        unit = world.Create(object);
        Global(var::Diagn) = 1;
        Global(var::MsgLog) = 0;  // the debug lines too
    }

    // The search the script makes of these grids and cells.
    static GridSearch Shaped(GridSearch search, bool cellsByWidth) {
        search.order = path_search::SearchOrder::AStar;
        search.directions = path_search::SearchDirections::Eight;
        search.stepDirection = path_search::StepDirection::UnlessNone;
        search.inGlobalMaps = true;
        search.cellsByWidth = cellsByWidth;
        return search;
    }

    bool RunsInPlace(const GridSearch& search) {
        kzl::Scope s(unit, unit, "test");
        path_search::InPlaceOutcome outcome;
        return path_search::SearchInPlace(s, Shaped(search, true), outcome);
    }

    Traces Search(const GridSearch& shape, bool inPlace) {
        const GridSearch search = Shaped(shape, inPlace);
        Global(var::CameFromMap) = -4;
        Global(var::CostSoFarMap) = -4;
        Global(var::BlockGrid) = search.grid;
        kzl::Slot(unit, var::i) = "untouched";
        kzl::Slot(unit, var::priority) = "untouched";
        Lines().clear();
        const size_t errorsBefore = errors.All().size();

        kzl::Scope s(unit, unit, "test");
        const Value answered = path_search::SearchGrid(s, search);

        Traces traces;
        Arg map(*answered.Raw());
        for (core_testing::Result key = Call("ds_map_find_first", {map}); key.v.kind != VALUE_UNDEFINED;
             key = Call("ds_map_find_next", {map, Arg(key.v)})) {
            traces.entries.emplace_back(key.v.real, Call("ds_map_find_value", {map, Arg(key.v)}).v.real);
        }
        traces.index = SlotText(var::i);
        traces.priority = SlotText(var::priority);
        const bool costs = static_cast<bool>(search.returnCosts);
        traces.answeredIsGlobal = Value(Global(costs ? var::CostSoFarMap : var::CameFromMap)) == answered;
        traces.logged = Logged();
        traces.errors = errors.All().size() - errorsBefore;
        return traces;
    }

    // The unit's variable as text, a number with all its digits.
    std::string SlotText(var::Slot slot) {
        const Value value(kzl::Slot(unit, slot));
        if (value.Text() != nullptr) return value.Text();
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value.Real());
        return text;
    }

    // Both ways; the in-place one must leave what the scripts' arithmetic leaves.
    void ExpectSameBothWays(const GridSearch& search, const std::string& what) {
        const Traces scripts = Search(search, false);
        const Traces inPlace = Search(search, true);
        EXPECT_EQ(inPlace.entries, scripts.entries) << what;
        EXPECT_EQ(inPlace.index, scripts.index) << what;
        EXPECT_EQ(inPlace.priority, scripts.priority) << what;
        EXPECT_EQ(inPlace.answeredIsGlobal, scripts.answeredIsGlobal) << what;
        EXPECT_EQ(inPlace.logged, scripts.logged) << what;
        EXPECT_EQ(inPlace.errors, scripts.errors) << what;
        EXPECT_FALSE(scripts.entries.empty()) << what;
        EXPECT_TRUE(RunsInPlace(search)) << what;
    }

    // A width × height board with about one cell in wallShare a wall, and weights drawn from the given values.
    static std::pair<Value, Value> RandomBoard(int width, int height, double wallShare,
                                               const std::vector<double>& weights, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> share(0, 1);
        std::vector<std::vector<double>> walls;
        std::vector<std::vector<double>> weighted;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double cellX = x;
                const double cellY = y;
                if (share(random) < wallShare) walls.push_back({cellX, cellY, 1});
                weighted.push_back({cellX, cellY, weights[random() % weights.size()]});
            }
        }
        return {Grid(width, height, 0, walls), Grid(width, height, 0, weighted)};
    }

    Value Directions(std::vector<double> steps) {
        return RunAs(unit, kzl_Script_path_finder_directional_weight_grid_declare, steps[0], steps[1], steps[2],
                     steps[3], steps[4], steps[5], steps[6], steps[7]);
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

// Boards with walls, uneven weights (some a hair apart, within the comparison epsilons, so that ties are decided by the
// frontier's own order) and every kind of directional weighting, from corners and from the middle, with budgets that
// run out and that do not, answering either map.
TEST_F(GridSearchInPlace, LeavesWhatTheScriptsArithmeticLeaves) {
    const Value ortho = Directions({4, 1, 4, 1, 1, 4, 1, 4});
    const Value uneven = Directions({2.5, 1, 3, 1.000000001, 1, 3.5, 1, 2});
    const struct {
        int width, height;
        double wallShare;
        std::vector<double> weights;
        int start, goal;
        double budget;
        Value directions;
        bool returnCosts;
    } cases[] = {
        {40, 12, 0, {4096}, 0, 40 * 12 - 1, 6000, ortho, false},
        {40, 12, 0, {4096}, 0, 40 * 12 - 1, 6000, ortho, true},
        {25, 20, 0.25, {1, 2, 3, 5}, 0, 25 * 20 - 1, 2500, uneven, false},
        {25, 20, 0.25, {1, 1.000000001, 1.00000002, 2}, 260, 3, 6000, uneven, true},
        {30, 9, 0.3, {0.5, 7, 100}, 135, 0, 0, Value(kNoDirections), false},
        {12, 12, 0.4, {1, 2}, 77, 77, 6000, ortho, false},
        {16, 16, 0.1, {3, -1, 2}, 0, 255, 2500, ortho, true},
        // Infinite and NaN costs and priorities: two infinities tie, NaN is never better nor before.
        {20, 10, 0.2, {1, kInfinity, 3}, 0, 199, 2500, uneven, false},
        {20, 10, 0.2, {2, std::nan(""), 1}, 0, 199, 2500, ortho, false},
        {18, 10, 0.1, {-kInfinity, 2, kInfinity}, 5, 170, 2500, ortho, false},
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        const auto [board, weights] = RandomBoard(c.width, c.height, c.wallShare, c.weights, seed++);
        GridSearch search;
        search.grid = board;
        search.weights = weights;
        search.start = c.start;
        search.goal = c.goal;
        search.budget = c.budget;
        search.directionalWeights = c.directions;
        search.returnCosts = c.returnCosts;
        ExpectSameBothWays(search, std::to_string(c.width) + "x" + std::to_string(c.height) + " from " +
                                       std::to_string(c.start) + " to " + std::to_string(c.goal));
    }
}

// The weights are read by the cell id over their own grid's width; a walled goal empties the frontier; a wall is any
// value within the epsilon of 1.
TEST_F(GridSearchInPlace, ReadsWeightsAndWallsAsTheScriptsDo) {
    const Value ortho = Directions({4, 1, 4, 1, 1, 4, 1, 4});
    GridSearch search;
    search.grid = Grid(10, 6, 0, {{3, 0, 1.000001}, {3, 1, 1.001}, {3, 2, 1}, {9, 5, 1}});
    search.weights = Grid(15, 4, 1, {{4, 0, 9}, {0, 2, 20}});
    search.start = 0;
    search.goal = 59;
    search.budget = 6000;
    search.directionalWeights = ortho;
    ExpectSameBothWays(search, "weights of another width, walled goal");
    search.weights = Grid(10, 8, 2, {{4, 0, 9}, {0, 2, 20}, {5, 7, 30}});
    ExpectSameBothWays(search, "weights as wide as the board and taller");
}

// Values the in-place run cannot match are left to the scripts' run, which answers as it always has.
TEST_F(GridSearchInPlace, DeclinesWhatItCannotMatch) {
    const Value ortho = Directions({4, 1, 4, 1, 1, 4, 1, 4});
    const Value board = Grid(6, 6);
    const struct {
        Value weights;
        Value start;
        Value directions;
        const char* what;
    } cases[] = {
        {Grid(6, 6, 1, {{2, 2, 0}}), Value(1.5), ortho, "a start between cells"},
        {Grid(3, 3, 1), Value(0), ortho, "weights smaller than the board"},
        {Grid(6, 4, 1), Value(0), ortho, "weights as wide as the board but shorter"},
        {Grid(6, 6, 1), Value(0), Value(-1), "no directional grid"},
    };
    for (const auto& c : cases) {
        GridSearch search;
        search.grid = board;
        search.weights = c.weights;
        search.start = c.start;
        search.goal = 35;
        search.budget = 2500;
        search.directionalWeights = c.directions;
        kzl::Scope s(unit, unit, "test");
        path_search::InPlaceOutcome outcome;
        EXPECT_FALSE(path_search::SearchInPlace(s, Shaped(search, true), outcome)) << c.what;
        EXPECT_TRUE(outcome.cells.empty()) << c.what;
    }
    // A cell that holds text is found only on the way.
    GridSearch search;
    search.grid = Grid(6, 6, 0, {{1, 1, 0}});
    search.weights = Grid(6, 6, 1);
    Call("ds_grid_set", {Arg(*search.weights.Raw()), 4, 4, "heavy"});
    search.start = 0;
    search.goal = 35;
    search.budget = 2500;
    search.directionalWeights = ortho;
    EXPECT_FALSE(RunsInPlace(search));
    // The scripts' run still answers.
    EXPECT_FALSE(Search(search, true).entries.empty());
}

}  // namespace grid_search_in_place_test
