// The first step of building a level: every per-level global goes back to its default, and the level takes the look
// of its biome (the prefix of its chunk rooms, its theme colour, its shadows, its number of weather events) and the
// population counts of the player's difficulty. The biome writers, the units writers and the species read these
// globals while the level is built; they keep their values until the next level's build.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetLevelBiom(biome, subBiome, blend): the biome code (1 green forest, 2 arctic, 4 farm, 8 cave, 16 volcano,
// 32 swamp, 64 desert), its variant and the level's blend colour. Answers 0. An unknown code writes an error-log
// line and leaves the green prefix, no weather and the theme table as they were.
TaggedValue& kzl_Script_SetLevelBiom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
