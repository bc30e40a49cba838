/*
 * Checks the level table against a second, shorter statement of its rules: a cycle of ten biomes,
 * a theme colour that follows from biome and sub-biome, and the limits of a section spec. Levels 0
 * to 9 are held only to the colour and section rules, since the cycle starts at 10. The expected
 * values are written out here, so a deliberate change to a later row's biome needs its cycle entry
 * changed too.
 */
#include "game/levels/level_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace level_table_test {

struct CycleEntry {
    int biome;
    int subBiome;  // -1: the arctic rows, which alternate
};

// Rows 10 to 49 by the last digit of the level.
constexpr CycleEntry kCycle[10] = {{4, 6}, {4, 4}, {64, 0}, {8, 0}, {1, 1}, {4, 5}, {32, 0}, {2, -1}, {1, 0}, {16, 0}};

int ThemeOf(int biome, int subBiome) {
    switch (biome) {
        case 1: return 0x008000;
        case 2: return 0xC0C0C0;
        case 4: return subBiome == 6 ? 0xF0F0F0 : 0x2D5882;
        case 8: return 0xFF00FF;
        case 16: return 0x0000FF;
        case 32: return 0x00FF00;
        // Biome 64 lands here, and so would a new biome without a case of its own.
        default: return 0x00FFFF;
    }
}

TEST(LevelTable, LaterRowsFollowTheCycleOfTenBiomesAndEveryThemeItsBiome) {
    for (int level = 0; level < kLevelCount; ++level) {
        const std::optional<LevelRow> row = FindLevelRow(level);
        ASSERT_TRUE(row.has_value()) << level;
        EXPECT_EQ(row->themeColour, ThemeOf(row->biome, row->subBiome)) << level;
        if (level < 10) continue;
        const CycleEntry& expected = kCycle[level % 10];
        EXPECT_EQ(row->biome, expected.biome) << level;
        // Level 17 has the odd tens digit 1 and expects 3; level 27 expects 2.
        const int subBiome = expected.subBiome >= 0 ? expected.subBiome : (level / 10) % 2 == 1 ? 3 : 2;
        EXPECT_EQ(row->subBiome, subBiome) << level;
    }
}

// A spec a.b draws from a to b: b is never below a, and no type is above 5; picks are of two whole numbers.
TEST(LevelTable, EverySectionSpecNamesAValidRangeOfTypes) {
    auto check = [](const SectionSpec& section, int level) {
        const double low = std::floor(section.spec);
        // Rounding absorbs the binary error: 2.4 leaves slightly under 0.4, yet still gives 4. A
        // whole 3 gives 0, which the maximum below ignores.
        const double high = section.isPick ? section.pickHigh : std::round((section.spec - low) * 10);
        EXPECT_GE(low, 0) << level;
        EXPECT_LE(std::fmax(low, high), 5) << level;
        if (section.spec != low || section.isPick) {
            EXPECT_GT(high, low) << level;
        }
    };
    for (int level = 0; level < kLevelCount; ++level) {
        for (const SectionSpec& section : FindLevelRow(level)->sections) check(section, level);
    }
    for (const SectionSpec& section : TrainingSections()) check(section, 0);
}

TEST(LevelTable, NumbersOutsideTheLevelsHaveNoRow) {
    // 1e12 is beyond what an int holds, so the lookup must refuse it as a double.
    for (double level : {-1.0, 50.0, 3.5, 1e12}) EXPECT_FALSE(FindLevelRow(level).has_value()) << level;
    EXPECT_TRUE(FindLevelRow(49.000000001).has_value());
}

}  // namespace level_table_test
