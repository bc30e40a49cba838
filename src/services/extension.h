// Extension functions: functions of extension libraries and functions backed by game code, which scripts call by
// name like built-ins. This game's data file has no extension packages, so the table stays empty and no extension
// function or constant exists.
#pragma once

#include <cstdint>

class ChunkReader;
struct TaggedValue;

// The loader of the EXTN chunk: a count of extension packages and the offsets of their records. This runner loads
// no package, so the table stays empty; a count whose offsets do not fit the chunk reports it damaged (false).
bool Extension_Load(ChunkReader& chunk);
// Makes Extension_Load the loader of the EXTN chunk.
void Extension_InstallChunkLoader();

// Index of the extension function of that name, or -1.
int32_t Extension_FindFunction(const char* name);
// Calls extension function id with the argument values; false when no such function exists (result unchanged).
bool Extension_Call(int32_t id, int32_t argc, TaggedValue* args, TaggedValue* result);

// The first step of preparing the game: builds the extension table from the data file's packages (none here).
// False would stop the game with "Failed to prepare extension packages.".
bool Extension_Prepare();
