// The 50 levels: each one's biome and sub-biome, the chunk type its 16 sections ask for, and its theme colour.
#pragma once

#include <array>
#include <optional>

// A section spec: a whole number n asks for type n; a.b for a type drawn from a to b. A pick {x, y} is drawn as one
// of the whole numbers x and y when the row is applied, and then asked for as that number.
struct SectionSpec {
    constexpr SectionSpec(double typeSpec) : spec(typeSpec) {}  // NOLINT: rows read as plain numbers
    constexpr SectionSpec(double low, double high) : spec(low), pickHigh(high), isPick(true) {}
    double spec;
    double pickHigh = 0;
    bool isPick = false;
};

inline constexpr int kLevelCount = 50;
inline constexpr int kLevelSections = 16;

struct LevelRow {
    int biome;
    int subBiome;
    std::array<SectionSpec, kLevelSections> sections;
    int themeColour;  // 0xBBGGRR
};

// The row of a level from 0 to 49; none for any other number.
std::optional<LevelRow> FindLevelRow(double level);

// Level 0's sections when the tutorial plays it.
const std::array<SectionSpec, kLevelSections>& TrainingSections();
