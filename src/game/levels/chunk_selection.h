// Choosing a level's chunk rooms: each section's spec settles its chunk type, and each type's rooms are found by
// name ("<prefix><type>_<NN>"), shuffled, and the first one the level does not use yet is taken. The choices go to
// LevelChunkNameArr, one entry per section (-1 for the section whose type has no room).
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// CreateChunkArray(t0, ..., tn-1): a spec per section, section 0 first. A whole spec is the type; one with a
// fraction "lo.hi" draws a type from lo to hi when hi is above lo. Answers 1 when every section processed got a
// room (also when the specs outnumber the sections), 0 when a type had none.
TaggedValue& kzl_Script_CreateChunkArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// GetRandomRoomChunkName(prefix, type, section): a room of the type, or -4 when none exists (or an argument is
// missing). The section does not change the choice.
TaggedValue& kzl_Script_GetRandomRoomChunkName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
