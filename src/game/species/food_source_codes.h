// The codes the food sources and the exit port share: the biomes their looks depend on, the layers they are drawn
// on, and the count that stands for never.
#pragma once

namespace food_source {

// The level's biome (LevelBiom); green forest (1) and desert (64) take the default looks of most records.
constexpr int kArctic = 2;
constexpr int kFarm = 4;
constexpr int kCave = 8;
constexpr int kVolcano = 16;
constexpr int kSwamp = 32;
constexpr int kDesert = 64;

// The layer behind every unit of a smaller one (ponds, sleeping fruit and eggs), and the layer of the units'
// depth sorting.
constexpr int kDeepestLayer = 1000000;
constexpr int kUnitLayer = 1;

// Seconds or steps that never run out.
constexpr int kNever = 2147000000;

}  // namespace food_source
