// Stand-ins for the level scripts that other areas already call (the level content placers, the biome writers), each
// under the script's own name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelPowerups(section, tries, mode): the section's power-ups. Places none.
TaggedValue& kzl_Script_AddLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// AddLevelExitPort(section): the level's exit. Places none.
TaggedValue& kzl_Script_AddLevelExitPort(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// AddLevelEggs(section, eggs, specialEggs): a section's eggs. Places none.
TaggedValue& kzl_Script_AddLevelEggs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// AddLevelNests(section, mode): a section's nests; the units its last placement put down. Answers 0.
TaggedValue& kzl_Script_AddLevelNests(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// AddLevelPack(object, spec, count, section, mode): a pack of one kind. Places none.
TaggedValue& kzl_Script_AddLevelPack(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// AddLevelPlants(object, spec, count, section, mode): plants of one kind. Places none.
TaggedValue& kzl_Script_AddLevelPlants(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// AddLevelPonds(section, count, mode): the section's pond and its dwellers. Answers 0.
TaggedValue& kzl_Script_AddLevelPonds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// AddLevelButterflies(count, section, mode): a swarm of butterflies. Places none.
TaggedValue& kzl_Script_AddLevelButterflies(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);

// AddLevelFlyingBirds(count, section, mode): flying birds. Places none.
TaggedValue& kzl_Script_AddLevelFlyingBirds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);

// The biome writers Lev_<biome>_Tiles(pass): pass 1 prepares the room and the stage and copies the chunks onto the
// board, pass 3 finishes the biome's look. Each does nothing.
TaggedValue& kzl_Script_Lev_ForestGreen_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_Lev_ForestArctic_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_Lev_ForestFarm_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_Lev_Cave_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_Lev_Volcano_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_Lev_Swamp_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_Lev_Desert_Tiles(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
