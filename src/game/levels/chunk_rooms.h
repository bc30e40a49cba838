// The creation code of the rooms a level is read from: every chunk room hands itself to the chunk capture, the
// loading room starts a level's reading, and the game and next-level rooms do nothing. The 211 chunk rooms share one
// body, each bound under its own record name ("kzl_Room_<room>_Create").
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/code_link.h"

// The names of the chunk rooms: the regular stock ("<prefix><type>_<NN>", numbered from 00 without gaps) and the
// six rooms outside the naming rule, which only the debug room setting reaches.
std::vector<std::string> ChunkRoom_Names();

// Every chunk room's creation code: RoomChunkRead(), once.
void kzl_Room_ChunkRoom_Create(CInstance* self, CInstance* other);
// RoomLoad: a level's reading starts (LevelChunkCount 0).
void kzl_Room_RoomLoad_Create(CInstance* self, CInstance* other);
void kzl_Room_RoomGame_Create(CInstance* self, CInstance* other);
void kzl_Room_RoomNextLevel_Create(CInstance* self, CInstance* other);

// The link's rows of the chunk rooms' creation-code records, one per room.
std::span<const CompiledFunction> ChunkRoom_Rows();
