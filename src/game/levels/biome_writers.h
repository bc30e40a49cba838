// The biome writers: one script per biome that sets a level up around the units writer. The level build calls the
// writer of the level's biome with phase 1 before the units are placed: the biome's vital rates, the room and the
// stage, the parallax backgrounds, the timed weather and the captured chunk rooms copied onto the stage. After the
// units it calls the same writer with phase 3, which gives the shared scenery and a few species the biome's look.
// Any other phase does nothing. Each answers 0; self is the game board, which the weather events are scheduled on.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// Green forest (biome 1).
TaggedValue& kzl_Script_Lev_ForestGreen_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
// Arctic (biome 2); its phase 3 leaves the level as it is.
TaggedValue& kzl_Script_Lev_ForestArctic_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// Farm (biome 4): a taller stage; sub-biome 6 is the snowy farm.
TaggedValue& kzl_Script_Lev_ForestFarm_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// Cave (biome 8).
TaggedValue& kzl_Script_Lev_Cave_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// Volcano (biome 16).
TaggedValue& kzl_Script_Lev_Volcano_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// Swamp (biome 32): no weather events.
TaggedValue& kzl_Script_Lev_Swamp_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// Desert (biome 64).
TaggedValue& kzl_Script_Lev_Desert_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
