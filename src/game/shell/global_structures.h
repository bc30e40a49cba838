// The start-up set-up of the game's whole-run state: the music table, the global lists, queue, maps and arrays
// (the search spiral, the avatar table and the unit catalogue among them), and the enumerations' one run-time
// effect, the start flag of the tagged text boxes.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainCreateSound(): the music of each screen and the game room's play-list.
TaggedValue& kzl_Script_MainCreateSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// MainCreateStructures(): the global structures, then the level colours, the avatar table and the unit catalogue
// filled. Expects LevelBiom to hold the start biome.
TaggedValue& kzl_Script_MainCreateStructures(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// MainCreateEnums(): CBT_Init = 0, so the next tagged text box makes the boxes' shared tables.
TaggedValue& kzl_Script_MainCreateEnums(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
