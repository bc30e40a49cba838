// The eight-direction weighted A* (the board's cells by width, the directional weight grid or none) run over the
// grids' cells in place, with the frontier and the maps in plain arrays: the same expansions in the same order as the
// scripts' own run through the data-structure built-ins, which the players' animals wait for on the largest boards.
// It leaves everything untouched and declines whenever a value or a handle is not what that run can be matched on
// (a cell that is no real, a missing grid, a start off the board...); the scripts' own run then does the search.
#pragma once

#include <cstdint>
#include <vector>

#include "game/pathfinding/grid_search.h"

namespace path_search {

// What the run found, for the caller to write where the scripts' own run writes it.
struct InPlaceOutcome {
    // Every cell the run reached, in the order it was first set in the maps (the start first), with its final
    // predecessor and cost.
    std::vector<double> cells;
    std::vector<double> cameFrom;
    std::vector<double> costs;
    int32_t examined = 0;
    bool reachedGoal = false;
    // The last neighbour count kept in the calling instance's i, and the last priority kept in its priority; not
    // written when no expansion or no better route happened.
    bool keptIndex = false;
    int32_t index = 0;
    bool keptPriority = false;
    double priority = 0;
    // How many times the cell arithmetic met the cell id 0, which the remainder script warns about in the debug log.
    int32_t zeroNumeratorWarnings = 0;
};

// Runs the search when it has the shape and the values described above; false, with nothing written, otherwise.
bool SearchInPlace(kzl::Scope& s, const GridSearch& search, InPlaceOutcome& out);

}  // namespace path_search
