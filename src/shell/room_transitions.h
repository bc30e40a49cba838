// Entering and leaving rooms: the game start in the first room, the room switch, and the exact order of the
// create, game-start, room-creation-code and room-start events on entering a room.
#pragma once

#include <cstdint>

class CRoom;

// Starts (or restarts) the game in the first room of the room order; without one (an empty order, or a first room
// that does not exist) it ends the game with exit code 1 and says why.
void Run_GameStart();
// Leaves the current room and enters another; an index without a room ends the game with an error text.
void Run_RoomSwitch(int32_t index);
// Leaves the current room: room end events, and with gameEnding clean-up of persistent instances and game end.
// Persistent instances are carried out; a persistent room keeps its running copy.
void Run_RoomEnd(bool gameEnding);
// Enters a room from its resource, or from its kept copy when it is persistent and was visited.
void Run_RoomStart(int32_t index, bool firstRoom);
// Deletes the carried instances (shut-down and game start).
void Run_FreeCarriedInstances();
// Destroys every running room copy with its instances; no current room afterwards.
void Run_FreeRunningRooms();
