// Small prey made in the game's own data file, run headless in the game room: the looks each biome lists, every
// variant's record, the bullfrog's draw, the presets honoured and ignored, the tints of level and unit, and the nest
// made at the first begin step.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace small_prey_species_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitList;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr int64_t kRareBit = 0x800;
constexpr double kNestObject = objects::ObjDecoNestSmallPrey;

class SmallPreySpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Prey(double preset) { return Create(objects::ObjSmallPrey, preset); }
};

class SmallPreySpeciesScripted : public game_testing::ScriptedSpeciesRoomTest {
protected:
    CInstance* Prey(double preset) { return Create(objects::ObjSmallPrey, preset); }
};

// Each biome lists its looks; the arctic's only its rodent, the squirrel and the possum, none of them tinted,
// whatever the level's percentage.
TEST_F(SmallPreySpeciesRun, EachBiomeListsItsLooksAndTheArcticsAreUntinted) {
    const struct {
        double biome;
        std::vector<double> looks;
    } cases[] = {
        {kSwamp, {202, 198, 199, 195, 201, 196, 197}},
        {kArctic, {200, 203, 201}},
        {kGreenForest, {202, 198, 199, 195, 203, 201, 196}},
        {kFarm, {202, 198, 199, 195, 203, 201, 196}},
        {kDesert, {202, 198, 199, 195, 203, 201, 196}},
    };
    Seed(4);
    for (const auto& c : cases) {
        SetLevel(c.biome, 5);
        CInstance* unit = Prey(242);
        ASSERT_NE(unit, nullptr) << c.biome;
        EXPECT_EQ(UnitList(unit, var::_SpecList), c.looks) << c.biome;
        DestroyUnit(unit);
    }
    SetLevel(kArctic, 5);
    std::set<double> seen;
    for (int i = 0; i < 90; ++i) {
        CInstance* unit = Prey(i % 2 == 0 ? 242 : 195);
        ASSERT_NE(unit, nullptr);
        seen.insert(UnitSprite(unit));
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), kNoTint) << UnitSprite(unit);
        DestroyUnit(unit);
    }
    EXPECT_EQ(seen, (std::set<double>{200, 201, 203}));
    EXPECT_EQ(SpecErrorReports(), 0);
}

// Every variant's rows, with the draws at their first answers (the frog's draw queued); all share the base's
// radius of a quarter view, turn every 12 steps, reserve nothing, and hunt the mini prey.
TEST_F(SmallPreySpeciesScripted, EachVariantTakesItsRecord) {
    const struct {
        double preset, biome, draw;
        const char* tag;
        double sprite, spec, foodWeb;
        int64_t cat;
        var::Slot speed;
        double vision, scoreMax, perSection, attack, defence, imageSpeed, shadow, nest, voice;
        bool drinks;
    } cases[] = {
        {202, kGreenForest, 0, "Rat", 202, 202, 202, 0x20018, var::SPEED_SLOW, 352, 10, 18, 4, 4, 30, 0.2, 100, 72, false},
        {198, kGreenForest, 0, "Mouse", 198, 198, 202, 0x20018, var::SPEED_SLOW, 352, 10, 18, 4, 4, 30, 0.2, 100, 72, false},
        {199, kSwamp, 0, "Mouse", 199, 199, 202, 0x20018, var::SPEED_SLOW, 352, 10, 18, 4, 4, 30, 0.2, 100, 72, false},
        {200, kArctic, 0, "Rodent", 200, 200, 202, 0x20018, var::SPEED_WALK, 352, 10, 18, 4, 4, 30, 0.2, 100, 72, false},
        {203, kArctic, 0, "Squirrel", 203, 203, 203, 0x20010, var::SPEED_WALK, 352, 15, 18, 8, 8, 30, 0.2, -4, 79, false},
        {195, kGreenForest, 20, "Frog", 195, 195, 195, 0x20008, var::SPEED_SLUG, 256, 10, 18, 4, 4, 35, 0.2, -4, 58, true},
        {195, kFarm, 19, "Bullfrog", 194, 195, 194, 0x20008, var::SPEED_MOLASS, 256, 100, 1, 5, 8, 25, 0.2, -4, 59, true},
        {196, kDesert, 0, "Lizard", 196, 196, 196, 0x20008, var::SPEED_SLOW, 256, 10, 18, 4, 4, 25, 0, -4, -4, true},
        {197, kSwamp, 0, "Lizard", 197, 197, 196, 0x20008, var::SPEED_SLOW, 256, 10, 18, 4, 4, 25, 0, -4, -4, true},
        {201, kArctic, 0, "Possum", 201, 201, 201, 0x20000, var::SPEED_SLOW, 352, 10, 18, 8, 8, 30, 0.2, -4, 72, false},
    };
    SetGlobal(var::ViewWidth, 1024);
    for (const auto& c : cases) {
        const std::string label = c.tag + std::string(" ") + std::to_string(int(c.sprite));
        SetLevel(c.biome, 99);
        Draws().ranges.assign({c.draw});
        CInstance* unit = Prey(c.preset);
        ASSERT_NE(unit, nullptr) << label;
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag) << label;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << label;
        EXPECT_EQ(UnitVar(unit, var::_Spec).Real(), c.spec) << label;
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.foodWeb) << label;
        EXPECT_EQ(UnitVar(unit, var::_Fam).Real(), 14) << label;
        EXPECT_EQ(UnitVar(unit, var::_Cat).Int64(), c.cat) << label;
        EXPECT_EQ(UnitVar(unit, var::_XSpeed).Real(), Global(c.speed).Real()) << label;
        EXPECT_EQ(UnitVar(unit, var::_YSpeed).Real(), Global(c.speed).Real()) << label;
        EXPECT_EQ(UnitVar(unit, var::_Vision).Real(), c.vision) << label;
        EXPECT_EQ(UnitVar(unit, var::_ScoreMax).Real(), c.scoreMax) << label;
        EXPECT_EQ(UnitVar(unit, var::_UnitPerSectionMax).Real(), c.perSection) << label;
        EXPECT_EQ(UnitVar(unit, var::_HPAttack).Real(), c.attack) << label;
        EXPECT_EQ(UnitVar(unit, var::_HPDefense).Real(), c.defence) << label;
        EXPECT_EQ(UnitVar(unit, var::_ImageSpeed).Real(), c.imageSpeed) << label;
        EXPECT_DOUBLE_EQ(UnitVar(unit, var::_ShadowScale).Real(), c.shadow) << label;
        EXPECT_EQ(UnitVar(unit, var::_NestObjectType).Real(), c.nest) << label;
        EXPECT_EQ(UnitVar(unit, var::_VoiceSound).Real(), c.voice) << label;
        EXPECT_EQ(UnitVar(unit, var::_NPCRadius).Real(), 256) << label;
        EXPECT_EQ(UnitVar(unit, var::_SynchCountMax).Real(), 12) << label;
        EXPECT_EQ(UnitVar(unit, var::_ReserveSpace).Real(), 0) << label;
        EXPECT_EQ(UnitVar(unit, var::_PostInit).Real(), 0) << label;
        const std::vector<double> prey = c.drinks ? std::vector<double>{objects::ObjMiniPrey, objects::ObjPond}
                                                  : std::vector<double>{objects::ObjMiniPrey};
        EXPECT_EQ(UnitList(unit, var::_PreyList), prey) << label;
        kzl::Scope u(unit, unit, "test");
        const int64_t height = (u.Var(builtin_var::bbox_bottom) - u.Var(builtin_var::bbox_top)).Int64();
        EXPECT_EQ(UnitVar(unit, var::_NPCGrabOffsetX).Real(), 0) << label;
        EXPECT_EQ(UnitVar(unit, var::_NPCGrabOffsetY).Real(), static_cast<double>(height / 3)) << label;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The enemy list opens with the unit's own kind, then the compact prey, the fowl, the rabbit and the fowl again;
// the wandering radius drops the view width's fraction.
TEST_F(SmallPreySpeciesRun, TheFowlIsAnEnemyTwiceAndTheRadiusIsWhole) {
    SetLevel(kGreenForest, 50);
    SetGlobal(var::ViewWidth, 1023.9);
    CInstance* unit = Prey(202);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(UnitList(unit, var::_EnemyList),
              (std::vector<double>{objects::ObjSmallPrey, objects::ObjCompactPrey, objects::ObjFowl,
                                   objects::ObjRabbit, objects::ObjFowl}));
    EXPECT_EQ(UnitVar(unit, var::_NPCRadius).Real(), 255);
}

// A frog outside the arctic becomes a bullfrog when its draw from 1 to 100 is below 20.
TEST_F(SmallPreySpeciesScripted, AFrogBecomesABullfrogBelowTwenty) {
    const struct {
        double draw, sprite;
    } cases[] = {{1, 194}, {19, 194}, {20, 195}, {100, 195}};
    for (double biome : {kGreenForest, kSwamp}) {
        SetLevel(biome, 99);
        for (const auto& c : cases) {
            Draws().ranges.assign({c.draw});
            CInstance* unit = Prey(195);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(UnitSprite(unit), c.sprite) << biome << " draw " << c.draw;
            EXPECT_EQ(UnitVar(unit, var::_Spec).Real(), 195) << biome << " draw " << c.draw;
            EXPECT_TRUE(Draws().ranges.empty()) << biome << " draw " << c.draw;
            DestroyUnit(unit);
        }
    }
}

// The swamp's lizard look is honoured only in the swamp; elsewhere, and for a sprite of another species, the unit
// takes a listed look with no report.
TEST_F(SmallPreySpeciesRun, APresetOutsideTheListGivesAListedLookWithoutAReport) {
    Seed(11);
    SetLevel(kSwamp, 50);
    CInstance* swampLizard = Prey(197);
    ASSERT_NE(swampLizard, nullptr);
    EXPECT_EQ(UnitSprite(swampLizard), 197);
    EXPECT_EQ(UnitVar(swampLizard, var::_FoodWebSprite).Real(), 196);
    DestroyUnit(swampLizard);
    const std::set<double> forestLooks = {194, 195, 196, 198, 199, 201, 202, 203};
    SetLevel(kGreenForest, 50);
    std::set<double> seen;
    for (int i = 0; i < 60; ++i) {
        CInstance* unit = Prey(i % 2 == 0 ? 197 : 150);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(forestLooks.count(UnitSprite(unit)), 1u) << UnitSprite(unit);
        seen.insert(UnitVar(unit, var::_Spec).Real());
        DestroyUnit(unit);
    }
    EXPECT_GE(seen.size(), 5u);
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The level's tints fall in equal bands below their level, each slot's shade drawn per unit; the squirrel, the
// lizard and the possum draw their own tint per unit; the arctic tints none. The lizard and the possum draw their
// rare bit first.
TEST_F(SmallPreySpeciesScripted, TheTintsOfTheLevelAndOfTheUnit) {
    const double golden = 220 + 180 * 256 + 10 * 65536;
    const double lemon = 240 + 240 * 256;
    const double green = 255 * 256;
    const double blue = 255 * 65536;
    const double blush = 248 + 200 * 256 + 200 * 65536;
    const double magenta = 255 + 255 * 65536;
    const struct {
        const char* name;
        double preset, biome, percent, draw;
        std::deque<int> picks;
        std::deque<double> randoms, irandoms;
        double blend;
        bool rare;
    } cases[] = {
        {"rat, first band", 202, kGreenForest, 16, 0, {0}, {}, {}, kSilver, false},
        {"rat, first band's second shade", 202, kGreenForest, 16, 0, {1}, {}, {}, kSand, false},
        {"rat, second band", 202, kGreenForest, 32, 0, {1, 1}, {}, {}, golden, false},
        {"rat, third band", 202, kGreenForest, 48, 0, {1, 1, 1}, {}, {}, 0, false},
        {"rat, past the bands", 202, kGreenForest, 49, 0, {}, {}, {}, kNoTint, false},
        {"arctic rodent", 200, kArctic, 1, 0, {}, {}, {}, kNoTint, false},
        {"frog, first band", 195, kGreenForest, 15, 50, {}, {}, {}, green, false},
        {"frog, second band", 195, kGreenForest, 30, 50, {}, {}, {}, blue, false},
        {"frog, third band", 195, kGreenForest, 44, 50, {}, {}, {}, lemon, false},
        {"frog, at its level", 195, kGreenForest, 45, 50, {}, {}, {}, kNoTint, false},
        {"bullfrog, second band", 195, kGreenForest, 34, 1, {}, {}, {}, blue, false},
        {"bullfrog, at its level", 195, kGreenForest, 35, 1, {}, {}, {}, kNoTint, false},
        {"squirrel", 203, kGreenForest, 1, 0, {}, {0}, {1}, blush, false},
        {"squirrel, chance failed", 203, kGreenForest, 1, 0, {}, {40.5}, {1}, kNoTint, false},
        {"arctic squirrel", 203, kArctic, 1, 0, {}, {0}, {1}, kNoTint, false},
        {"lizard", 196, kGreenForest, 1, 0, {}, {99, 0}, {7}, magenta, false},
        {"rare lizard", 196, kGreenForest, 1, 0, {}, {0, 99}, {}, kNoTint, true},
        {"possum", 201, kGreenForest, 1, 0, {}, {0, 0}, {1}, kSand, true},
        {"arctic possum", 201, kArctic, 1, 0, {}, {99, 0}, {1}, kNoTint, false},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, c.percent);
        // After the parents' draws, the record's first irandom is the units per section's.
        Draws().picks = {0, 0};
        Draws().picks.insert(Draws().picks.end(), c.picks.begin(), c.picks.end());
        Draws().ranges.assign({c.draw});
        Draws().randoms = c.randoms;
        Draws().irandoms = {0, 0, 0};
        Draws().irandoms.insert(Draws().irandoms.end(), c.irandoms.begin(), c.irandoms.end());
        CInstance* unit = Prey(c.preset);
        ASSERT_NE(unit, nullptr) << c.name;
        EXPECT_EQ(UnitVar(unit, var::_ImageBlend).Real(), c.blend) << c.name;
        EXPECT_EQ((UnitVar(unit, var::_Cat).Int64() & kRareBit) != 0, c.rare) << c.name;
        DestroyUnit(unit);
    }
}

// The rat, the mice and the arctic rodent make their nest at their first begin step (the first of them a new one,
// the others join it) and show their shadow at 0.35 from then on; the other variants keep their own shadow and make
// none.
TEST_F(SmallPreySpeciesRun, NestingPreyMakeTheirNestAtTheFirstBeginStep) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    // A unit joins a nest within half a view of it.
    SetGlobal(var::ViewWidth, 1024);
    SetGlobal(var::ViewHeight, 768);
    const struct {
        double preset, biome;
        bool nests;
        double shadow;
    } cases[] = {
        {203, kArctic, false, 0.2}, {196, kDesert, false, 0},     {201, kGreenForest, false, 0.2},
        {202, kGreenForest, true, 0.35}, {198, kFarm, true, 0.35}, {199, kSwamp, true, 0.35},
        {200, kArctic, true, 0.35},
    };
    bool nestMade = false;
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        CInstance* unit = Prey(c.preset);
        ASSERT_NE(unit, nullptr) << c.preset;
        Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent);
        nestMade = nestMade || c.nests;
        kzl::Scope u(unit, unit, "test");
        EXPECT_EQ(fn::instance_number(u, kNestObject).Real(), nestMade ? 1 : 0) << c.preset;
        EXPECT_EQ(UnitVar(unit, var::_PostInit).Real(), c.nests ? 1 : 0) << c.preset;
        EXPECT_DOUBLE_EQ(UnitVar(unit, var::_ShadowScale).Real(), c.shadow) << c.preset;
        if (c.nests) {
            const kzl::Value nest = UnitVar(unit, var::_NestInst);
            ASSERT_TRUE(fn::instance_exists(u, nest)) << c.preset;
            EXPECT_EQ(kzl::TargetVar(Value_GetInt32(nest.Raw()), builtin_var::object_index).Real(), kNestObject)
                << c.preset;
        }
        DestroyUnit(unit);
    }
}

}  // namespace small_prey_species_run_test
