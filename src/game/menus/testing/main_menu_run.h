// For tests of the main menu in the game run headless: a stored current player (written to the configuration file
// as the players screen would) entering the main menu room.
#pragma once

#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/screen_room_run.h"
#include "game_asset_indices.h"

namespace game_testing {

class MainMenuRunTest : public ScreenRoomRunTest {
protected:
    // The player becomes the stored current player (the first run over) and the main menu room is entered.
    void EnterMainMenu(const char* player) {
        BecomePlayer(player);
        EnterRoom(rooms::RoomMainMenu, objects::ObjRoomMainMenu);
    }
};

}  // namespace game_testing
