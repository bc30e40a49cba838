// For headless runs of the movement scripts: a room of 1024 x 640 under view 0 of 1024 x 600, and a free board
// of the path-finding grid (the game's BlockGrid) with a WeightGrid of weight 1 over it, both step-weight grids
// (every step 1, and diagonal steps 4) and no search maps held from before, as the board's set-up leaves them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "shell/testing/test_game.h"

namespace game_testing {

// The room "room0" with instances of the objects, ids from firstId on.
inline datafile::RoomInfo FreeBoardRoom(const std::vector<int32_t>& objects, int32_t firstId) {
    datafile::RoomInfo room = TestRoom("room0", objects, firstId);
    room.width = 1024;
    room.height = 640;
    room.viewsEnabled = true;
    datafile::RoomViewInfo view;
    view.visible = true;
    view.width = view.portWidth = 1024;
    view.height = view.portHeight = 600;
    room.views = {view};
    return room;
}

inline void DeclareFreeBoard(kzl::Scope& s, int width, int height) {
    s.Global(var::BlockGrid) = kzl::CallScript(s, kzl_Script_path_finder_grid_declare, width, height);
    s.Global(var::WeightGrid) = kzl::CallScript(s, kzl_Script_path_finder_grid_declare, width, height);
    fn::ds_grid_set_region(s, s.Global(var::WeightGrid), 0, 0, width - 1, height - 1, 1);
    s.Global(var::MoveWeightDiag) =
        kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, 1, 1, 1, 1, 1, 1, 1, 1);
    s.Global(var::MoveWeightOrtho) =
        kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, 4, 1, 4, 1, 1, 4, 1, 4);
    s.Global(var::CameFromMap) = -4;
    s.Global(var::CostSoFarMap) = -4;
}

}  // namespace game_testing
