// The puma, the wolf, the weasel with its skunk and badger, and the raccoon made headless in the game's own data
// file as the level makes them: each record field by field, the lists in order, the sprite checks with a sprite the
// data file lacks, the coats by biome and level percentage, the weasel's wish left for the next unit, and the coat
// of a unit that comes back after being eaten.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/species/testing/missing_sprite.h"
#include "game/species/testing/species_record_readout.h"
#include "game/species/testing/species_record_room.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"

namespace hunter_species_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using species_testing::Frames;
using species_testing::MissingSprite;
using species_testing::Programme;
using species_testing::ProgrammeSteps;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr double kRest = unit::kRest;
constexpr double kMove = unit::kMove;
constexpr double kSleep = unit::kSleep;
constexpr double kBlack = 0;
constexpr double kDarkBlue = 32 + 32 * 256 + 96 * 65536;
constexpr double kTeal = 0x808000;

class HunterSpeciesRun : public species_testing::SpeciesRecordRoom {
protected:
    void SetUp() override {
        SpeciesRecordRoom::SetUp();
        Seed(11);
    }
};

// Each species and variant, wished for by its sprite, against its record: identity, senses, counters, programme,
// vitals, frames and voice. The skunk and the badger keep every weasel value but their name, fight and frames.
TEST_F(HunterSpeciesRun, EachHunterAndVariantTakesItsRecord) {
    const struct {
        int kind;
        double wish;
        const char* tag;
        double sprite, family, category, vision, reaction, endurance, scorePart, scoreMax;
        double fewest, most;  // units per section
        double predatorSteps, preySteps;  // inactive times, at 50 steps a second
        ProgrammeSteps programme;
        std::vector<double> vitals;  // health gain, food loss, hydration loss, attack, defence, xp, aggressive
        std::vector<double> frames;
        double imageSpeed, shadow;
        std::set<double> voices;
    } cases[] = {
        {objects::ObjPuma, 188, "Puma", 188, 22, 0x10200, 576, 2, 10, 15, 60, 4, 5, 65, 45,
         {{kRest, 4}, {kMove, 15}, {kRest, 3}, {kMove, 12}, {kSleep, 5}},
         {2, 2, 2, 72, 52, 1, 80}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, 0.4, {69}},
        {objects::ObjWolf, 212, "Wolf", 212, 22, 0x10200, 576, 4, 10, 10, 50, 4, 5, 55, 25,
         {{kRest, 5}, {kMove, 18}, {kRest, 4}, {kMove, 12}, {kSleep, 5}},
         {2, 1.5, 1.5, 65, 45, 1, 100}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}, 20, 0.35, {81, 82}},
        {objects::ObjWeasel, 211, "Weasel", 211, 16, 0x10210, 448, 0, 8, 5, 20, 6, 8, 55, 25,
         {{kRest, 5}, {kMove, 14}, {kRest, 8}, {kMove, 8}, {kSleep, 10}},
         {1, 1, 1, 20, 15, 1, 45}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 20, 0.25, {79}},
        {objects::ObjWeasel, 193, "Skunk", 193, 16, 0x10210, 448, 0, 8, 5, 20, 6, 8, 55, 25,
         {{kRest, 5}, {kMove, 14}, {kRest, 8}, {kMove, 8}, {kSleep, 10}},
         {1, 1, 1, 18, 15, 1, 30}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.28, {79}},
        {objects::ObjWeasel, 146, "Badger", 146, 16, 0x10210, 448, 0, 8, 5, 20, 6, 8, 55, 25,
         {{kRest, 5}, {kMove, 14}, {kRest, 8}, {kMove, 8}, {kSleep, 10}},
         {2, 1, 0.5, 22, 18, 1, 45}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.28, {79}},
        {objects::ObjRaccoon, 192, "Raccoon", 192, 19, 0x10210, 352, 1, 8, 5, 20, 4, 6, 55, 25,
         {{kRest, 12}, {kMove, 14}, {kRest, 8}, {kSleep, 10}},
         {2, 1, 1, 32, 24, 1, 45}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.34, {71}},
    };
    SetLevel(kGreenForest, 50);
    for (const auto& c : cases) {
        CInstance* unit = Create(c.kind, c.wish);
        ASSERT_NE(unit, nullptr) << c.tag;
        ASSERT_EQ(kzl::Scope(unit, unit, "test").Var(builtin_var::room_speed).Real(), 50);
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag);
        EXPECT_EQ(Real(unit, var::_Spec), c.sprite) << c.tag;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.tag;
        EXPECT_EQ(Real(unit, var::_FoodWebSprite), c.sprite) << c.tag;
        EXPECT_EQ(Real(unit, var::_Fam), c.family) << c.tag;
        EXPECT_EQ(Real(unit, var::_Cat), c.category) << c.tag;
        EXPECT_EQ(Real(unit, var::_Vision), c.vision) << c.tag;
        EXPECT_EQ(Real(unit, var::_XSpeed), Global(var::SPEED_RUN).Real()) << c.tag;
        EXPECT_EQ(Real(unit, var::_YSpeed), Global(var::SPEED_RUN).Real()) << c.tag;
        EXPECT_EQ(Real(unit, var::_NPCReaction), c.reaction) << c.tag;
        EXPECT_EQ(Real(unit, var::_NPCEndurance), c.endurance) << c.tag;
        EXPECT_EQ(Real(unit, var::_NPCEnableDiag), 1) << c.tag;
        EXPECT_EQ(Real(unit, var::_ScorePart), c.scorePart) << c.tag;
        EXPECT_EQ(Real(unit, var::_ScoreMax), c.scoreMax) << c.tag;
        const double perSection = Real(unit, var::_UnitPerSectionMax);
        EXPECT_TRUE(perSection >= c.fewest && perSection <= c.most) << c.tag << " " << perSection;
        EXPECT_EQ(Real(unit, var::_PredInactiveMax), c.predatorSteps) << c.tag;
        EXPECT_EQ(Real(unit, var::_PreyInactiveMax), c.preySteps) << c.tag;
        EXPECT_EQ(Programme(unit), c.programme) << c.tag;
        const std::vector<double> vitals = {
            Real(unit, var::_VitalRateHealthGain), Real(unit, var::_VitalRateFoodLoss),
            Real(unit, var::_VitalRateHydrationLoss), Real(unit, var::_HPAttack), Real(unit, var::_HPDefense),
            Real(unit, var::_HPXpFactor), Real(unit, var::_AggressivePerc)};
        EXPECT_EQ(vitals, c.vitals) << c.tag;
        EXPECT_EQ(Real(unit, var::_ImageStyle), 0) << c.tag;
        EXPECT_EQ(Frames(unit), c.frames) << c.tag;
        EXPECT_EQ(Real(unit, var::_ImageSpeed), c.imageSpeed) << c.tag;
        EXPECT_EQ(Real(unit, var::_ShadowScale), c.shadow) << c.tag;
        EXPECT_EQ(c.voices.count(Real(unit, var::_VoiceSound)), 1u) << c.tag;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The weasel family is held by the middle of its height; the others set no grab point of their own.
TEST_F(HunterSpeciesRun, TheWeaselsAreGrabbedHalfTheirHeightDown) {
    SetLevel(kGreenForest, 50);
    for (double wish : {211.0, 193.0, 146.0}) {
        CInstance* unit = Create(objects::ObjWeasel, wish);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(Real(unit, var::_NPCGrabOffsetX), 0) << wish;
        EXPECT_EQ(Real(unit, var::_NPCGrabOffsetY), species_testing::BoxHeightShare(unit, 2)) << wish;
        DestroyUnit(unit);
    }
}

// The food web and the semi-random look read the lists by position: each enemy list begins with the unit's own
// kind, and the lists are the same on every level and for the player's animal.
TEST_F(HunterSpeciesRun, ListsHoldTheRecordsEntriesInOrderEverywhere) {
    using namespace objects;
    const struct {
        int kind;
        std::vector<double> prey, enemies, sprites;
    } cases[] = {
        {ObjPuma,
         {ObjPond, ObjEgg, ObjCompactPrey, ObjSmallPrey, ObjRabbit, ObjFowl, ObjDeer, ObjGoat, ObjHog, ObjLargedeer,
          ObjRaccoon, ObjOwl, ObjSnake, ObjWeasel, ObjCat, ObjFox, ObjDogWild, ObjDogDomestic, ObjEagle},
         {ObjPuma, ObjBovini, ObjBobcat, ObjWolf, ObjBear, ObjHuman},
         {188}},
        {ObjWolf,
         {ObjPond, ObjEgg, ObjCompactPrey, ObjSmallPrey, ObjRabbit, ObjFowl, ObjDeer, ObjGoat, ObjHog, ObjLargedeer,
          ObjRaccoon, ObjSnake, ObjWeasel, ObjCat, ObjFox},
         {ObjWolf, ObjBovini, ObjDogWild, ObjDogDomestic, ObjBobcat, ObjOwl, ObjEagle, ObjPuma, ObjBear},
         {212}},
        {ObjWeasel,
         {ObjPond, ObjMiniPrey, ObjEgg, ObjCompactPrey, ObjSmallPrey, ObjRabbit, ObjFowl, ObjSnake},
         {ObjWeasel, ObjCat, ObjDeer, ObjGoat, ObjHog, ObjRaccoon, ObjHuman},
         {211, 193, 146}},
        {ObjRaccoon,
         {ObjPond, ObjEgg, ObjFruit, ObjMiniPrey, ObjCompactPrey, ObjSmallPrey, ObjRabbit, ObjFowl, ObjSnake},
         {ObjRaccoon, ObjDeer, ObjGoat, ObjHog, ObjFox, ObjCat, ObjBovini, ObjLargedeer, ObjWeasel},
         {192}},
    };
    for (const auto& c : cases) {
        for (double biome : {kGreenForest, kArctic, kFarm, kDesert}) {
            for (bool asPlayer : {false, true}) {
                SetLevel(biome, 50);
                CInstance* unit = asPlayer ? CreatePlayers(c.kind, unit::kAnyLook) : Create(c.kind, unit::kAnyLook);
                ASSERT_NE(unit, nullptr) << c.kind;
                EXPECT_EQ(List(unit, var::_PreyList), c.prey) << c.kind << " biome " << biome << " " << asPlayer;
                EXPECT_EQ(List(unit, var::_EnemyList), c.enemies) << c.kind << " biome " << biome << " " << asPlayer;
                EXPECT_EQ(List(unit, var::_SpecList), c.sprites) << c.kind << " biome " << biome << " " << asPlayer;
                DestroyUnit(unit);
            }
        }
    }
}

// With its sprite missing from the data file the list yields no particular look: the puma, the wolf and the weasel
// report it and wear their species sprite; the raccoon reports it and keeps the wish-less look, the object's own
// sprite and its name.
TEST_F(HunterSpeciesRun, AMissingSpriteIsReportedAndReplacedButTheRaccoonKeepsIt) {
    const struct {
        int kind;
        double sprite;
        double spec;
        const char* tag;
    } cases[] = {
        {objects::ObjPuma, 188, 188, "Puma"},
        {objects::ObjWolf, 212, 212, "Wolf"},
        {objects::ObjWeasel, 211, 211, "Weasel"},
        {objects::ObjRaccoon, 192, unit::kAnyLook, "Raccoon"},
    };
    SetLevel(kGreenForest, 50);
    for (const auto& c : cases) {
        SetGlobal(var::SavedPresetSpec, -1);
        game_testing::SpeciesRoomLines().clear();
        CInstance* unit = nullptr;
        {
            MissingSprite missing(c.sprite);
            unit = Create(c.kind, c.sprite);
        }
        ASSERT_NE(unit, nullptr) << c.tag;
        EXPECT_EQ(SpecErrorReports(), 1) << c.tag;
        EXPECT_EQ(Real(unit, var::_Spec), c.spec) << c.tag;
        EXPECT_EQ(Real(unit, var::_FoodWebSprite), c.spec) << c.tag;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.tag;
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag);
        DestroyUnit(unit);
    }
}

// Outside the arctic the level's percentage gives every puma of the level a coat from the same pair of draws: a
// light one up to 22, a dark one up to 44, none from 45. A puma brought back after being eaten is untinted.
TEST_F(HunterSpeciesRun, ThePumasCoatFollowsTheLevelsPercentage) {
    const struct {
        double biome, percent;
        std::set<double> coats;
    } cases[] = {
        {kArctic, 10, {kNoTint}},
        {kGreenForest, 1, {kSand, kBrown, kOrange}},
        {kGreenForest, 22, {kSand, kBrown, kOrange}},
        {kDesert, 23, {kDarkBlue, kBlack}},
        {kGreenForest, 44, {kDarkBlue, kBlack}},
        {kGreenForest, 45, {kNoTint}},
        {kFarm, 90, {kNoTint}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, c.percent);
        EXPECT_EQ(Keys(CoatsOfCreate(objects::ObjPuma, unit::kAnyLook, 60)), c.coats)
            << "biome " << c.biome << " percent " << c.percent;
    }
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kGreenForest, 10);
    CInstance* puma = Create(objects::ObjPuma, unit::kAnyLook);
    ASSERT_NE(puma, nullptr);
    ASSERT_NE(Real(puma, var::_ImageBlend), kNoTint);
    kzl::Scope u(puma, puma, "test");
    kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
    EXPECT_EQ(Real(puma, var::_ImageBlend), kNoTint);
}

// The skunk is never tinted; the badger only off the arctic, a third of the time; the weasel only off the arctic,
// 16 % of the time (a 40 % chance of a 40 % tint).
TEST_F(HunterSpeciesRun, TheWeaselFamilysCoatsByVariantAndBiome) {
    constexpr int kUnits = 500;
    const struct {
        const char* what;
        double wish, biome;
        std::map<double, double> shares;
    } cases[] = {
        {"skunk, forest", 193, kGreenForest, {{kNoTint, 1}}},
        {"skunk, desert", 193, kDesert, {{kNoTint, 1}}},
        {"badger, arctic", 146, kArctic, {{kNoTint, 1}}},
        {"badger, forest", 146, kGreenForest, {{kNoTint, 0.65}, {kSilver, 0.35 / 3}, {kSand, 0.35 / 3}, {kBrown, 0.35 / 3}}},
        {"weasel, arctic", 211, kArctic, {{kNoTint, 1}}},
        {"weasel, forest", 211, kGreenForest, {{kNoTint, 0.84}, {kPale, 0.04}, {kSilver, 0.08}, {kTeal, 0.04}}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        const std::map<double, int> seen = CoatsOfCreate(objects::ObjWeasel, c.wish, kUnits);
        EXPECT_EQ(seen.size(), c.shares.size()) << c.what;
        for (const auto& [coat, share] : c.shares) {
            const double found = seen.count(coat) ? static_cast<double>(seen.at(coat)) / kUnits : 0;
            EXPECT_NEAR(found, share, 0.05) << c.what << " coat " << coat;
        }
    }
}

// A weasel made with no particular wish turns the level's wish into the semi-random one about 85 times in 100, and
// the wish stays so for the next unit; a weasel wished for by its sprite leaves the wish alone.
TEST_F(HunterSpeciesRun, AWishlessWeaselUsuallyLeavesTheSemiRandomWishBehind) {
    SetLevel(kGreenForest, 50);
    for (double seed : {3.0, 17.0}) {
        Seed(seed);
        constexpr int kUnits = 600;
        int leftSemiRandom = 0;
        for (int i = 0; i < kUnits; ++i) {
            CInstance* weasel = Create(objects::ObjWeasel, unit::kAnyLook);
            ASSERT_NE(weasel, nullptr);
            const double wish = Global(var::PreseteSpec).Real();
            ASSERT_TRUE(wish == unit::kSemiRandomLook || wish == unit::kAnyLook) << wish;
            if (wish == unit::kSemiRandomLook) ++leftSemiRandom;
            DestroyUnit(weasel);
        }
        EXPECT_NEAR(static_cast<double>(leftSemiRandom) / kUnits, 0.85, 0.04) << "seed " << seed;
    }
    for (double wish : {211.0, 193.0, 146.0}) {
        CInstance* weasel = Create(objects::ObjWeasel, wish);
        ASSERT_NE(weasel, nullptr);
        EXPECT_EQ(Global(var::PreseteSpec).Real(), wish);
        DestroyUnit(weasel);
    }
}

// Two wolves in three howl with the first voice, the rest with the second. Each biome gives the wolf its own
// coats at its own share, drawn again when a wolf comes back after being eaten.
TEST_F(HunterSpeciesRun, TheWolfsVoiceAndItsCoatsByBiome) {
    constexpr int kUnits = 1000;
    SetLevel(kGreenForest, 50);
    std::map<double, int> voices;
    for (int i = 0; i < kUnits; ++i) {
        CInstance* wolf = Create(objects::ObjWolf, unit::kAnyLook);
        ASSERT_NE(wolf, nullptr);
        ++voices[Real(wolf, var::_VoiceSound)];
        DestroyUnit(wolf);
    }
    EXPECT_EQ(Keys(voices), (std::set<double>{81, 82}));
    EXPECT_NEAR(static_cast<double>(voices[81]) / kUnits, 2.0 / 3, 0.04);

    const struct {
        double biome;
        std::map<double, double> shares;
    } cases[] = {
        {kArctic, {{kNoTint, 0.6}, {kSilver, 0.4}}},
        {kDesert, {{kNoTint, 0.6}, {kSand, 0.2}, {kBrown, 0.2}}},
        {kFarm, {{kNoTint, 0.6}, {kSand, 0.2}, {kBrown, 0.2}}},
        {kGreenForest, {{kNoTint, 0.8}, {kCharcoal, 0.1}, {kBlack, 0.1}}},
        {kSwamp, {{kNoTint, 0.8}, {kCharcoal, 0.1}, {kBlack, 0.1}}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        const std::map<double, int> seen = CoatsOfCreate(objects::ObjWolf, unit::kAnyLook, kUnits);
        EXPECT_EQ(seen.size(), c.shares.size()) << "biome " << c.biome;
        for (const auto& [coat, share] : c.shares) {
            const double found = seen.count(coat) ? static_cast<double>(seen.at(coat)) / kUnits : 0;
            EXPECT_NEAR(found, share, 0.04) << "biome " << c.biome << " coat " << coat;
        }
    }

    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kDesert, 50);
    CInstance* wolf = Create(objects::ObjWolf, unit::kAnyLook);
    ASSERT_NE(wolf, nullptr);
    std::map<double, int> comeBack;
    for (int i = 0; i < 60; ++i) {
        kzl::Scope u(wolf, wolf, "test");
        u.Self(var::_ImageBlend) = kRed;
        kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
        ++comeBack[Real(wolf, var::_ImageBlend)];
    }
    EXPECT_EQ(comeBack.count(kRed), 0u);
    EXPECT_EQ(Keys(comeBack), (std::set<double>{kNoTint, kSand, kBrown}));
}

}  // namespace hunter_species_run_test
