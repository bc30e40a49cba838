// How the player steers its animal. Once per step the player's stepping code asks the keyboard and gamepad, then
// the pointer, and each answer is a request [x, y, state] in an array of the animal (state 0 none, 1 waiting, 2
// taken): one cell in eight directions, sliding along blocks, or a clicked cell with the nearest free cell of the
// spiral around a clicked block. With them the view of the board from the player's side: the drift of a moving
// unit towards the level exit, and the depth scale that draws units near the top of the room smaller.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"
#include "game_asset_indices.h"

namespace player_control {

// The sound of pushing against the stage's edge or clicking where no cell can be reached.
constexpr int kRefusalSound = sounds::snd_30_blocked_unreachable_clic;
// A click whose cell cannot be reached targets this x and y.
constexpr double kNoCell = 999999999;

// Request states, entry 2 of a request array.
constexpr int kNoRequest = 0;
constexpr int kNewRequest = 1;
constexpr int kTakenRequest = 2;

}  // namespace player_control

// GetPerspective(): 0.8 at the top of the room, rising linearly to 1 at y 128 and below.
TaggedValue& kzl_Script_GetPerspective(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// GetPlayerKbGamepad(): the directions into _PlayerKbArr and the digit keys into tokens; answers the state.
TaggedValue& kzl_Script_GetPlayerKbGamepad(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// GetPlayerMouse(): a click or tap into _PlayerMouseArr with its target markers; answers the state, 0 also when the
// game is not READY or the click lay far outside the stage.
TaggedValue& kzl_Script_GetPlayerMouse(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// GetPlayerDrift(): the unit's drift towards the exit, 0 none, 1 right, 2 left.
TaggedValue& kzl_Script_GetPlayerDrift(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
