// The rooms the game code names, by their index in the game data.
#pragma once

namespace room_index {

constexpr int RoomGame = 215;       // the level is played here
constexpr int RoomLost = 219;       // level lost
constexpr int RoomWon = 220;        // all levels complete
constexpr int RoomMainMenu = 221;   // main menu
constexpr int RoomNextLevel = 222;  // level complete
constexpr int RoomTitle = 225;      // title screen

}  // namespace room_index
