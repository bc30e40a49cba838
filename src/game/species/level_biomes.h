// The biome codes a level's LevelBiom holds, which species records test to choose their look.
#pragma once

namespace level_biome {

constexpr int kGreenForest = 1;
constexpr int kArctic = 2;
constexpr int kFarm = 4;
constexpr int kCave = 8;
constexpr int kVolcano = 16;
constexpr int kSwamp = 32;
constexpr int kDesert = 64;

}  // namespace level_biome
