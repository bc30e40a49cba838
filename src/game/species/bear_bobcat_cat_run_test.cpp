// The bear, the bobcat and the cat made headless in the game's own data file as the level makes them: each one's
// name, sprite and values by biome and by whether it is the player's animal, its lists in order, and the coats its
// User Event 0 draws, again when it comes back after being eaten.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/testing/species_creation_room.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"

namespace bear_bobcat_cat_run_test {

using kzl::Value;
using namespace species_testing;

constexpr double kRed = 255;

using BearBobcatCatRun = SpeciesCreationRoom;

// The arctic bear that is not the player's is a polar bear: its own name and sprite, never a tint, and every
// other value of the black bear. The player's bear there, and every bear elsewhere, is the black bear.
TEST_F(BearBobcatCatRun, OnlyANonPlayerArcticBearIsAPolarBearAndKeepsEveryBlackBearValue) {
    const struct {
        const char* what;
        int biome;
        bool asPlayer;
        const char* tag;
        double sprite;
    } cases[] = {
        {"forest", kGreenForest, false, "BlackBear", sprites::spr_147_black_bear},
        {"farm", kFarm, false, "BlackBear", sprites::spr_147_black_bear},
        {"arctic", kArctic, false, "PolarBear", sprites::spr_000_polar_bear},
        {"arctic, the player's", kArctic, true, "BlackBear", sprites::spr_147_black_bear},
    };
    CInstance* blackBear = Make(objects::ObjBear);
    ASSERT_NE(blackBear, nullptr);
    const var::Slot shared[] = {var::_Fam,
                                var::_Cat,
                                var::_Vision,
                                var::_XSpeed,
                                var::_NPCReaction,
                                var::_NPCEndurance,
                                var::_ScoreMax,
                                var::_UnitPerSectionMax,
                                var::_PredInactiveMax,
                                var::_HPAttack,
                                var::_HPDefense,
                                var::_AggressivePerc,
                                var::_VoiceSound,
                                var::_PlayerScoreFactor,
                                var::_ImageSpeed,
                                var::_ShadowScale};
    for (const auto& c : cases) {
        CInstance* bear = Make(objects::ObjBear, c.biome, unit::kAnyLook, c.asPlayer);
        ASSERT_NE(bear, nullptr) << c.what;
        EXPECT_EQ(Tag(bear), c.tag) << c.what;
        EXPECT_EQ(Real(bear, var::_Spec), c.sprite) << c.what;
        EXPECT_EQ(Sprite(bear), c.sprite) << c.what;
        EXPECT_EQ(Real(bear, var::_FoodWebSprite), c.sprite) << c.what;
        for (var::Slot slot : shared) EXPECT_EQ(Real(bear, slot), Real(blackBear, slot)) << c.what << " slot " << slot;
        EXPECT_EQ(List(bear, var::_PreyList), List(blackBear, var::_PreyList)) << c.what;
        EXPECT_EQ(List(bear, var::_EnemyList), List(blackBear, var::_EnemyList)) << c.what;
    }
    CInstance* polar = Make(objects::ObjBear, kArctic);
    ASSERT_NE(polar, nullptr);
    EXPECT_EQ(TintsOfUserEvent(polar, 60), (std::map<double, int>{{kNoTint, 60}}));
}

// The food web reads the lists by position: each begins with the unit's own kind, then the record's entries in
// the record's order; the house cat's fox comes last.
TEST_F(BearBobcatCatRun, PreyAndEnemyListsHoldTheRecordsEntriesInOrder) {
    using namespace objects;
    const struct {
        int kind;
        int biome;
        std::vector<double> prey, enemies;
    } cases[] = {
        {ObjBear,
         kGreenForest,
         {ObjPond, ObjFruit, ObjEgg,    ObjCompactPrey, ObjSmallPrey,   ObjRabbit,    ObjFowl,
          ObjDeer, ObjGoat,  ObjHog,    ObjDogWild,     ObjDogDomestic, ObjLargedeer, ObjRaccoon,
          ObjOwl,  ObjSnake, ObjWeasel, ObjCat,         ObjFox,         ObjBobcat,    ObjEagle},
         {ObjBear, ObjWolf, ObjBovini, ObjPuma, ObjHuman}},
        {ObjBobcat,
         kGreenForest,
         {ObjPond, ObjEgg, ObjMiniPrey, ObjCompactPrey, ObjSmallPrey, ObjRabbit, ObjFowl, ObjDeer, ObjGoat, ObjHog,
          ObjRaccoon, ObjSnake, ObjWeasel},
         {ObjBobcat, ObjWolf, ObjDogWild, ObjDogDomestic, ObjPuma, ObjFox, ObjLargedeer, ObjBovini, ObjOwl, ObjCat}},
        {ObjCat,
         kGreenForest,
         {ObjPond, ObjSmallPrey, ObjMiniPrey},
         {ObjCat, ObjFowl, ObjDeer, ObjGoat, ObjHog, ObjWeasel, ObjRaccoon, ObjBobcat}},
        {ObjCat,
         kFarm,
         {ObjPond, ObjSmallPrey, ObjMiniPrey},
         {ObjCat, ObjFowl, ObjDeer, ObjGoat, ObjHog, ObjWeasel, ObjRaccoon, ObjBobcat, ObjFox}},
    };
    for (const auto& c : cases) {
        CInstance* unit = Make(c.kind, c.biome);
        ASSERT_NE(unit, nullptr) << c.kind;
        EXPECT_EQ(List(unit, var::_PreyList), c.prey) << c.kind << " in biome " << c.biome;
        EXPECT_EQ(List(unit, var::_EnemyList), c.enemies) << c.kind << " in biome " << c.biome;
    }
}

// Off the farm, or as the player's animal, the bobcat is itself; any other bobcat on the farm finds an empty list
// and takes the generic sprite. Its voice is set after the sprite either way.
TEST_F(BearBobcatCatRun, ABobcatOnTheFarmTakesTheGenericSpriteUnlessItIsThePlayers) {
    const struct {
        int biome;
        bool asPlayer;
        double sprite;
    } cases[] = {
        {kGreenForest, false, sprites::spr_151_bobcat},
        {kArctic, false, sprites::spr_151_bobcat},
        {kFarm, true, sprites::spr_151_bobcat},
        {kFarm, false, unit::kAnyLook},
    };
    for (const auto& c : cases) {
        CInstance* bobcat = Make(objects::ObjBobcat, c.biome, unit::kAnyLook, c.asPlayer);
        ASSERT_NE(bobcat, nullptr);
        EXPECT_EQ(Sprite(bobcat), c.sprite) << c.biome << " player " << c.asPlayer;
        EXPECT_EQ(Real(bobcat, var::_FoodWebSprite), c.sprite) << c.biome << " player " << c.asPlayer;
        EXPECT_EQ(Tag(bobcat), "Bobcat");
        EXPECT_EQ(Real(bobcat, var::_VoiceSound), sounds::snd_44_voice_bobcat);
        EXPECT_EQ(Real(bobcat, var::_HPAttack), 44);
        const double perSection = Real(bobcat, var::_UnitPerSectionMax);
        EXPECT_TRUE(perSection >= 4 && perSection <= 6) << perSection;
    }
}

// The cat's variant follows the sprite its list gives: only the farm's list holds the house cat, which gains the
// house bit and its own fight; any other list holds the wild cat. A wish for a sprite the list does
// not hold gives the list's entry, which the cat accepts without a report.
TEST_F(BearBobcatCatRun, TheCatIsAHouseCatOnlyOnTheFarmWhateverItWishesFor) {
    const struct {
        const char* what;
        int biome;
        double wish;
        const char* tag;
        double sprite;
        bool houseBit;
        double attack, defence, aggressive;
    } cases[] = {
        {"farm, house cat wished", kFarm, sprites::spr_090_house_cat, "Cat", 90, true, 12, 16, 45},
        {"farm, any look", kFarm, unit::kAnyLook, "Cat", 90, true, 12, 16, 45},
        {"farm, wild cat wished", kFarm, sprites::spr_154_wild_cat, "Cat", 90, true, 12, 16, 45},
        {"forest, any look", kGreenForest, unit::kAnyLook, "Wild Cat", 154, false, 15, 12, 65},
        {"arctic, house cat wished", kArctic, sprites::spr_090_house_cat, "Wild Cat", 154, false, 15, 12, 65},
        {"forest, bobcat wished", kGreenForest, sprites::spr_151_bobcat, "Wild Cat", 154, false, 15, 12, 65},
        {"farm, bobcat wished", kFarm, sprites::spr_151_bobcat, "Cat", 90, true, 12, 16, 45},
    };
    for (const auto& c : cases) {
        Reports().clear();
        CInstance* cat = Make(objects::ObjCat, c.biome, c.wish);
        ASSERT_NE(cat, nullptr) << c.what;
        EXPECT_EQ(Tag(cat), c.tag) << c.what;
        EXPECT_EQ(Real(cat, var::_Spec), c.sprite) << c.what;
        EXPECT_EQ(Sprite(cat), c.sprite) << c.what;
        EXPECT_EQ(Real(cat, var::_FoodWebSprite), c.sprite) << c.what;
        EXPECT_EQ(Get(cat, var::_Cat).Int64(), c.houseBit ? 0x12210 : 0x10210) << c.what;
        EXPECT_EQ(Real(cat, var::_HPAttack), c.attack) << c.what;
        EXPECT_EQ(Real(cat, var::_HPDefense), c.defence) << c.what;
        EXPECT_EQ(Real(cat, var::_AggressivePerc), c.aggressive) << c.what;
        EXPECT_EQ(Real(cat, var::_VoiceSound), sounds::snd_46_voice_cat) << c.what;
        kzl::Scope u(cat, cat, "test");
        const double height = u.Var(builtin_var::bbox_bottom).Real() - u.Var(builtin_var::bbox_top).Real();
        EXPECT_EQ(Real(cat, var::_NPCGrabOffsetY), static_cast<int64_t>(height) / 2) << c.what;
        EXPECT_TRUE(Reports().empty()) << c.what;
    }
}

// A tinted bobcat is grey half the time and white-grey or sandy a quarter each; a bear outside the arctic is sandy
// or grey; a cat outside the arctic is tinted half the time, with one of its four coats, and never in the arctic.
TEST_F(BearBobcatCatRun, UserEventZeroDrawsEachKindsCoatsAtTheirShares) {
    constexpr int kRuns = 4000;
    const struct {
        const char* what;
        int kind;
        int biome;
        std::map<double, double> shares;
    } cases[] = {
        {"bobcat",
         objects::ObjBobcat,
         kGreenForest,
         {{kNoTint, 0.65}, {kSilver, 0.175}, {kNearWhite, 0.0875}, {kSandy, 0.0875}}},
        {"bear", objects::ObjBear, kGreenForest, {{kNoTint, 0.65}, {kSilver, 0.175}, {kSandy, 0.175}}},
        {"cat",
         objects::ObjCat,
         kFarm,
         {{kNoTint, 0.5}, {kSandy, 0.125}, {kGrey, 0.125}, {kDarkGrey, 0.125}, {kSilver, 0.125}}},
        {"arctic cat", objects::ObjCat, kArctic, {{kNoTint, 1}}},
    };
    for (const auto& c : cases) {
        CInstance* unit = Make(c.kind, c.biome);
        ASSERT_NE(unit, nullptr) << c.what;
        const std::map<double, int> seen = TintsOfUserEvent(unit, kRuns);
        EXPECT_EQ(seen.size(), c.shares.size()) << c.what;
        for (const auto& [tint, share] : c.shares) {
            const double found = seen.count(tint) ? static_cast<double>(seen.at(tint)) / kRuns : 0;
            EXPECT_NEAR(found, share, 0.03) << c.what << " tint " << tint;
        }
    }
}

// Brought back after being eaten, each of the three draws its coat again rather than staying as it was.
TEST_F(BearBobcatCatRun, AReturningBearBobcatOrCatDrawsItsCoatAgain) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    for (int kind : {objects::ObjBear, objects::ObjBobcat, objects::ObjCat}) {
        CInstance* unit = Make(kind, kGreenForest);
        ASSERT_NE(unit, nullptr) << kind;
        std::map<double, int> seen;
        for (int i = 0; i < 40; ++i) {
            kzl::Scope u(unit, unit, "test");
            u.Self(var::_ImageBlend) = kRed;
            kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
            ++seen[Real(unit, var::_ImageBlend)];
        }
        EXPECT_EQ(seen.count(kRed), 0u) << kind;
        EXPECT_GT(seen.count(kNoTint), 0u) << kind;
        EXPECT_GT(seen.size(), 1u) << kind;
    }
}

}  // namespace bear_bobcat_cat_run_test
