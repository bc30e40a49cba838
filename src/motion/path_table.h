// The path table: every path by index, the data file's PATH paths first, each with its name. An empty slot (a
// deleted path, or one the file left out) holds no path; indices are never reused by path_add, though path_assign
// makes a path in an empty slot. A path leaves the table at once and is retired (core/resource_hold.h): a built-in
// that holds it keeps it until the outermost call returns.
#pragma once

#include <cstdint>

class ChunkReader;
class CPath;

// Reads the PATH chunk into the table: a count and one record offset per slot (0 leaves the slot empty); each record
// is {name, kind, closed, precision, point count, points of x, y, speed}. False, with the chunk reported damaged,
// when a record or its points do not lie inside the file.
bool Path_LoadChunk(ChunkReader& chunk);
// Sets the PATH loader of the game data reader.
void Path_InstallChunkLoader();

// The path, or null for an index out of range or an empty slot.
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
// Slots, empty ones included.
int32_t Path_Count();
// Slots that hold a path.
int32_t Path_CountUsed();
// The name, or "<undefined>" for an invalid index or an empty slot.
const char* Path_GetName(int32_t index);
// The index of the first path of exactly that name, -1 when none.
int32_t Path_Find(const char* name);
// A new empty path named "__newpath" and its index; answers the index.
int32_t Path_Add();
// A copy of the path under a new "__newpath" name; answers its index, or -1 when the source does not exist.
int32_t Path_Duplicate(int32_t source);
// Copies the source into the destination slot, making the destination path when the slot is empty. False when the
// source does not exist, the destination is out of range, or both are the same (reported as an error).
bool Path_Assign(int32_t destination, int32_t source);
// Empties the slot and retires the path; the slot stays.
void Path_Delete(int32_t index);
// Retires every path and empties the table.
void Path_FreeAll();
