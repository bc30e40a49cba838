// Deer made in the game's own data file, run headless in the game room: the look table with r from 1 to 100 on
// and off the farm, the presets it honours, the player's stag, the colours of the level, the llama and the fawn,
// the bold and the slow stag, and the first begin step.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/scripted_draws.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace deer_species_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

class DeerSpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Deer(double preset) { return Create(objects::ObjDeer, preset); }
};

// The draws answer from the test's queues: every chance fails unless a random answer is queued, and the programmes
// take no random rows or lengths.
class DeerSpeciesScripted : public DeerSpeciesRun {
protected:
    void SetUp() override {
        DeerSpeciesRun::SetUp();
        draws.emplace();
        draws->Install();
        SetGlobal(var::AIDiversity, 0);
    }
    // The real draws come back before the game ends.
    void TearDown() override {
        draws.reset();
        DeerSpeciesRun::TearDown();
    }
    std::optional<game_testing::ScriptedDraws> draws;
};

// With r from 1 to 100, each once: off the farm 49 does (r below 50), 30 stags and 21 fawns; on the farm 69 llamas,
// 20 does and 11 stags.
TEST_F(DeerSpeciesScripted, TheLookTableSharesREvenly) {
    const struct {
        double biome;
        std::map<double, int> looks;
    } cases[] = {
        {kGreenForest, {{158, 49}, {159, 30}, {160, 21}}},
        {kFarm, {{91, 69}, {158, 20}, {159, 11}}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        std::map<double, int> looks;
        for (int r = 1; r <= 100; ++r) {
            Draws().ranges.push_back(r);
            CInstance* unit = Deer(242);
            ASSERT_NE(unit, nullptr);
            ++looks[UnitSprite(unit)];
            DestroyUnit(unit);
        }
        EXPECT_EQ(looks, c.looks) << c.biome;
        EXPECT_TRUE(Draws().ranges.empty()) << c.biome;
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// A preset the level's list holds wins without a draw; any other, 225 included, goes to the table without a report.
// The player's deer is always the stag, with a list of one look.
TEST_F(DeerSpeciesScripted, APresetOfTheListWinsAndThePlayerIsAStag) {
    const struct {
        double biome, preset;
        bool draws;
        double r, sprite;
    } cases[] = {
        {kGreenForest, 160, false, 0, 160}, {kGreenForest, 159, false, 0, 159}, {kFarm, 91, false, 0, 91},
        {kFarm, 158, false, 0, 158},        {kFarm, 160, true, 95, 159},        {kGreenForest, 225, true, 60, 159},
        {kGreenForest, 91, true, 10, 158},  {kFarm, 242, true, 89, 158},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "/" + std::to_string(int(c.preset));
        SetLevel(c.biome, 50);
        Draws().ranges.assign({c.r});
        CInstance* unit = Deer(c.preset);
        ASSERT_NE(unit, nullptr) << label;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << label;
        EXPECT_EQ(Draws().ranges.empty(), c.draws) << label;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
    for (double biome : {kGreenForest, kFarm}) {
        SetLevel(biome, 50);
        Draws().ranges.clear();
        CInstance* player = CreatePlayers(objects::ObjDeer, 158);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(UnitSprite(player), 159) << biome;
        EXPECT_EQ(UnitVar(player, var::_Gender).Int64(), 2) << biome;
        kzl::Scope u(player, player, "test");
        EXPECT_EQ(fn::ds_list_size(u, u.Self(var::_SpecList)).Real(), 1) << biome;
        DestroyUnit(player);
    }
}

// The level's colour in four bands below 35, none in the arctic; a colour a look sets itself replaces it, except
// the llama's chance colour, which the llama's own level colour (four bands below 40) replaces off the arctic.
TEST_F(DeerSpeciesScripted, TheLevelsColourAndTheLooksOwnColours) {
    const struct {
        double biome, percent, preset;
        bool chances;
        double blend, speed, reaction;
    } cases[] = {
        {kArctic, 10, 158, false, kNoTint, 0, 1},
        {kGreenForest, 11, 158, false, kSand, 0, 1},
        {kGreenForest, 22, 158, false, kBrown, 0, 1},
        {kGreenForest, 33, 159, false, kOrange, 0, 1},
        {kGreenForest, 34, 159, false, kNoTint, 0, 1},
        {kGreenForest, 10, 158, true, kYellow, 1, 1},
        {kArctic, 10, 158, true, kYellow, 1, 1},
        {kFarm, 10, 91, false, kCharcoal, 0, 1},
        {kFarm, 30, 91, false, kRust, 0, 1},
        {kFarm, 10, 91, true, kCharcoal, 1, 0.75},
        {kFarm, 50, 91, true, kNoTint, 1, 0.75},
    };
    const double run = Global(var::SPEED_RUN).Real();
    const double walk = Global(var::SPEED_WALK).Real();
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "/" + std::to_string(int(c.percent)) + "/" +
                                  std::to_string(int(c.preset)) + (c.chances ? " chance" : "");
        SetLevel(c.biome, c.percent);
        Draws().randoms.clear();
        if (c.chances) Draws().randoms.assign(8, 0);
        CInstance* unit = Deer(c.preset);
        ASSERT_NE(unit, nullptr) << label;
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), c.blend) << label;
        EXPECT_EQ(UnitVar(unit, var::_XSpeed).Real(), c.speed != 0 ? walk : run) << label;
        EXPECT_EQ(UnitVar(unit, var::_YSpeed).Real(), c.speed != 0 ? walk : run) << label;
        EXPECT_DOUBLE_EQ(UnitVar(unit, var::_NPCReaction).Real(), c.reaction) << label;
        DestroyUnit(unit);
    }
}

// The bold test comes first; the slow test is made only when it fails.
TEST_F(DeerSpeciesScripted, TheStagIsBoldOrSlowNeverBoth) {
    SetLevel(kArctic, 50);
    const struct {
        std::deque<double> randoms;
        double blend, reaction;
        int tests;
    } cases[] = {
        {{0, 0}, kSand, 1.2, 1},
        {{99, 0}, 0xC0C0C0, 0.75, 2},
        {{99, 99}, kNoTint, 1, 2},
    };
    for (const auto& c : cases) {
        Draws().randoms = c.randoms;
        Draws().randomCalls = 0;
        CInstance* unit = Deer(159);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), c.blend) << c.randoms.front();
        EXPECT_DOUBLE_EQ(UnitVar(unit, var::_NPCReaction).Real(), c.reaction) << c.randoms.front();
        EXPECT_EQ(Draws().randomCalls, c.tests) << c.randoms.front();
        DestroyUnit(unit);
    }
}

// Over many stags, one in twenty is bold and about one in twenty of the rest slow.
TEST_F(DeerSpeciesRun, BoldAndSlowStagsAreRare) {
    SetLevel(kArctic, 50);
    Seed(5);
    constexpr int kUnits = 3000;
    int bold = 0, slow = 0;
    for (int i = 0; i < kUnits; ++i) {
        CInstance* unit = Deer(159);
        ASSERT_NE(unit, nullptr);
        const double reaction = UnitVar(unit, var::_NPCReaction).Real();
        if (reaction > 1) ++bold;
        if (reaction < 1) ++slow;
        DestroyUnit(unit);
    }
    EXPECT_NEAR(bold * 100.0 / kUnits, 5, 2);
    EXPECT_NEAR(slow * 100.0 / kUnits, 4.75, 2);
}

// A fawn wears the colour of the first deer the search meets that is no fawn, the level's colour included. The new
// fawn takes part with the sprite it has before its look is set, its object's, and the search meets the newest
// deer first: so the fawn meets itself before any other deer and wears the level's colour, never an earlier fawn's
// or an adult's.
TEST_F(DeerSpeciesScripted, AFawnWearsTheColourOfTheFirstDeerItMeets) {
    SetLevel(kGreenForest, 10);
    CInstance* first = Deer(160);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UnitVar(first, var::_ImageBlend).Real(), kSand);
    EXPECT_EQ(UnitVar(first, var::_FollowObj).Real(), objects::ObjDeer);
    EXPECT_EQ(UnitVar(first, var::_ShadowScale).Real(), 0.25);
    EXPECT_EQ(UnitVar(first, var::_FoodWebSprite).Real(), 158);
    CInstance* doe = Deer(158);
    ASSERT_NE(doe, nullptr);
    for (CInstance* unit : {first, doe}) {
        kzl::Scope u(unit, unit, "test");
        u.Self(var::_ImageBlend) = kRed;
    }
    SetLevel(kGreenForest, 50);
    CInstance* second = Deer(160);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UnitVar(second, var::_ImageBlend).Real(), kNoTint);
    SetLevel(kGreenForest, 20);
    CInstance* third = Deer(160);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(UnitVar(third, var::_ImageBlend).Real(), kBrown);
}

// The first begin step is marked done, and a later one changes nothing.
TEST_F(DeerSpeciesRun, TheFirstBeginStepIsMarkedDone) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kGreenForest, 50);
    CInstance* deer = Deer(158);
    ASSERT_NE(deer, nullptr);
    kzl::Scope u(deer, deer, "test");
    EXPECT_EQ(UnitVar(deer, var::_BeginInit).Real(), 0);
    for (int step = 0; step < 3; ++step) {
        Perform_Event(deer, deer, EVENT_STEP, game_testing::kBeginStepEvent);
        EXPECT_EQ(UnitVar(deer, var::_BeginInit).Real(), 1);
        EXPECT_EQ(u.Var(builtin_var::x).Real(), 320);
        EXPECT_EQ(u.Var(builtin_var::y).Real(), 256);
    }
}

}  // namespace deer_species_run_test
