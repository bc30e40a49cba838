// Goats, hogs and moose made in the game's own data file, run headless in the game room: the look each takes by
// biome, wish and the player's flag with the record of that look, the fallback of a look the list cannot give, the
// coats the level's percentage chooses, the moose's nudge of the wish for the units after it, and the first begin
// step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/species/testing/missing_sprites.h"
#include "game/testing/scripted_draws.h"
#include "game/testing/species_room.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"

namespace goat_hog_moose_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr double kPink = 248 + 200 * 256 + 200 * 65536;

// Everything the look decides, in one line per unit.
struct GrazerRecord {
    std::string tag;
    double sprite, category, attack, defence, aggressive, voice, shadow;
};

GrazerRecord Record(CInstance* unit) {
    const auto get = [&](var::Slot slot) { return UnitVar(unit, slot).Real(); };
    return {game_testing::Text(UnitVar(unit, var::_Tag)),
            UnitSprite(unit),
            get(var::_Cat),
            get(var::_HPAttack),
            get(var::_HPDefense),
            get(var::_AggressivePerc),
            get(var::_VoiceSound),
            get(var::_ShadowScale)};
}

void ExpectRecord(const GrazerRecord& got, const GrazerRecord& want, const std::string& label) {
    EXPECT_EQ(got.tag, want.tag) << label;
    EXPECT_EQ(got.sprite, want.sprite) << label;
    EXPECT_EQ(got.category, want.category) << label;
    EXPECT_EQ(got.attack, want.attack) << label;
    EXPECT_EQ(got.defence, want.defence) << label;
    EXPECT_EQ(got.aggressive, want.aggressive) << label;
    EXPECT_EQ(got.voice, want.voice) << label;
    EXPECT_EQ(got.shadow, want.shadow) << label;
}

const GrazerRecord kGoat = {"Goat", 178, 0x1000, 31, 27, 45, sounds::snd_60_voice_goat, 0.35};
const GrazerRecord kFarmGoat = {"Goat", 178, 0x3000, 31, 27, 45, sounds::snd_60_voice_goat, 0.35};
const GrazerRecord kSheep = {"Sheep", 101, 0x3000, 28, 24, 30, sounds::snd_77_voice_sheep, 0.35};
const GrazerRecord kWildBoar = {"Wild Boar", 181, 0, 40, 44, 30, sounds::snd_63_voice_hog, 0.34};
const GrazerRecord kPig = {"Pig", 102, 0x2000, 22, 26, 20, sounds::snd_63_voice_hog, 0.3};
const GrazerRecord kMoose = {"Moose", 182, 0x1000, 40, 46, 30, sounds::snd_66_voice_moose, 0.45};
const GrazerRecord kReindeer = {"Reindeer", 183, 0x1000, 42, 42, 30, sounds::snd_65_voice_reindeer, 0.45};

class GrazerRun : public game_testing::SpeciesRoomTest {
protected:
    // The unit made with the wish, as the player's animal or not; its report count starts afresh.
    CInstance* Grazer(int kind, double biome, double wish, bool asPlayer = false) {
        SetLevel(biome, 60);
        SetGlobal(var::SavedPresetSpec, 0);
        game_testing::SpeciesRoomLines().clear();
        return asPlayer ? CreatePlayers(kind, wish) : Create(kind, wish);
    }
};

// The look by biome, wish and flag, with the record that look brings. The farm adds its kept bit to the goat's
// and the hog's category; every hog there is a pig, every moose that is not the player's a reindeer, and the
// player's moose is a moose everywhere.
TEST_F(GrazerRun, EachLookTakesItsRecord) {
    const struct {
        int kind;
        double biome, wish;
        bool asPlayer;
        GrazerRecord want;
        double foodWebSprite;
    } cases[] = {
        {objects::ObjGoat, kGreenForest, 242, false, kGoat, 178},
        {objects::ObjGoat, kGreenForest, 101, false, kGoat, 178},
        {objects::ObjGoat, kArctic, 178, false, kGoat, 178},
        {objects::ObjGoat, kFarm, 101, false, kSheep, 101},
        {objects::ObjGoat, kFarm, 178, false, kFarmGoat, 178},
        {objects::ObjHog, kFarm, 181, false, kPig, 102},
        {objects::ObjHog, kFarm, 242, false, kPig, 102},
        {objects::ObjHog, kGreenForest, 102, false, kWildBoar, 181},
        {objects::ObjHog, kArctic, 242, false, kWildBoar, 181},
        {objects::ObjLargedeer, kFarm, 182, false, kReindeer, 183},
        {objects::ObjLargedeer, kFarm, 242, false, kReindeer, 183},
        {objects::ObjLargedeer, kGreenForest, 183, false, kReindeer, 183},
        {objects::ObjLargedeer, kGreenForest, 182, false, kMoose, 182},
        {objects::ObjLargedeer, kFarm, 183, true, kMoose, 182},
        {objects::ObjLargedeer, kArctic, 183, true, kMoose, 182},
        {objects::ObjLargedeer, kGreenForest, 242, true, kMoose, 182},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.kind) + "/" + std::to_string(int(c.biome)) + "/" +
                                  std::to_string(int(c.wish)) + (c.asPlayer ? " player" : "");
        CInstance* unit = Grazer(c.kind, c.biome, c.wish, c.asPlayer);
        ASSERT_NE(unit, nullptr) << label;
        ExpectRecord(Record(unit), c.want, label);
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.foodWebSprite) << label;
        EXPECT_EQ(SpecErrorReports(), 0) << label;
        DestroyUnit(unit);
    }
}

// A look the list holds but the look step cannot give (its sprite missing) leaves the generic look: the goat turns
// it into its fallback look silently and keeps the base values, the hog and the moose report it once and take
// their first look's record.
TEST_F(GrazerRun, ALookTheListCannotGiveEndsInEachSpeciesFallback) {
    species_testing::MissingSprites missing;
    missing.Install();
    const GrazerRecord fallbackGoat = {"Goat", 177, 0x1000, 28, 24, 30, sounds::snd_60_voice_goat, 0.35};
    const struct {
        int kind;
        double biome, wish;
        GrazerRecord want;
        int reports;
    } cases[] = {
        {objects::ObjGoat, kGreenForest, 178, fallbackGoat, 0},
        {objects::ObjHog, kGreenForest, 181, kWildBoar, 1},
        {objects::ObjLargedeer, kGreenForest, 182, kMoose, 1},
    };
    for (const auto& c : cases) {
        CInstance* unit = Grazer(c.kind, c.biome, c.wish);
        ASSERT_NE(unit, nullptr) << c.kind;
        ExpectRecord(Record(unit), c.want, std::to_string(c.kind));
        EXPECT_EQ(SpecErrorReports(), c.reports) << c.kind;
        DestroyUnit(unit);
    }
}

// The draws answer from the test's queues: every chance fails unless a random answer is queued.
class GrazerScripted : public GrazerRun {
protected:
    void SetUp() override {
        GrazerRun::SetUp();
        draws.emplace();
        draws->Install();
    }
    void TearDown() override {
        draws.reset();
        GrazerRun::TearDown();
    }
    std::optional<game_testing::ScriptedDraws> draws;
};

// The coats by the level's percentage. A goat's follows the percentage alone (none in the arctic), with the food
// web's picture turning at 50; a sheep's is a draw of two below 20 and of two below 40; a hog's and a moose's fall
// in equal bands below their tint level, the moose's two colours each a draw made for every unit.
TEST_F(GrazerScripted, TheLevelsPercentageChoosesTheCoat) {
    const double brownish = 130 + 88 * 256 + 45 * 65536;
    const struct {
        int kind;
        double biome, wish, percent;
        int pick;
        double blend, foodWebSprite;
    } cases[] = {
        {objects::ObjGoat, kGreenForest, 178, 50, 0, kNoTint, 177},
        {objects::ObjGoat, kGreenForest, 178, 51, 0, kNoTint, 178},
        {objects::ObjGoat, kGreenForest, 178, 19, 0, kSilver, 177},
        {objects::ObjGoat, kGreenForest, 178, 20, 0, kGrey, 177},
        {objects::ObjGoat, kGreenForest, 178, 35, 0, kSand, 177},
        {objects::ObjGoat, kFarm, 178, 49, 0, kSand, 177},
        {objects::ObjGoat, kArctic, 178, 10, 0, kNoTint, 177},
        {objects::ObjGoat, kFarm, 101, 19, 0, kSilver, 101},
        {objects::ObjGoat, kFarm, 101, 19, 1, kGrey, 101},
        {objects::ObjGoat, kFarm, 101, 20, 0, kCharcoal, 101},
        {objects::ObjGoat, kFarm, 101, 39, 1, 0, 101},
        {objects::ObjGoat, kFarm, 101, 40, 0, kNoTint, 101},
        {objects::ObjHog, kFarm, 242, 10, 0, kSilver, 102},
        {objects::ObjHog, kFarm, 242, 30, 0, kPink, 102},
        {objects::ObjHog, kFarm, 242, 39, 0, brownish, 102},
        {objects::ObjHog, kFarm, 242, 40, 0, kNoTint, 102},
        {objects::ObjHog, kGreenForest, 242, 13, 0, kCharcoal, 181},
        {objects::ObjHog, kGreenForest, 242, 26, 0, kSand, 181},
        {objects::ObjHog, kArctic, 242, 13, 0, kNoTint, 181},
        {objects::ObjLargedeer, kGreenForest, 182, 25, 0, kSand, 182},
        {objects::ObjLargedeer, kGreenForest, 182, 25, 1, kBrown, 182},
        {objects::ObjLargedeer, kArctic, 183, 49, 0, kBrown, 183},
        {objects::ObjLargedeer, kArctic, 183, 49, 1, kRust, 183},
        {objects::ObjLargedeer, kGreenForest, 182, 50, 1, kNoTint, 182},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.kind) + "/" + std::to_string(int(c.biome)) + "/" +
                                  std::to_string(int(c.wish)) + "/" + std::to_string(int(c.percent)) + " pick " +
                                  std::to_string(c.pick);
        // The parent's draws of the unit's direction and facing come first.
        Draws().picks.assign({0, 0, c.pick, c.pick});
        Draws().chooseCalls.clear();
        SetLevel(c.biome, c.percent);
        CInstance* unit = Create(c.kind, c.wish);
        ASSERT_NE(unit, nullptr) << label;
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), c.blend) << label;
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.foodWebSprite) << label;
        if (c.kind == objects::ObjLargedeer) {
            const std::vector<std::vector<double>> moose = {{kSand, kBrown}, {kBrown, kRust}};
            ASSERT_GE(Draws().chooseCalls.size(), 2u) << label;
            EXPECT_EQ(std::vector(Draws().chooseCalls.end() - 2, Draws().chooseCalls.end()), moose) << label;
        }
        DestroyUnit(unit);
    }
}

// A moose made with no look in mind turns that wish into the step counter's for the units after it, about 85 times
// in 100; any other wish is left alone.
TEST_F(GrazerRun, AMooseMadeWithNoWishMostlyLeavesTheStepCountersWish) {
    SetLevel(kGreenForest, 60);
    Seed(85);
    constexpr int kUnits = 1000;
    int nudged = 0;
    for (int i = 0; i < kUnits; ++i) {
        CInstance* unit = Create(objects::ObjLargedeer, 242);
        ASSERT_NE(unit, nullptr);
        const double wish = Global(var::PreseteSpec).Real();
        EXPECT_TRUE(wish == 242 || wish == 225) << wish;
        if (wish == 225) ++nudged;
        DestroyUnit(unit);
    }
    EXPECT_NEAR(nudged * 100.0 / kUnits, 85, 3);
    for (double wish : {182.0, 183.0, 225.0, 17.0}) {
        for (int i = 0; i < 20; ++i) {
            CInstance* unit = Create(objects::ObjLargedeer, wish);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(Global(var::PreseteSpec).Real(), wish);
            DestroyUnit(unit);
        }
    }
}

// The unit's begin step runs first (it refreshes the snapped signal), then the first begin step counts as done; a
// tint the Create gave is gone when the grazer comes back after being eaten.
TEST_F(GrazerRun, TheBeginStepRunsTheUnitsAndAReturnLosesTheTint) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kFarm, 10);
    for (int kind : {objects::ObjGoat, objects::ObjHog, objects::ObjLargedeer}) {
        CInstance* unit = Create(kind, 242);
        ASSERT_NE(unit, nullptr) << kind;
        kzl::Scope u(unit, unit, "test");
        EXPECT_EQ(UnitVar(unit, var::_BeginInit).Real(), 0) << kind;
        for (int step = 0; step < 2; ++step) {
            u.Self(var::_SignalSnapped) = 7;
            Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
            EXPECT_EQ(UnitVar(unit, var::_BeginInit).Real(), 1) << kind;
            EXPECT_NE(UnitVar(unit, var::_SignalSnapped).Real(), 7) << kind;
        }
        EXPECT_NE(UnitVar(unit, var::_ImageBlend).Real(), kNoTint) << kind;
        kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), kNoTint) << kind;
        DestroyUnit(unit);
    }
}

}  // namespace goat_hog_moose_run_test
