// The wild dog, the farm dog and the fox made headless in the game's own data file as the level makes them: the
// sprite each takes by biome, wish and whether it is the player's animal, the reports of a sprite it replaces, its
// lists in order, the coats its Create draws, the fox's two variants and the level-wide coat each wears, and the
// fox's first begin step.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/testing/species_creation_room.h"
#include "game_asset_indices.h"

namespace dogs_and_fox_run_test {

using kzl::Value;
using namespace species_testing;

constexpr double kBlack = 0;
constexpr double kRusset = 130 + 88 * 256 + 45 * 65536;
constexpr int kSemiRandomWish = 225;

using DogsAndFoxRun = SpeciesCreationRoom;

// The wild dog is always drawn as itself. Only on the farm, and not as the player's animal, does its list stay
// empty: the generic sprite it gets there is reported, once while the same wish recurs, and replaced.
TEST_F(DogsAndFoxRun, TheWildDogAlwaysTakesItsSpriteAndReportsTheFarmsEmptyListOnce) {
    const struct {
        const char* what;
        int biome;
        bool asPlayer;
        size_t reports;
    } cases[] = {
        {"forest", kGreenForest, false, 0},
        {"farm, the player's", kFarm, true, 0},
        {"farm", kFarm, false, 1},
        {"farm again", kFarm, false, 0},
    };
    for (const auto& c : cases) {
        Reports().clear();
        CInstance* dog = Make(objects::ObjDogWild, c.biome, unit::kAnyLook, c.asPlayer);
        ASSERT_NE(dog, nullptr) << c.what;
        EXPECT_EQ(Tag(dog), "Wild Dog") << c.what;
        EXPECT_EQ(Real(dog, var::_Spec), sprites::spr_162_wild_dog) << c.what;
        EXPECT_EQ(Sprite(dog), sprites::spr_162_wild_dog) << c.what;
        EXPECT_EQ(Real(dog, var::_FoodWebSprite), sprites::spr_162_wild_dog) << c.what;
        ASSERT_EQ(Reports().size(), c.reports) << c.what;
        if (c.reports > 0) {
            EXPECT_NE(Reports()[0].find("ObjDogWild Preset sprite:spr_242"), std::string::npos) << Reports()[0];
        }
    }
}

// The farm dog has no guard: off the farm it keeps the generic sprite, silently. Its food-web sprite is always the
// farm dog's. Each dog's coat comes from its own set: the dark grey only on the wild dog, black only on a farm dog
// with the wild dog's sprite, silver on a farm dog with any other.
TEST_F(DogsAndFoxRun, EachDogKeepsTheSpriteItsListGivesAndWearsOnlyItsOwnCoats) {
    const struct {
        const char* what;
        int kind;
        int biome;
        double wish;
        double sprite;
        double foodWebSprite;
        std::set<double> coats;
    } cases[] = {
        {"wild dog", objects::ObjDogWild, kGreenForest, unit::kAnyLook, 162, 162, {kNoTint, kSandy, kDarkGrey}},
        {"farm dog off the farm",
         objects::ObjDogDomestic,
         kGreenForest,
         unit::kAnyLook,
         242,
         92,
         {kNoTint, kSandy, kSilver}},
        {"farm dog, wild dog's sprite", objects::ObjDogDomestic, kFarm, 162, 162, 92, {kNoTint, kSandy, kBlack}},
        {"farm dog, its own sprite", objects::ObjDogDomestic, kFarm, 92, 92, 92, {kNoTint, kSandy, kSilver}},
    };
    for (const auto& c : cases) {
        Reports().clear();
        CInstance* dog = Make(c.kind, c.biome, c.wish);
        ASSERT_NE(dog, nullptr) << c.what;
        EXPECT_EQ(Sprite(dog), c.sprite) << c.what;
        EXPECT_EQ(Real(dog, var::_Spec), c.sprite) << c.what;
        EXPECT_EQ(Real(dog, var::_FoodWebSprite), c.foodWebSprite) << c.what;
        EXPECT_EQ(Real(dog, var::_HPAttack), 62) << c.what;
        const double voice = Real(dog, var::_VoiceSound);
        EXPECT_TRUE(voice == sounds::snd_53_voice_dogs || voice == sounds::snd_54_voice_dogs) << c.what;
        Remove(dog);
        EXPECT_EQ(TintsOfCreate(c.kind, c.biome, c.wish, 150), c.coats) << c.what;
        if (c.kind == objects::ObjDogDomestic) {
            EXPECT_TRUE(Reports().empty()) << c.what;
        }
    }
}

// The lists in order after the unit's own kind; a fox that is not the player's, on the farm, also keeps away from
// the cat.
TEST_F(DogsAndFoxRun, PreyAndEnemyListsHoldTheRecordsEntriesInOrder) {
    using namespace objects;
    const std::vector<double> foxPrey = {ObjPond,      ObjFruit,  ObjEgg,  ObjMiniPrey, ObjCompactPrey,
                                         ObjSmallPrey, ObjRabbit, ObjFowl, ObjSnake,    ObjWeasel};
    const std::vector<double> foxEnemies = {ObjFox,     ObjBovini, ObjLargedeer, ObjDeer,  ObjGoat,
                                            ObjRaccoon, ObjHog,    ObjOwl,       ObjBobcat};
    std::vector<double> foxEnemiesOnFarm = foxEnemies;
    foxEnemiesOnFarm.push_back(ObjCat);
    const struct {
        const char* what;
        int kind;
        int biome;
        bool asPlayer;
        std::vector<double> prey, enemies;
    } cases[] = {
        {"wild dog",
         ObjDogWild,
         kGreenForest,
         false,
         {ObjPond, ObjCompactPrey, ObjSmallPrey, ObjRaccoon, ObjOwl, ObjSnake, ObjWeasel, ObjFox, ObjDeer, ObjEgg,
          ObjRabbit, ObjFowl, ObjGoat, ObjHog},
         {ObjDogWild, ObjBovini, ObjLargedeer, ObjWolf, ObjBobcat, ObjEagle}},
        {"farm dog",
         ObjDogDomestic,
         kFarm,
         false,
         {ObjPond, ObjCompactPrey, ObjSmallPrey, ObjRaccoon, ObjOwl, ObjSnake, ObjWeasel, ObjFox},
         {ObjDogDomestic, ObjBovini, ObjLargedeer, ObjWolf, ObjBobcat, ObjEagle}},
        {"fox in the forest", ObjFox, kGreenForest, false, foxPrey, foxEnemies},
        {"fox on the farm", ObjFox, kFarm, false, foxPrey, foxEnemiesOnFarm},
        {"player's fox on the farm", ObjFox, kFarm, true, foxPrey, foxEnemies},
    };
    for (const auto& c : cases) {
        CInstance* unit = Make(c.kind, c.biome, unit::kAnyLook, c.asPlayer);
        ASSERT_NE(unit, nullptr) << c.what;
        EXPECT_EQ(List(unit, var::_PreyList), c.prey) << c.what;
        EXPECT_EQ(List(unit, var::_EnemyList), c.enemies) << c.what;
    }
}

// A coyote is made from the fox's object with its own name, voice, fight and frames; the player's animal has only
// the fox in its list, so even a wish for the coyote gives a fox.
TEST_F(DogsAndFoxRun, TheFoxObjectGivesAFoxOrACoyoteButThePlayersIsAlwaysAFox) {
    const struct {
        const char* what;
        double wish;
        bool asPlayer;
        const char* tag;
        double sprite;
        double attack, defence, upEnd, downStart;
        std::set<double> voices;
    } cases[] = {
        {"coyote wished",
         157,
         false,
         "Coyote",
         157,
         40,
         26,
         11,
         12,
         {sounds::snd_49_voice_coyote, sounds::snd_50_voice_coyote}},
        {"fox wished", 171, false, "Fox", 171, 38, 24, 10, 11, {sounds::snd_57_voice_fox}},
        {"player, coyote wished", 157, true, "Fox", 171, 38, 24, 10, 11, {sounds::snd_57_voice_fox}},
        {"player, any look", unit::kAnyLook, true, "Fox", 171, 38, 24, 10, 11, {sounds::snd_57_voice_fox}},
    };
    for (const auto& c : cases) {
        CInstance* fox = Make(objects::ObjFox, kGreenForest, c.wish, c.asPlayer);
        ASSERT_NE(fox, nullptr) << c.what;
        EXPECT_EQ(Tag(fox), c.tag) << c.what;
        EXPECT_EQ(Sprite(fox), c.sprite) << c.what;
        EXPECT_EQ(Real(fox, var::_FoodWebSprite), c.sprite) << c.what;
        EXPECT_EQ(Real(fox, var::_HPAttack), c.attack) << c.what;
        EXPECT_EQ(Real(fox, var::_HPDefense), c.defence) << c.what;
        EXPECT_EQ(Real(fox, var::_ImageUpStart), 8) << c.what;
        EXPECT_EQ(Real(fox, var::_ImageUpEnd), c.upEnd) << c.what;
        EXPECT_EQ(Real(fox, var::_ImageDnStart), c.downStart) << c.what;
        EXPECT_EQ(Real(fox, var::_ImageDnEnd), 13) << c.what;
        EXPECT_EQ(c.voices.count(Real(fox, var::_VoiceSound)), 1u) << c.what;
    }
}

// A wish for a random look becomes the semi-random one, which hangs on the step counter alone: the foxes made in
// one step are all the same variant, both variants come up over the steps, and the wish is left changed.
TEST_F(DogsAndFoxRun, FoxesWishingForARandomLookInOneStepAreTheSameVariant) {
    std::set<double> variants;
    // From the list's length on, the step counter alone picks the entry (below it the pick is a draw).
    for (int heartBeat = 2; heartBeat < 10; ++heartBeat) {
        SetGlobal(var::HeartBeat, heartBeat);
        std::set<double> inStep;
        for (int i = 0; i < 3; ++i) {
            CInstance* fox = Make(objects::ObjFox, kGreenForest, unit::kAnyLook);
            ASSERT_NE(fox, nullptr);
            inStep.insert(Real(fox, var::_Spec));
            EXPECT_EQ(Global(var::PreseteSpec).Real(), kSemiRandomWish);
        }
        EXPECT_EQ(inStep.size(), 1u) << "HeartBeat " << heartBeat;
        variants.insert(inStep.begin(), inStep.end());
    }
    EXPECT_EQ(variants, (std::set<double>{157, 171}));
}

// The fox and the coyote each wear one coat for the whole level, chosen by the level's percentage: below the tint
// level of 35 it falls into one of equal bands, one per colour listed; from there up the unit is untinted.
TEST_F(DogsAndFoxRun, FoxAndCoyoteCoatsFollowTheLevelsPercentage) {
    const struct {
        const char* what;
        double wish;
        int biome;
        double percent;
        double coat;
    } cases[] = {
        {"fox", 171, kGreenForest, 10, kSilver},    {"fox", 171, kGreenForest, 30, kSilver},
        {"fox", 171, kGreenForest, 50, kNoTint},    {"arctic fox", 171, kArctic, 10, kSandy},
        {"arctic fox", 171, kArctic, 30, kRusset},  {"arctic fox", 171, kArctic, 35, kNoTint},
        {"coyote", 157, kGreenForest, 5, kSilver},  {"coyote", 157, kGreenForest, 20, kGrey},
        {"coyote", 157, kGreenForest, 30, kRusset}, {"arctic coyote", 157, kArctic, 30, kSilver},
    };
    for (const auto& c : cases) {
        SetGlobal(var::LevelRandomPercent, c.percent);
        CInstance* fox = Make(objects::ObjFox, c.biome, c.wish);
        ASSERT_NE(fox, nullptr) << c.what;
        EXPECT_EQ(Real(fox, var::_ImageBlend), c.coat) << c.what << " at " << c.percent << "%";
    }
}

// The fox's begin step runs the unit's, then marks that its first one has run.
TEST_F(DogsAndFoxRun, TheFoxMarksItsFirstBeginStep) {
    CInstance* fox = Make(objects::ObjFox);
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(Real(fox, var::_BeginInit), 0);
    for (int step = 0; step < 2; ++step) {
        harness->RunFrames(1);
        EXPECT_EQ(Real(fox, var::_BeginInit), 1) << "after step " << step + 1;
    }
}

}  // namespace dogs_and_fox_run_test
