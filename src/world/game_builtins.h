// The game group of built-ins (room changes, ending and restarting the game) and the room and game commands they
// call. A command only sets the pending room code; the frame loop acts on it when the frame ends.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

struct TaggedValue;

std::span<const BuiltinSpec> GameBuiltins();

// room_goto: the pending room code becomes room. A room that does not exist is a fatal error and ends the game
// (code -400).
void Command_RoomGoto(int32_t room);
// game_restart: code -200.
void Command_GameRestart();
// game_end: runs the game-end code records of the data file once, then code -100.
void Command_GameEnd();
// game_end as compiled code calls it directly: with an argument, the first pointed-to value is the exit code.
void Game_End(int argc, TaggedValue** args);
