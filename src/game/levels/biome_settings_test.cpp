/*
 * Runs the SetLevelBiom script headless and checks the globals it leaves behind: the biome's look,
 * the defaults, the population counts, the random draws and the error line for an unknown code.
 * The fixture first fills globals with values an earlier level might have left, so a setting the
 * script forgets to write shows up as a failure. The tests set the difficulty, the level number or
 * the seed through globals, run the script, then read the same globals back. Where random draws
 * matter, a fixed seed makes them repeatable.
 */
#include "game/levels/biome_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/utility/random_helpers.h"

namespace biome_settings_test {

using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

// The blend argument of each build in these tests: 0xFFFFFF. It differs from the -4 that the
// script's reset writes to LevelBlend, so reading it back shows that the argument replaced the
// default.
constexpr double kWhite = 16777215;

// A player on easy at level 3, and globals holding what an earlier level left.
class BiomeSettings : public game_testing::GameCodeTest {
protected:
    // The base fixture is set up first, so the leftovers are written over whatever it prepares.
    void SetUp() override {
        GameCodeTest::SetUp();
        LeftByAnEarlierLevel();
    }
    // The leftovers differ from what a build writes: 9 where the defaults are 0, 1 or -4, 2500
    // against 1000 for the exit score, 4 against 16 sections. Keep them different when a default
    // changes, or a missed reset would pass unnoticed. The theme table is rebuilt too, because
    // every successful build overwrites one of its entries.
    void LeftByAnEarlierLevel() {
        Global(var::CfgMode) = 0;
        Global(var::CfgLevel) = 3;
        Global(var::LevelThemeColorArr) = game_testing::Array({1, 2, 3, 4, 5});
        Global(var::LevelThemeColor) = 77;
        for (var::Slot left : {var::LevelPondArray, var::LevelExitKeysRequired, var::LevelExitKeysCount,
                               var::LevelRoomColor, var::LevelShadowScale, var::LevelEvents}) {
            Global(left) = 9;
        }
        Global(var::LevelExitScoreRequired) = 2500;
        Global(var::LevelMaxSections) = 4;
    }
    // Seeding needs a scope like any built-in call, so a short-lived one is opened just for it.
    // The script's later draws follow from this seed.
    void SetSeed(double seed) {
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, seed);
    }
    double Real(var::Slot slot) { return Value(Global(slot)).Real(); }
    // Counts the captured log lines that hold both the error marker and the text. An empty text is
    // found in every string, so ErrorLines("") counts all error lines.
    int ErrorLines(const std::string& text) {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& line) {
            return line.find("*ERR*") != std::string::npos && line.find(text) != std::string::npos;
        }));
    }
};

// Each row gives the arguments and the expected look. mostEvents is an upper bound, since the
// number of weather events is drawn at random.
TEST_F(BiomeSettings, EachBiomeGivesItsLookAndTheDefaultsOfEveryLevel) {
    const struct {
        double biome, subBiome;
        const char* prefix;
        double theme, shadowAlpha, shadowBlend, reflecting, mostEvents;
    } cases[] = {
        {1, 0, "RoomGreen_", 32768, 0.7, 2113568, 0, 4},
        {1, 1, "RoomGreen_", 32768, 0.7, 2113568, 0, 4},
        {2, 2, "RoomArctic_", 12632256, 0.7, 7361620, 1, 3},  // rgb(84, 84, 112)
        {4, 4, "RoomFarm_", 2971778, 0.7, 0, 0, 3},           // rgb(130, 88, 45)
        {4, 5, "RoomFarm_", 2971778, 0.7, 0, 0, 3},
        {4, 6, "RoomFarm_", 15790320, 0.6, 2113568, 1, 3},  // the snowy farm: rgb(240, 240, 240)
        {8, 0, "RoomGreen_", 16711935, 0.9, 0, 0, 4},
        {16, 0, "RoomGreen_", 255, 0.8, 0, 0, 3},
        {32, 0, "RoomGreen_", 65280, 0.9, 0, 0, 3},
        {64, 0, "RoomGreen_", 65535, 0.55, 0, 0, 3},
        {64, 6, "RoomGreen_", 65535, 0.55, 0, 0, 3},               // sub-biome 6 changes only the farm
        {4.000001, 6, "RoomFarm_", 15790320, 0.6, 2113568, 1, 3},  // codes compare as the runner's numbers do
    };
    for (const auto& c : cases) {
        // The case before has written its colour into the theme table and its look into the
        // globals; restoring the leftovers makes each row independent of the order of the rows.
        LeftByAnEarlierLevel();
        EXPECT_EQ(Run(kzl_Script_SetLevelBiom, c.biome, c.subBiome, kWhite).Real(), 0);
        // std::to_string prints six decimals, just enough to tell the 4.000001 row from the plain
        // farm rows in a failure message.
        const std::string where = "biome " + std::to_string(c.biome) + "/" + std::to_string(c.subBiome);
        EXPECT_EQ(Text(Global(var::LevelBiomPrefix)), c.prefix) << where;
        EXPECT_EQ(Real(var::LevelThemeColor), c.theme) << where;
        EXPECT_EQ(Real(var::LevelShadowAlpha), c.shadowAlpha) << where;
        EXPECT_EQ(Real(var::LevelShadowBlend), c.shadowBlend) << where;
        EXPECT_EQ(Real(var::LevelShadowReflecting), c.reflecting) << where;
        EXPECT_GE(Real(var::LevelEvents), 1) << where;
        EXPECT_LE(Real(var::LevelEvents), c.mostEvents) << where;
        // The level is 3, so index 3 (the leftover 4) takes the theme colour and its neighbours
        // keep theirs. For the snowy farm the table must hold the overriding 15790320, not the
        // farm's 2971778.
        EXPECT_EQ(Numbers(Global(var::LevelThemeColorArr)), (std::vector<double>{1, 2, 3, c.theme, 5})) << where;

        // The codes are stored as they were passed: 4.000001 finds the farm's look but is not
        // rounded to 4 in the global.
        EXPECT_EQ(Real(var::LevelBiom), c.biome) << where;
        EXPECT_EQ(Real(var::LevelSubBiom), c.subBiome) << where;
        EXPECT_EQ(Real(var::LevelBlend), kWhite) << where;
        EXPECT_EQ(Real(var::LevelMaxSections), 16) << where;
        const struct {
            var::Slot slot;
            double value;
        } defaults[] = {
            {var::LevelPondArray, 0},
            {var::LevelHBorder, 448},
            {var::LevelVBorder, 256},
            {var::LevelExitScoreRequired, 1000},
            {var::LevelExitKeysRequired, 0},
            {var::LevelExitKeysCount, 0},
            {var::LevelRoomColor, -4},
            {var::LevelBlendRatio, 0.5},
            {var::LevelAlpha, 1},
            {var::LevelShadowScale, 1},
        };
        for (const auto& d : defaults) EXPECT_EQ(Real(d.slot), d.value) << where << ", slot " << d.slot;
        EXPECT_TRUE(errors.All().empty()) << where;
        EXPECT_EQ(ErrorLines(""), 0) << where;
    }
}

// Every weather count from 1 to the biome's most comes up, and no other.
TEST_F(BiomeSettings, TheWeatherEventsAreDrawnFromOneToTheBiomesMost) {
    const struct { double biome, mostEvents; } cases[] = {{1, 4}, {2, 3}, {4, 3}, {8, 4}, {16, 3}, {32, 3}, {64, 3}};
    for (const auto& c : cases) {
        std::vector<double> seen;
        // Sixty fixed seeds give every count ample chance to appear, and the result is the same on
        // each run.
        for (int seed = 0; seed < 60; ++seed) {
            SetSeed(seed);
            Run(kzl_Script_SetLevelBiom, c.biome, 0, kWhite);
            if (std::find(seen.begin(), seen.end(), Real(var::LevelEvents)) == seen.end()) {
                seen.push_back(Real(var::LevelEvents));
            }
        }
        // Counts were collected in the order they were first drawn, so they are sorted before
        // being compared with 1, 2, 3 and so on.
        std::sort(seen.begin(), seen.end());
        std::vector<double> expected;
        for (int n = 1; n <= c.mostEvents; ++n) expected.push_back(n);
        EXPECT_EQ(seen, expected) << "biome " << c.biome;
    }
}

// The level's percentage comes first, then the weather count: a seeded build replays the same two draws.
TEST_F(BiomeSettings, TheLevelDrawsItsPercentageThenItsWeather) {
    SetSeed(1234);
    Run(kzl_Script_SetLevelBiom, 8, 0, kWhite);
    const double percent = Real(var::LevelRandomPercent);
    const double events = Real(var::LevelEvents);
    // A third draw, taken straight after the build. If the script drew more or fewer than two
    // numbers, the generator would stand elsewhere and the replay below would be expected to part
    // from it here.
    const double nextDraw = Run(kzl_Script_IR, 1, 100).Real();

    SetSeed(1234);
    kzl::Scope s(Self(), Self(), "test");
    EXPECT_EQ(fn::irandom_range(s, 1, 100).Real(), percent);
    // The cave's upper bound is 4, so the replay must ask for 1 to 4 to get the same count.
    EXPECT_EQ(Run(kzl_Script_IR, 1, 4).Real(), events);
    EXPECT_EQ(Run(kzl_Script_IR, 1, 100).Real(), nextDraw);
}

TEST_F(BiomeSettings, TheDifficultySetsThePopulationCounts) {
    // Modes 3 and -1 stand for values outside the known difficulties; they get the same counts as
    // easy, 6 prey, 2 predators and 1 competitor.
    const struct {
        double mode, prey, predators, competitors;
    } cases[] = {{0, 6, 2, 1}, {3, 6, 2, 1}, {-1, 6, 2, 1}, {1, 5, 3, 1}, {2, 5, 4, 1}};
    for (const auto& c : cases) {
        Global(var::CfgMode) = c.mode;
        Run(kzl_Script_SetLevelBiom, 1, 0, kWhite);
        EXPECT_EQ(Real(var::LevelMaxPrey), c.prey) << "mode " << c.mode;
        EXPECT_EQ(Real(var::LevelMaxPred), c.predators) << "mode " << c.mode;
        EXPECT_EQ(Real(var::LevelMaxComp), c.competitors) << "mode " << c.mode;
    }
}

// An unknown code keeps the defaults and the green prefix, writes one error line and leaves the theme alone.
TEST_F(BiomeSettings, AnUnknownBiomeIsLoggedAndKeepsTheDefaults) {
    // None of these equals a code in the table: 3 is not taken as 1 and 2 together, 128 is past
    // the last code, and 1.5 is not cut down to 1.
    for (double biome : {3.0, 0.0, 128.0, 1.5, -1.0}) {
        LeftByAnEarlierLevel();
        // The arctic build leaves a reflecting shadow, its own shadow colour, a weather count and
        // its own prefix, all of which the failing build has to put back. It also stores its theme
        // at index 3.
        Run(kzl_Script_SetLevelBiom, 2, 2, kWhite);  // an earlier level's arctic look
        const double theme = Real(var::LevelThemeColor);
        // Clearing the log and moving to level 4 separates the second build from the first: the
        // error count covers it alone, and a theme written by mistake would replace the 5 at index
        // 4.
        Lines().clear();
        Global(var::CfgLevel) = 4;

        EXPECT_EQ(Run(kzl_Script_SetLevelBiom, biome, 0, kWhite).Real(), 0);
        EXPECT_EQ(ErrorLines("Invalid Biom"), 1) << biome;
        EXPECT_EQ(ErrorLines(""), 1) << biome;
        EXPECT_EQ(Text(Global(var::LevelBiomPrefix)), "RoomGreen_") << biome;
        EXPECT_EQ(Real(var::LevelEvents), 0) << biome;
        EXPECT_EQ(Real(var::LevelShadowAlpha), 0.7) << biome;
        EXPECT_EQ(Real(var::LevelShadowBlend), 2113568) << biome;
        EXPECT_EQ(Real(var::LevelShadowReflecting), 0) << biome;
        EXPECT_EQ(Real(var::LevelThemeColor), theme) << biome;
        EXPECT_EQ(Numbers(Global(var::LevelThemeColorArr)), (std::vector<double>{1, 2, 3, theme, 5})) << biome;
        EXPECT_EQ(Real(var::LevelBiom), biome) << biome;
        // The population is set before the biome is looked up, so an unknown code still gets the
        // counts of easy.
        EXPECT_EQ(Real(var::LevelMaxPrey), 6) << biome;
        EXPECT_TRUE(errors.All().empty()) << biome;
    }
}

TEST_F(BiomeSettings, TheThemeOfALaterLevelGrowsTheTable) {
    Global(var::CfgLevel) = 49;
    Run(kzl_Script_SetLevelBiom, 4, 5, kWhite);
    const std::vector<double> colours = Numbers(Global(var::LevelThemeColorArr));
    // The size is asserted, not just expected, because the next lines index up to 49. Writing
    // index 49 into a table of five makes it 50 long, with the entries in between reading 0.
    ASSERT_EQ(colours.size(), 50u);
    EXPECT_EQ(colours[49], 2971778);
    EXPECT_EQ(colours[4], 5);
    EXPECT_EQ(colours[5], 0);
}

// Only the two draws differ between two builds of one level.
TEST_F(BiomeSettings, TwoBuildsOfALevelDifferOnlyInTheirDraws) {
    // The numeric globals that must not vary. The percentage and the weather count are left out as
    // they are the two draws; the prefix is text and is compared on its own.
    const var::Slot settings[] = {
        var::LevelPondArray,        var::LevelHBorder,
        var::LevelVBorder,          var::LevelExitScoreRequired,
        var::LevelExitKeysRequired, var::LevelExitKeysCount,
        var::LevelRoomColor,        var::LevelBlend,
        var::LevelBlendRatio,       var::LevelAlpha,
        var::LevelShadowAlpha,      var::LevelShadowBlend,
        var::LevelShadowScale,      var::LevelShadowReflecting,
        var::LevelMaxPrey,          var::LevelMaxPred,
        var::LevelMaxComp,          var::LevelBiom,
        var::LevelSubBiom,          var::LevelMaxSections,
        var::LevelThemeColor,
    };
    // Returns the fixed settings and the two draws apart. The theme entry read is index 3, the
    // level set in SetUp. The leftovers are not restored between builds, so a setting that carried
    // over from the build before would show as a difference too.
    auto build = [&](double seed) {
        SetSeed(seed);
        Run(kzl_Script_SetLevelBiom, 2, 3, kWhite);
        std::vector<double> values;
        for (var::Slot slot : settings) values.push_back(Real(slot));
        values.push_back(Numbers(Global(var::LevelThemeColorArr))[3]);
        return std::pair(values, std::vector<double>{Real(var::LevelRandomPercent), Real(var::LevelEvents)});
    };
    const auto [first, firstDraws] = build(5);
    const std::string prefix = Text(Global(var::LevelBiomPrefix));
    bool drawsDiffer = false;
    // One other seed could by chance give the same percentage and count as seed 5, so up to six
    // seeds are tried and the loop stops at the first that differs.
    for (double seed = 6; seed < 12 && !drawsDiffer; ++seed) {
        const auto [again, draws] = build(seed);
        EXPECT_EQ(again, first);
        EXPECT_EQ(Text(Global(var::LevelBiomPrefix)), prefix);
        drawsDiffer = draws != firstDraws;
    }
    EXPECT_TRUE(drawsDiffer);
}

}  // namespace biome_settings_test
