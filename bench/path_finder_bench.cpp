// The game's path finder on the largest board a level builds, against a plain A* over the same board in C++.
//
// The board is what the level set-up makes for 16 sections of a 1024-pixel view: 512 columns of 32-pixel cells by 16
// rows, no walls, every cell weighing 4096, the orthogonal directional weights. One search goes from the top-left
// cell to the bottom-right one, as the player's animal searches (`_UnitType` 1: it gives up past 6000 neighbour
// examinations, which this search reaches, so both ways stop at the same expansion).
//   game:  path_finder_a_star_search_8d_weighted through the built-in data structures, as game code runs it
//   plain: the same rules (the eight neighbours, cost = cost so far + directional weight + cell weight, Manhattan
//          distance in cells, the same budget) over arrays and std::priority_queue
// Counters: nanoseconds per search each way, ratio_vs_plain, and the cells each way reached (they agree when both
// searched the same cells).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/game_code.h"
#include "core/runner_globals.h"
#include "core/variable_names.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/pathfinding/path_finder_weighted_search.h"
#include "game/testing/game_code_link.h"
#include "graphics/gpu_builtins.h"
#include "shell/builtins_registration.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
using kzl::Value;

constexpr int kColumns = (16 * 1024 - 32) / 32 + 1;  // the stage's width in cells, + 1
constexpr int kRows = (160 + 352) / 32;
constexpr double kCellWeight = 4096;
constexpr int kBudget = 6000;
// The orthogonal directional weights, indexed [dx + 1][dy + 1] as the game's 3 × 3 grid is.
constexpr double kDirectionalWeight[3][3] = {{4, 1, 4}, {1, 0, 1}, {4, 1, 4}};
// The neighbours in the game's order: 45 degrees apart from east, counter-clockwise on the screen.
constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The runtime as a game load leaves it for the search: the built-ins it calls, the game's variables resolved, the
// global object with the game's slots.
void PrepareRuntime() {
    static const std::string failure = [] {
        Camera_Register();
        Builtins_RegisterAll();
        Function_AddGroup(GpuStateBuiltins());
        return game_testing::LinkGameCode();
    }();
    if (!failure.empty()) {
        std::fprintf(stderr, "The game's link does not resolve: %s\n", failure.c_str());
        std::exit(1);
    }
}

struct PlainEntry {
    double priority;
    int order;  // ties go to the entry added first
    int cell;
    bool operator>(const PlainEntry& other) const {
        return priority != other.priority ? priority > other.priority : order > other.order;
    }
};

// The plain A*; the number of cells it reached.
int PlainSearch(const std::vector<double>& walls, const std::vector<double>& weights, int start, int goal) {
    std::vector<double> cost(walls.size(), 0);
    std::vector<int> cameFrom(walls.size(), -1);
    std::priority_queue<PlainEntry, std::vector<PlainEntry>, std::greater<>> frontier;
    int order = 0;
    int reached = 1;
    int examined = 0;
    const int goalX = goal % kColumns;
    const int goalY = goal / kColumns;
    frontier.push({0, order++, start});
    cameFrom[start] = start;
    while (!frontier.empty()) {
        const int current = frontier.top().cell;
        frontier.pop();
        if (current == goal) break;
        const int x = current % kColumns;
        const int y = current / kColumns;
        for (int i = 0; i < 8; ++i) {
            const int nx = x + kStepX[i];
            const int ny = y + kStepY[i];
            if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows) continue;
            const int next = nx + ny * kColumns;
            if (walls[next] == 1) continue;
            ++examined;
            const double newCost = cost[current] + kDirectionalWeight[kStepX[i] + 1][kStepY[i] + 1] + weights[next];
            if (cameFrom[next] >= 0 && !(newCost < cost[next])) continue;
            if (cameFrom[next] < 0) ++reached;
            cost[next] = newCost;
            cameFrom[next] = current;
            frontier.push({newCost + std::abs(nx - goalX) + std::abs(ny - goalY), order++, next});
        }
        if (examined > kBudget) break;
    }
    return reached;
}

void BM_CornerToCorner(benchmark::State& state) {
    PrepareRuntime();
    kzl::Scope s(reinterpret_cast<CInstance*>(GlobalObject), reinterpret_cast<CInstance*>(GlobalObject),
                 "path_finder_bench");
    s.Global(var::_UnitType) = 1;
    s.Global(var::Diagn) = 0;
    s.Global(var::CameFromMap) = -4;
    s.Global(var::CostSoFarMap) = -4;
    const Value board = fn::ds_grid_create(s, kColumns, kRows);  // a new grid holds 0 in every cell
    const Value weights = fn::ds_grid_create(s, kColumns, kRows);
    fn::ds_grid_set_region(s, weights, 0, 0, kColumns - 1, kRows - 1, kCellWeight);
    const Value ortho = kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4,
                                        1, 4);
    const std::vector<double> plainWalls(kColumns * kRows, 0);
    const std::vector<double> plainWeights(kColumns * kRows, kCellWeight);
    const int start = 0;
    const int goal = kColumns * kRows - 1;

    double gameNs = 0;
    double plainNs = 0;
    double gameReached = 0;
    double plainReached = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Value cameFrom =
            kzl::CallScript(s, kzl_Script_path_finder_a_star_search_8d_weighted, board, weights, start, goal, 0, ortho);
        const auto t1 = Clock::now();
        const int reached = PlainSearch(plainWalls, plainWeights, start, goal);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(reached);
        gameNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
        gameReached = fn::ds_map_size(s, cameFrom).Real();
        plainReached = reached;
    }
    bench::ReportRatio(state, 1, "game", gameNs, "plain", plainNs, "_ns_per_search");
    state.counters["game_cells_reached"] = gameReached;
    state.counters["plain_cells_reached"] = plainReached;
    fn::ds_grid_destroy(s, board);
    fn::ds_grid_destroy(s, weights);
    fn::ds_grid_destroy(s, ortho);
}
BENCHMARK(BM_CornerToCorner)->Name("a_star_corner_to_corner")->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
