// The first step of a unit along the board's weighted eight-direction search, shared by the path steps of the
// NPCs and of the player's animal: the way from the unit's cell to the goal cell over BlockGrid and WeightGrid,
// with the step weights the unit's diagonal setting picks, and the unit's velocity aimed at the way's next cell.
#pragma once

#include "core/game_code.h"

namespace searched_path_step {

// False when the search cannot reach the goal. Otherwise hspeed and vspeed (each -1, 0 or 1) point from the unit
// at the way's second cell; a way of one cell, or none, leaves them as they were.
bool AimAlongSearchedPath(kzl::Scope& s, const kzl::Value& cx, const kzl::Value& cy, const kzl::Value& gx,
                          const kzl::Value& gy);

}  // namespace searched_path_step
