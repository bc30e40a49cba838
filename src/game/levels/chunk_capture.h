// Capturing the chunk rooms a level is read from: while a level loads, each chunk room's creation code turns the
// room's board objects and tiles into records (chunk_records.h) appended to CfgObjArr and CfgTileArr, their x moved
// right by (LevelChunkCount - 1) room widths, which lays the rooms side by side, one per section.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomChunkNameReset(): no level loading: LevelChunkCount 999999999 and a new chunk list of 16 slots, each
// 999999999.
TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);

// RoomChunkRead(): the current chunk room's objects, then its tiles.
TaggedValue& kzl_Script_RoomChunkRead(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// RoomChunkReadObjs(): a record for each active instance whose object is a board object, in the order of the
// iteration over all instances; other instances are passed over with a debug line. The instances captured are then
// destroyed, with their Destroy events, so that what their Create made is freed before the room is left.
TaggedValue& kzl_Script_RoomChunkReadObjs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// RoomChunkReadTiles(): one slot for each tile of the room's layers. A tile whose image does not exist leaves its
// slot an empty map, with an error line.
TaggedValue& kzl_Script_RoomChunkReadTiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
