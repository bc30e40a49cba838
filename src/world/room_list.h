// The room table (a room resource and a name per room id), the room order from the header, and the ROOM chunk
// loader. Slots are only ever added, so room ids stay stable.
#pragma once

#include <cstdint>
#include <vector>

class CRoom;
class ChunkReader;

void Room_Init();
// The ROOM chunk: a count, then a file offset per room id (0: an empty slot). False when the chunk is damaged.
bool Room_LoadChunk(ChunkReader& chunk);
// Has the game data reader hand the ROOM chunk to Room_LoadChunk.
void Room_InstallChunkLoader();
void Room_LoadOrder(const std::vector<uint32_t>& order);
void Room_SetLastInstanceID(int32_t id);
void Room_SetLastTileID(int32_t id);
bool Room_Prepare();

CRoom* Room_Get(int32_t id);
bool Room_Exists(int32_t id);
const char* Room_Name(int32_t id);
int32_t Room_Find(const char* name);
int32_t Room_Number();
int32_t Room_Count();
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Next(int32_t id);
int32_t Room_Previous(int32_t id);
int32_t Room_Add();
int32_t Room_Duplicate(int32_t source);
bool Room_Assign(int32_t target, int32_t source);
// Destroys every room resource and frees the order and the names; there is no current room afterwards.
void Room_FreeAll();
