// How a level comes to be, in three stages run in three places: the theme colours of the 50 levels at game start, the
// loading of a level's chunk rooms one per step in the loading room, and the board build in the game room.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// LevelSetup(type): type 0 fills LevelThemeColorArr; type 1 is one loading step (on the first of a level: the
// level's row of the level table sets the biome and chooses the chunk rooms; then the next chunk room, or the game
// room after the last section); type 2 builds the board in the game room. Any other type writes an error line and
// changes nothing. Answers 0.
TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
