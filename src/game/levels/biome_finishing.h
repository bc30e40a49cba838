// The biome writers' finishing pass, run once the chunk rooms' scenery and the units writer's units are on the
// stage. Several biomes are built from the same chunk rooms, so each biome recolours the shared rocks, trees and
// ponds, swaps their sprites for its own, moves some decorations to another layer, removes the decorations that do
// not belong to it and tints a few species. Only instances on the board at that moment change; the arctic has no
// pass of its own. Each runs as its writer, self the game board.
#pragma once

#include "core/game_code.h"

void BiomeFinish_GreenForest(kzl::Scope& s);
void BiomeFinish_Farm(kzl::Scope& s);
void BiomeFinish_Cave(kzl::Scope& s);
void BiomeFinish_Volcano(kzl::Scope& s);
void BiomeFinish_Swamp(kzl::Scope& s);
void BiomeFinish_Desert(kzl::Scope& s);
