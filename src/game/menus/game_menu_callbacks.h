// Closing the menus opened over a running level: the pause menu (whose buttons also serve the lost, next-level and
// won screens) and the food-web screen. Each undoes what its HUD button did when it opened the menu (the saved game
// state, the parked camera, the other button) before the menu's widgets and controller go, and leaves 0 in its
// result.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomGameMenuButtonCallback(id): resumes the game and its audio, then "ButtonAbandonGame" goes to the main menu
// and "ButtonRestartGame" to the loading room, both after cleaning up the level; any other id only closes the menu.
TaggedValue& kzl_Script_RoomGameMenuButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
// RoomFoodWebButtonCallback(id): closes the food-web screen, whatever the id; audio stays as it is.
TaggedValue& kzl_Script_RoomFoodWebButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
