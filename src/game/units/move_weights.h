// What the movement code writes on the board's two shared grids: the marks of the block grid (what covers a cell,
// as seen by the unit that built it) and the move weights of the weight grid (lower is more attractive). Both are
// measured in the board's cells (unit::kCell).
#pragma once

#include <cstdint>

namespace move_weights {

// Marks of BlockGrid.
constexpr int kBlockFree = 0;
constexpr int kBlockWall = 1;
constexpr int kBlockPredator = -7;
constexpr int kBlockPrey = -1;

// Weights of WeightGrid and of a unit's survival grid.
constexpr int64_t kPrey = 4;
constexpr int64_t kFree = 4096;
constexpr int64_t kPredator = int64_t{1} << 24;
constexpr int64_t kWall = int64_t{1} << 30;

}  // namespace move_weights
