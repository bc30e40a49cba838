// For the headless runs of the weighted search and the movement scripts: a board of the path-finding grid (the
// game's `BlockGrid`), a grid of weight 1 over it and the directional weights that make a diagonal step cost 4,
// with no search maps held from before, as the game's board set-up leaves them; a free board also names them in
// the game's globals, with the directional weights of every step 1.
#pragma once

#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"

namespace game_testing {

struct WeightedBoard {
    kzl::Value grid;
    kzl::Value weights;
    kzl::Value ortho;
};

inline WeightedBoard DeclareWeightedBoard(kzl::Scope& s, int width, int height) {
    WeightedBoard board;
    board.grid = kzl::CallScript(s, kzl_Script_path_finder_grid_declare, width, height);
    board.weights = fn::ds_grid_create(s, width, height);
    fn::ds_grid_set_region(s, board.weights, 0, 0, width - 1, height - 1, 1);
    board.ortho = kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
    s.Global(var::CameFromMap) = -4;
    s.Global(var::CostSoFarMap) = -4;
    s.Global(var::BlockGrid) = board.grid;
    return board;
}

// The spiral's core as the board's set-up leaves it in SpiralArr: the cell, then its ring clockwise from the east.
inline void SetSpiralCore(kzl::Slot spiral) {
    const std::pair<int, int> ring[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int row = 0; row < 9; ++row) {
        spiral.SetElement(row * ARRAY_INDEX_STRIDE, ring[row].first);
        spiral.SetElement(row * ARRAY_INDEX_STRIDE + 1, ring[row].second);
    }
}

inline void DeclareFreeBoard(kzl::Scope& s, int width, int height) {
    const WeightedBoard board = DeclareWeightedBoard(s, width, height);
    s.Global(var::WeightGrid) = board.weights;
    s.Global(var::MoveWeightOrtho) = board.ortho;
    s.Global(var::MoveWeightDiag) =
        kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, 1, 1, 1, 1, 1, 1, 1, 1);
}

}  // namespace game_testing
