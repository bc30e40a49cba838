/*
 * Runs the maze script at small sizes and checks the grid's dimensions, its border, that rooms
 * stay open and connected, and how many random draws are made in which order. Maze copies each
 * result into rows of ints, so whole mazes can be compared with a Border or with another run. The
 * script and Draw take from one random sequence, so a test that predicts draws must reseed before
 * the script runs and again before replaying them by hand.
 */
#include "game/pathfinding/maze_generation.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/testing/game_code_fixture.h"

namespace maze_generation_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

using Cells = std::vector<std::vector<int>>;  // [row][column]

class MazeGeneration : public game_testing::GameCodeTest {
protected:
    // A new maze's cells, its grid destroyed.
    Cells Maze(double width, double height, double lengthFactor, double countFactor) {
        const Value grid = Run(kzl_Script_maze_generate, width, height, lengthFactor, countFactor);
        // Read back from the grid, as the script may round the requested size up.
        const int w = static_cast<int>(Call("ds_grid_width", {Arg(*grid.Raw())}).v.real);
        const int h = static_cast<int>(Call("ds_grid_height", {Arg(*grid.Raw())}).v.real);
        Cells cells(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w)));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                cells[y][x] = static_cast<int>(Call("ds_grid_get", {Arg(*grid.Raw()), x, y}).v.real);
            }
        }
        Call("ds_grid_destroy", {Arg(*grid.Raw())});
        return cells;
    }
    // The cells a maze of that size holds with nothing but its border.
    static Cells Border(int width, int height) {
        Cells cells(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width)));
        for (int y = 0; y < height; ++y) {
            // The bool becomes 1 or 0, matching wall and open. At width 1, x == 0 holds for every
            // cell, so the result is all wall.
            for (int x = 0; x < width; ++x) cells[y][x] = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        }
        return cells;
    }
    static void Seed(int seed) { Call("random_set_seed", {seed}); }
    static double Draw(double n) { return Call("irandom", {n}).v.real; }
    // How many rooms (cells of two odd coordinates) the room at (1, 1) reaches through open cells, four ways.
    static int RoomsReached(const Cells& cells) {
        const int h = static_cast<int>(cells.size());
        const int w = static_cast<int>(cells[0].size());
        std::vector<std::vector<bool>> seen(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w)));
        std::vector<std::pair<int, int>> open{{1, 1}};
        // Cells are marked when pushed, so none enters the stack twice and no room counts twice.
        // The start is taken as open without a check, and the maze needs at least two rows and
        // columns.
        seen[1][1] = true;
        int rooms = 0;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            // Passages between rooms have an even coordinate: they are walked through but not
            // counted.
            rooms += x % 2 == 1 && y % 2 == 1;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                // The bounds tests come first so that the lookups after them never index outside
                // the maze.
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny][nx] || cells[ny][nx] != 0) continue;
                seen[ny][nx] = true;
                open.emplace_back(nx, ny);
            }
        }
        return rooms;
    }
};

TEST_F(MazeGeneration, SizesAreOddAndNoWalksLeaveOnlyTheBorder) {
    Seed(7);
    EXPECT_EQ(Maze(10, 7, 1, 0), Border(11, 7));
    EXPECT_EQ(Maze(11, 7, 1, 0), Border(11, 7));
    EXPECT_EQ(Maze(4, 4, 2, 0), Border(5, 5));
    // Too narrow for an inside: all wall.
    EXPECT_EQ(Maze(1, 6, 1, 1), Border(1, 7));
    // Walks may add inner walls here, so only the size is predictable: 8 becomes 2 × 4 + 1 = 9.
    EXPECT_EQ(Maze(9, 8, 1, 1).size(), 9u);
    EXPECT_EQ(Maze(9, 8, 1, 1)[0].size(), 9u);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(MazeGeneration, RoomsStayOpenAndConnected) {
    // Fractional factors are covered too: 15 × 9 with count 1.7 gives 1.7 × 4 × 7 = 47.6, so 48
    // walks run.
    const struct {
        int width, height;
        double length, count;
    } cases[] = {{11, 7, 1, 1}, {21, 15, 1, 1}, {20, 20, 2, 3}, {15, 9, 0.5, 1.7}, {31, 5, 3, 2}};
    for (const auto& c : cases) {
        for (int seed : {1, 2, 3}) {
            Seed(seed);
            const Cells cells = Maze(c.width, c.height, c.length, c.count);
            const int h = static_cast<int>(cells.size());
            const int w = static_cast<int>(cells[0].size());
            int walls = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (x % 2 == 1 && y % 2 == 1) {
                        EXPECT_EQ(cells[y][x], 0) << x << "," << y;
                    }
                    walls += cells[y][x];
                }
            }
            EXPECT_EQ(RoomsReached(cells), (w / 2) * (h / 2)) << c.width << "x" << c.height << " seed " << seed;
            // The border alone has 2 × (w + h) - 4 cells, 32 for 11 × 7; more means some inner
            // wall grew.
            EXPECT_GT(walls, 2 * (w + h) - 4) << c.width << "x" << c.height << " seed " << seed;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

// Each walk draws its post's x and then its y; a walk of no steps walls that post and nothing more.
TEST_F(MazeGeneration, AWalkOfNoStepsWallsItsStartPostDrawnXFirst) {
    Seed(42);
    const Cells cells = Maze(11, 7, 0, 1);
    Seed(42);
    Cells expected = Border(11, 7);
    // 11 × 7 with count factor 1 gives 3 × 5 = 15 walks. Posts drawn twice or on the border change
    // nothing.
    for (int walk = 0; walk < 15; ++walk) {
        const int x = 2 * static_cast<int>(Draw(5));
        const int y = 2 * static_cast<int>(Draw(3));
        expected[y][x] = 1;
    }
    EXPECT_EQ(cells, expected);
}

// 3 × 5 walks, each of two draws for its post and one per step (0.2 × 5 × 18 = 18 steps).
TEST_F(MazeGeneration, TheSameSeedGivesTheSameMazeWithOneDrawPerStep) {
    Seed(5);
    const Cells first = Maze(11, 7, 0.2, 1);
    // The next draw shows how far the sequence has advanced.
    const double after = Draw(1000000);
    Seed(5);
    EXPECT_EQ(Maze(11, 7, 0.2, 1), first);
    Seed(5);
    // A step draws even when its post is already walled and the walk stays put, so the total is
    // fixed at 300.
    for (int draw = 0; draw < 15 * (2 + 18); ++draw) Draw(1);
    EXPECT_EQ(Draw(1000000), after);
    EXPECT_NE(first, Border(11, 7));
}

}  // namespace maze_generation_test
