/*
 * Ties three chunk tags to their resource loaders; the OBJT entry keeps a reference to data, which
 * must therefore outlive that entry.
 */
#include "world/object_chunks.h"

#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "world/object.h"
#include "world/script.h"
#include "world/timeline.h"

void ObjectChunks_Register(const GameData& data) {
    GameData_SetChunkLoader("OBJT", [&data](ChunkReader& chunk) { Object_Load(chunk, data.header.formatVersion); });
    GameData_SetChunkLoader("SCPT", [](ChunkReader& chunk) { Script_Load(chunk); });
    GameData_SetChunkLoader("TMLN", [](ChunkReader& chunk) { TimeLine_Load(chunk); });
}
