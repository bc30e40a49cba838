// The codes the food sources and the exit port share: the layers they are drawn on and the count that stands for
// never. The biomes their looks depend on are level_biomes.h's.
#pragma once

#include "game/species/level_biomes.h"

namespace food_source {

// The layer behind every unit of a smaller one (ponds, sleeping fruit and eggs), and the layer of the units'
// depth sorting.
constexpr int kDeepestLayer = 1000000;
constexpr int kUnitLayer = 1;

// Seconds or steps that never run out.
constexpr int kNever = 2147000000;

}  // namespace food_source
