// The power-up distribution in the game room of the game's own data file, run headless on the placer's test level
// (16 sections, a fox as the player's animal): power-ups placed through the real unit placer, section by section,
// within the level's maxima.
#include "game/levels/powerup_distribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/placer_level.h"
#include "game/testing/room_instances.h"
#include "game/testing/scripted_draws.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace powerup_distribution_run_test {

using game_testing::InstancesOf;
using game_testing::UnitVar;
using kzl::Value;

constexpr double kHealth = 46, kWater = 47, kSpeed = 48;

constexpr var::Slot kMaxima[] = {
    var::LevelPowerupMaxHealth, var::LevelPowerupMaxFood,    var::LevelPowerupMaxHydration,
    var::LevelPowerupMaxAttack, var::LevelPowerupMaxDefense, var::LevelPowerupMaxSpeed,
    var::LevelPowerupMaxVenom,  var::LevelPowerupMaxSupreme,
};

class PowerupDistributionRun : public game_testing::PlacerLevelTest {
protected:
    void SetUp() override {
        PlacerLevelTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(game_testing::biome::kGreenForest, 10);
        SetGlobal(var::LevelSubBiom, 0);
        kzl::Slot(player, var::_Cat) = 0.0;
        Maxima(20);
    }

    static void Maxima(double each) {
        for (var::Slot maximum : kMaxima) SetGlobal(maximum, each);
    }
    double Add(double section, double sections) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_AddLevelPowerups, section, sections, 0).Real();
    }
    // The sections of the level that get a power-up, each call's answer checked against the power-ups it made.
    std::vector<double> PowerupSections(double sections) {
        std::vector<double> placed;
        for (double section = 0; section < Global(var::LevelMaxSections).Real(); ++section) {
            const size_t before = Powerups().size();
            const double added = Add(section, sections);
            EXPECT_EQ(Powerups().size() - before, added == 1 ? 1u : 0u) << "section " << section;
            if (added == 1) placed.push_back(section);
        }
        for (CInstance* unit : Powerups()) game_testing::DestroyUnit(unit);
        return placed;
    }
    static std::vector<CInstance*> Powerups() { return InstancesOf(objects::ObjPowerup); }
};

// Each band of the level's percentage has its four fractions of the last section index (15), rounded half to even.
TEST_F(PowerupDistributionRun, TheLevelsPercentagePicksTheSections) {
    const struct {
        double percent;
        std::vector<double> sections;
    } rows[] = {
        {10, {3, 6, 9, 12}}, {25, {3, 6, 9, 12}}, {40, {3, 4, 12, 14}}, {50, {3, 4, 12, 14}},
        {60, {6, 8, 9, 10}}, {75, {6, 8, 9, 10}}, {90, {0, 2, 14, 15}},
    };
    for (const auto& row : rows) {
        SetGlobal(var::LevelRandomPercent, row.percent);
        EXPECT_EQ(PowerupSections(4), row.sections) << "percent " << row.percent;
    }
}

// The count of sections is clamped into 0 … 4 and rounded half to even; only the first fractions of the row count.
TEST_F(PowerupDistributionRun, TheCountTakesTheFirstFractionsOfTheRow) {
    const struct {
        double sections, percent;
        std::vector<double> placed;
    } cases[] = {
        {0, 10, {}},        {-3, 90, {}},          {0.4, 90, {}},   {7, 10, {3, 6, 9, 12}},
        {2.5, 10, {3, 6}},  {1, 90, {0}},          {1, 60, {6}},    {3.5, 40, {3, 4, 12, 14}},
    };
    for (const auto& c : cases) {
        SetGlobal(var::LevelRandomPercent, c.percent);
        EXPECT_EQ(PowerupSections(c.sections), c.placed) << c.sections << " at " << c.percent;
    }
}

// Two fractions on one section give it one power-up: with 2 sections the first two fractions of the lowest band
// round to section 0 and the last two to section 1.
TEST_F(PowerupDistributionRun, OneSectionOfTwoFractionsGetsOnePowerup) {
    SetGlobal(var::LevelMaxSections, 2);
    EXPECT_EQ(PowerupSections(4), (std::vector<double>{0, 1}));
}

// With every maximum used up each of the 50 tries draws a kind and a place (in the script's argument order) and
// places nothing.
TEST_F(PowerupDistributionRun, WithNoMaximaLeftFiftyTriesPlaceNothing) {
    Maxima(0);
    game_testing::ScriptedDraws draws;
    draws.Install();
    EXPECT_EQ(Add(3, 4), 0);
    const std::vector<double> kinds = {46, 44, 47, 42, 43, 48, 50, 49};
    const std::vector<double> places = {9, 13};
    ASSERT_EQ(game_testing::Draws().chooseCalls.size(), 100u);
    for (size_t i = 0; i < 100; i += 2) {
        EXPECT_EQ(game_testing::Draws().chooseCalls[i], kinds) << i;
        EXPECT_EQ(game_testing::Draws().chooseCalls[i + 1], places) << i;
    }
    EXPECT_TRUE(Powerups().empty());
}

// A placed power-up uses up one of its kind's maximum, charged for the kind asked for even when the level shows
// another (water in the arctic); a placement the placer refuses (power-ups filtered out) leaves it as it was. The
// player's animal with category bit 1 never gets speed.
TEST_F(PowerupDistributionRun, OnlyAPlacedPowerupUsesUpItsMaximum) {
    const struct {
        const char* what;
        var::Slot maximum;
        double asked;
        double biome, catFilter, playerCat;
        double added, left;
    } cases[] = {
        {"health", var::LevelPowerupMaxHealth, kHealth, game_testing::biome::kGreenForest, 0, 0, 1, 2},
        {"filtered health", var::LevelPowerupMaxHealth, kHealth, game_testing::biome::kGreenForest, -64, 0, 0, 3},
        {"speed", var::LevelPowerupMaxSpeed, kSpeed, game_testing::biome::kGreenForest, 0, 0, 1, 2},
        {"speed barred", var::LevelPowerupMaxSpeed, kSpeed, game_testing::biome::kGreenForest, 0, 1, 0, 3},
        {"speed barred, other bits", var::LevelPowerupMaxSpeed, kSpeed, game_testing::biome::kGreenForest, 0,
         0x10041, 0, 3},
        {"arctic water", var::LevelPowerupMaxHydration, kWater, game_testing::biome::kArctic, 0, 0x10000, 1, 2},
    };
    for (const auto& c : cases) {
        Maxima(0);
        SetGlobal(c.maximum, 3);
        SetLevel(c.biome, 10);
        SetGlobal(var::LevelCatFilter, c.catFilter);
        kzl::Slot(player, var::_Cat) = c.playerCat;
        EXPECT_EQ(Add(3, 4), c.added) << c.what;
        EXPECT_EQ(Global(c.maximum).Real(), c.left) << c.what;
        for (var::Slot maximum : kMaxima) {
            if (maximum != c.maximum) {
                EXPECT_EQ(Global(maximum).Real(), 0) << c.what;
            }
        }
        const std::vector<CInstance*> placed = Powerups();
        ASSERT_EQ(placed.size(), static_cast<size_t>(c.added)) << c.what;
        if (c.added == 1) {
            const double spec = UnitVar(placed[0], var::_Spec).Real();
            if (c.asked == kWater) {
                EXPECT_NE(spec, kWater) << c.what;
            } else {
                EXPECT_EQ(spec, c.asked) << c.what;
            }
            game_testing::DestroyUnit(placed[0]);
        }
    }
}

}  // namespace powerup_distribution_run_test
