// Flying birds made in the game's own data file, run headless in the game room: the look of each biome, the flight
// away from the side of the view a bird is made on, the bat's and the vulture's own flight, and the scatter of the
// first begin step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace flying_bird_species_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

class FlyingBirdSpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Bird(double x = 320, double y = 256) { return Create(objects::ObjBirdFlying, 242, x, y); }
    // The horizontal centre of view 0, the half width rounded down.
    double ViewCentre() {
        kzl::Scope s(controller, controller, "test");
        const double left = kzl::CallScript(s, kzl_Script_VX, 0).Real();
        const int64_t width = kzl::CallScript(s, kzl_Script___view_get, 2, 0).Int64();
        return left + static_cast<double>(width / 2);
    }
};

// The biome picks the look and the level's percentage picks between two; the look sets the call, the tint and the
// flight. Each case makes enough birds to meet every colour its look may take.
TEST_F(FlyingBirdSpeciesRun, TheBiomeAndTheLevelsPercentagePickTheLook) {
    const double bird = sounds::snd_41_voice_bird;
    const double bird2 = sounds::snd_42_voice_bird;
    const struct {
        double biome, percent, sprite;
        const char* tag;
        std::set<double> voices, tints;
        double freq, shadow;
    } cases[] = {
        {kGreenForest, 34, 149, "Bird", {sounds::snd_75_voice_black_bird}, {0}, 1, 0.3},
        {kGreenForest, 35, 149, "Bird", {bird, bird2}, {4235519, kBrown, kSand}, 1, 0.3},
        {kArctic, 10, 1, "Bird", {bird, bird2}, {kNoTint}, 1, 0.34},
        {kFarm, 34, 149, "Bird", {sounds::snd_75_voice_black_bird}, {0}, 1, 0.3},
        {kFarm, 35, 87, "Bird", {bird, bird2}, {kMint, kSilver, kNoTint}, 1, 0.3},
        {kDesert, 39, 149, "Bird", {bird, bird2}, {4235519, kBrown, kSand}, 1, 0.3},
        {kDesert, 40, 150, "Vulture", {0}, {kPale, kSilver, kNoTint}, 0, 0.3},
        {kCave, 69, 148, "Bat", {sounds::snd_38_voice_bat}, {kYellow, kMint, kNoTint}, 5, 0.3},
        {kVolcano, 69, 148, "Bat", {sounds::snd_38_voice_bat}, {kYellow, kMint, kNoTint}, 5, 0.3},
        {kSwamp, 70, 150, "Vulture", {0}, {kPale, kSilver, kNoTint}, 0, 0.3},
    };
    Seed(105);
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "/" + std::to_string(int(c.percent));
        SetLevel(c.biome, c.percent);
        std::set<double> voices, tints;
        for (int i = 0; i < 60; ++i) {
            CInstance* unit = Bird();
            ASSERT_NE(unit, nullptr) << label;
            EXPECT_EQ(UnitSprite(unit), c.sprite) << label;
            EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.sprite) << label;
            EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag) << label;
            EXPECT_EQ(UnitVar(unit, var::_NPCSPEEDFREQ).Real(), c.freq) << label;
            EXPECT_EQ(UnitVar(unit, var::_ShadowScale).Real(), c.shadow) << label;
            // The vulture has no call of its own: it keeps the parent's.
            if (c.voices.count(0) == 0) voices.insert(UnitVar(unit, var::_VoiceSound).Real());
            tints.insert(UnitVar(unit, var::_ImageBlend).Real());
            DestroyUnit(unit);
        }
        if (c.voices.count(0) == 0) {
            EXPECT_EQ(voices, c.voices) << label;
        }
        EXPECT_EQ(tints, c.tints) << label;
    }
}

// Every bird starts flying high above the board, climbing; it flies away from the side of the view's centre it is
// made on (at the centre itself, to the right), except the vulture, which always drifts right at 2. The bat climbs
// twice as fast, the vulture a quarter as fast.
TEST_F(FlyingBirdSpeciesRun, ABirdFliesAwayFromItsSideOfTheView) {
    const double slow = Global(var::SPEED_SLOW).Real();
    const double centre = ViewCentre();
    const struct {
        double biome, percent, x, low, high, climbFactor;
    } cases[] = {
        {kGreenForest, 50, centre + 1, -2 * slow, -1.5 * slow, 1},
        {kGreenForest, 50, centre, 1.5 * slow, 2 * slow, 1},
        {kGreenForest, 50, centre - 100, 1.5 * slow, 2 * slow, 1},
        {kCave, 10, centre + 100, -2 * slow, -1.5 * slow, 2},
        {kDesert, 90, centre + 100, 2, 2, 0.25},
        {kDesert, 90, centre - 100, 2, 2, 0.25},
    };
    Seed(16);
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "@" + std::to_string(c.x - centre);
        SetLevel(c.biome, c.percent);
        std::set<double> speeds, climbs;
        for (int i = 0; i < 30; ++i) {
            CInstance* unit = Bird(c.x);
            ASSERT_NE(unit, nullptr) << label;
            EXPECT_EQ(UnitVar(unit, var::_UState).Real(), unit::kFly) << label;
            EXPECT_EQ(UnitVar(unit, var::_LayerId).Real(), -10000) << label;
            speeds.insert(UnitVar(unit, var::_NPCHSpeed).Real());
            climbs.insert(UnitVar(unit, var::_NPCVSpeed).Real() / c.climbFactor);
            DestroyUnit(unit);
        }
        EXPECT_GE(*speeds.begin(), c.low) << label;
        EXPECT_LE(*speeds.rbegin(), c.high) << label;
        EXPECT_EQ(speeds.size(), c.low == c.high ? 1u : 3u) << label;
        for (double climb : climbs) EXPECT_TRUE(climb == -0.6 || climb == -0.7 || climb == -0.8) << label << climb;
    }
}

// Only the first begin step moves a bird off its grid point, by whole pixels up to 16 each way.
TEST_F(FlyingBirdSpeciesRun, OnlyTheFirstBeginStepScattersTheBird) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kGreenForest, 50);
    Seed(32);
    std::set<double> moves;
    for (int i = 0; i < 40; ++i) {
        CInstance* unit = Bird(320, 256);
        ASSERT_NE(unit, nullptr);
        kzl::Scope u(unit, unit, "test");
        EXPECT_EQ(UnitVar(unit, var::_BeginInit).Real(), 0);
        Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
        const double x = u.Var(builtin_var::x).Real();
        const double y = u.Var(builtin_var::y).Real();
        EXPECT_EQ(UnitVar(unit, var::_BeginInit).Real(), 1);
        for (double moved : {x - 320, y - 256}) {
            EXPECT_LE(std::abs(moved), 16);
            EXPECT_EQ(moved, static_cast<int>(moved));
            moves.insert(moved);
        }
        for (int step = 0; step < 3; ++step) Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
        EXPECT_EQ(u.Var(builtin_var::x).Real(), x);
        EXPECT_EQ(u.Var(builtin_var::y).Real(), y);
        DestroyUnit(unit);
    }
    EXPECT_GT(moves.size(), 10u);
}

}  // namespace flying_bird_species_run_test
