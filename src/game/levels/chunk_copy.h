// Copying the captured chunk rooms onto the board: at the end of the biome writer's opening call, the tile records
// become tiles and the object records units of the current room, slot by slot in capture order. Records that name
// no resource, lie off the board or name no board object are passed over, most with a log line; the closing line
// counts the array's slots, passed-over ones included.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomChunkWriteTiles(): a tile for each tile record within the stage (x 0 to StageRight, y 0 to StageBottom). A
// depth of 0 or less is lowered by the tile's y and one more, so that of two such tiles at one depth the one further
// down is drawn in front.
TaggedValue& kzl_Script_RoomChunkWriteTiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);

// RoomChunkWriteObjs(): a unit for each object record whose y lies from StageTop to StageBottom (its x is not
// looked at). A record of the player's own species gives the species GetAlternativeUnit chooses instead. The unit
// takes the record's scales, tint (mixed with the level's) and opacity, and its shadow is scaled by the level's.
TaggedValue& kzl_Script_RoomChunkWriteObjs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
