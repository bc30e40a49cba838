#include "game/pathfinding/path_finder_demo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace path_finder_demo_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

using Calls = std::vector<std::string>;

class PathFinderDemo : public game_testing::GameCodeTest {
protected:
    // The drawing built-ins record rather than draw once the fixture has registered them.
    void SetUp() override {
        GameCodeTest::SetUp();
        m_recorder.emplace(
            std::initializer_list<const char*>{"draw_set_colour", "draw_rectangle", "draw_arrow", "draw_text"});
    }
    void TearDown() override {
        m_recorder.reset();
        GameCodeTest::TearDown();
    }
    game_testing::BuiltinRecorder& Drawn() { return *m_recorder; }

    // A width × height grid holding 0, with the cells given set to their values.
    static Value Grid(int width, int height, const std::vector<std::vector<double>>& cells = {}) {
        core_testing::Result grid = Call("ds_grid_create", {width, height});
        for (const std::vector<double>& cell : cells) Call("ds_grid_set", {Arg(grid.v), cell[0], cell[1], cell[2]});
        return Value(&grid.v);
    }
    static double Cell(const Value& grid, int x, int y) { return Call("ds_grid_get", {Arg(*grid.Raw()), x, y}).v.real; }
    // A map of the keys to the values.
    static Value Map(const std::vector<std::pair<double, double>>& entries) {
        core_testing::Result map = Call("ds_map_create");
        for (const auto& [key, value] : entries) Call("ds_map_add", {Arg(map.v), key, value});
        return Value(&map.v);
    }

private:
    std::optional<game_testing::BuiltinRecorder> m_recorder;
};

TEST_F(PathFinderDemo, CellsAreFilledInTheColourOfTheirValueAndOutlinedInTheCurrentOne) {
    const Value grid = Grid(3, 2, {{0, 0, 1}, {0, 1, -1}, {1, 0, 2}, {1, 1, 3}, {2, 0, 2.000001}, {2, 1, 2.1}});
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_grid_draw, grid, 10, 5, 7).Real(), 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_set_colour(32768)", "draw_rectangle(5, 7, 15, 17, 0)",
                                     "draw_set_colour(8421376)", "draw_rectangle(5, 17, 15, 27, 0)",
                                     "draw_set_colour(4235519)", "draw_rectangle(15, 7, 25, 17, 0)",
                                     "draw_set_colour(8388736)", "draw_rectangle(15, 17, 25, 27, 0)",
                                     "draw_set_colour(4235519)", "draw_rectangle(25, 7, 35, 17, 0)",
                                     "draw_set_colour(0)", "draw_rectangle(25, 17, 35, 27, 0)"}));
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_grid_draw_outline, grid, 10, 5, 7).Real(), 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_rectangle(5, 7, 15, 17, 1)", "draw_rectangle(5, 17, 15, 27, 1)",
                                     "draw_rectangle(15, 7, 25, 17, 1)", "draw_rectangle(15, 17, 25, 27, 1)",
                                     "draw_rectangle(25, 7, 35, 17, 1)", "draw_rectangle(25, 17, 35, 27, 1)"}));
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_grid_define_constrained, grid).Real(), 0);
    EXPECT_TRUE(Drawn().Take().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderDemo, CostsShowAboveNoughtAndUndefinedForCellsNotReached) {
    const Value grid = Grid(2, 2);
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_draw_costs, grid, Map({{0, 0}, {3, 2.5}}), 10, 0, 0).Real(), 0);
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_text(5, 15, \"undefined\")", "draw_text(15, 5, \"undefined\")",
                     "draw_text(15, 15, \"2.50\")"}));
    EXPECT_TRUE(errors.All().empty());
}

// A row of three cells: start S = 0, A = 1, goal G = 2; arrows run between cell centres 5, 15 and 25 across.
TEST_F(PathFinderDemo, ArrowsPointIntoEachReachedCellAndAlongTheRouteToTheGoal) {
    const Value grid = Grid(3, 1);
    const Value cameFrom = Map({{0, 0}, {1, 0}, {2, 1}});
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_grid_draw_paths, grid, cameFrom, 10, 0, 0).Real(), 0);
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_arrow(5, 5, 5, 5, 8)", "draw_arrow(5, 5, 15, 5, 8)", "draw_arrow(15, 5, 25, 5, 8)"}));
    // The walk lists G, A, S, S: the arrows A to G, S to A and S to S (of no length).
    EXPECT_EQ(Run(kzl_Script_demo_path_finder_grid_draw_true_path, grid, cameFrom, 10, 0, 0, 0, 2).Real(), 0);
    EXPECT_EQ(Drawn().Take(),
              (Calls{"draw_arrow(15, 5, 25, 5, 8)", "draw_arrow(5, 5, 15, 5, 8)", "draw_arrow(5, 5, 5, 5, 8)"}));
    // Goal = start: the start three times, two arrows of no length.
    Run(kzl_Script_demo_path_finder_grid_draw_true_path, grid, cameFrom, 10, 0, 0, 0, 0);
    EXPECT_EQ(Drawn().Take(), (Calls{"draw_arrow(5, 5, 5, 5, 8)", "draw_arrow(5, 5, 5, 5, 8)"}));
    // A goal the map does not hold, and a start the walk never meets, draw nothing.
    Run(kzl_Script_demo_path_finder_grid_draw_true_path, grid, Map({{0, 0}, {1, 0}}), 10, 0, 0, 0, 2);
    Run(kzl_Script_demo_path_finder_grid_draw_true_path, grid, cameFrom, 10, 0, 0, 2, 1);
    EXPECT_TRUE(Drawn().Take().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PathFinderDemo, TheSampleGridWallsItsBorderThenRandomCellsThenMarksInteriorCells) {
    const Value small = Grid(3, 3);
    Run(kzl_Script_demo_path_finder_grid_define, small);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Cell(small, x, y), x == 1 && y == 1 ? -1 : 1) << x << "," << y;
    }

    // The same draws made here: one per wall pick, then x before y for each mark.
    Call("random_set_seed", {11});
    const Value grid = Grid(6, 5);
    Run(kzl_Script_demo_path_finder_grid_define, grid);
    Call("random_set_seed", {11});
    std::vector<std::vector<double>> expected(5, std::vector<double>(6));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) expected[y][x] = x == 0 || y == 0 || x == 5 || y == 4;
    }
    for (int pick = 0; pick < 120; ++pick) {
        const int cell = static_cast<int>(Call("irandom", {29}).v.real);
        expected[cell / 6][cell % 6] = 1;
    }
    for (int mark = 0; mark < 10; ++mark) {
        const int x = static_cast<int>(Call("irandom_range", {1, 4}).v.real);
        const int y = static_cast<int>(Call("irandom_range", {1, 3}).v.real);
        expected[y][x] = -1;
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Cell(grid, x, y), expected[y][x]) << x << "," << y;
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace path_finder_demo_test
