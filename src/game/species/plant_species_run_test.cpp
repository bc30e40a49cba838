// Plants made in the game's own data file, run headless in the game room: the greens' looks by biome and the
// farm's lists by level percentage, each look's tag and worth, the green twigs, the crop's one look per level, the
// flower's two looks, its bloom frame and time away, and the layer of a sleeping plant.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace plant_species_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitList;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr double kGreen = 255 * 256;

class PlantSpeciesRun : public game_testing::SpeciesRoomTest {};
class PlantSpeciesScripted : public game_testing::ScriptedSpeciesRoomTest {};

// On the farm the level's percentage makes one common look, listed three times, and one large look by its
// remainder after division by 3; the other biomes list fixed looks.
TEST_F(PlantSpeciesRun, TheGreensListTheirBiomesLooks) {
    const struct {
        double biome, percent;
        std::vector<double> looks;
    } cases[] = {
        {kFarm, 40, {117, 117, 117, 209}},  {kFarm, 81, {205, 205, 205, 208}},  {kFarm, 83, {205, 205, 205, 118}},
        {kFarm, 39, {206, 206, 206, 208}},  {kFarm, 79, {117, 117, 117, 209}},  {kFarm, 80, {205, 205, 205, 118}},
        {kGreenForest, 50, {206, 210, 208, 209}}, {kArctic, 50, {205}}, {kDesert, 50, {206, 210}},
        {kCave, 50, {208}}, {kVolcano, 50, {208}}, {kSwamp, 50, {208}},
    };
    Seed(3);
    for (const auto& c : cases) {
        SetLevel(c.biome, c.percent);
        CInstance* plant = Create(objects::ObjVegi, 242);
        ASSERT_NE(plant, nullptr) << c.biome << "/" << c.percent;
        EXPECT_EQ(UnitList(plant, var::_SpecList), c.looks) << c.biome << "/" << c.percent;
        const std::set<double> listed(c.looks.begin(), c.looks.end());
        EXPECT_EQ(listed.count(UnitSprite(plant)), 1u) << c.biome << "/" << c.percent;
        DestroyUnit(plant);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// Each look's tag; the larger ones are worth two or two and a half times as much (the pumpkin's worth rounded)
// and fewer of them share a section. Every green rests in layer 4's depth, eats nothing and is a still food.
TEST_F(PlantSpeciesScripted, EachGreenTakesItsLooksRecord) {
    const struct {
        double biome, preset;
        const char* tag;
        double scorePart, scoreMax, perSection;
    } cases[] = {
        {kGreenForest, 206, "Clover", 20, 700, 10}, {kDesert, 210, "Twigs", 20, 700, 10},
        {kFarm, 117, "Lettuce", 20, 700, 10},       {kArctic, 205, "Vegetable", 40, 1400, 2},
        {kGreenForest, 209, "Cabbage", 40, 1400, 2}, {kFarm, 118, "Watermelon", 50, 1750, 1},
        {kCave, 208, "Pumpkin", 50, 1750, 1},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, c.preset == 117 ? 50 : c.preset == 118 ? 83 : 50);
        // After the parents' two, the worth's draw: 30 + 5, so 700 before the look's factor.
        Draws().irandoms.assign({0, 0, 5});
        CInstance* plant = Create(objects::ObjVegi, c.preset);
        ASSERT_NE(plant, nullptr) << c.tag;
        EXPECT_EQ(game_testing::Text(UnitVar(plant, var::_Tag)), c.tag);
        EXPECT_EQ(UnitSprite(plant), c.preset) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_Spec).Real(), c.preset) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_FoodWebSprite).Real(), c.preset) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_ScorePart).Real(), c.scorePart) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_ScoreMax).Real(), c.scoreMax) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_UnitPerSectionMax).Real(), c.perSection) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_PreyInactiveMax).Real(), 25 * RoomSpeed()) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_Cat).Int64(), unit::kImmobileFood) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_Fam).Real(), 10) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_XSpeed).Real(), Global(var::SPEED_ZERO).Real()) << c.tag;
        EXPECT_EQ(UnitVar(plant, var::_LayerId).Real(), 4) << c.tag;
        EXPECT_DOUBLE_EQ(UnitVar(plant, var::_ShadowScale).Real(), 0.25) << c.tag;
        DestroyUnit(plant);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// A sprite of another species gives a listed look with no report; below a level percentage of 10 every twig of
// the level is green.
TEST_F(PlantSpeciesRun, ForeignPresetsAndGreenTwigs) {
    Seed(8);
    SetLevel(kGreenForest, 50);
    for (int i = 0; i < 20; ++i) {
        CInstance* plant = Create(objects::ObjVegi, i % 2 == 0 ? 150 : 117);
        ASSERT_NE(plant, nullptr);
        const double sprite = UnitSprite(plant);
        EXPECT_TRUE(sprite == 206 || sprite == 210 || sprite == 208 || sprite == 209) << sprite;
        DestroyUnit(plant);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
    const struct {
        double percent, blend;
    } twigs[] = {{1, kGreen}, {9, kGreen}, {10, kNoTint}, {50, kNoTint}};
    for (const auto& c : twigs) {
        SetLevel(kDesert, c.percent);
        CInstance* plant = Create(objects::ObjVegi, 210);
        ASSERT_NE(plant, nullptr) << c.percent;
        EXPECT_EQ(UnitVar(plant, var::_ImageBlend).Real(), c.blend) << c.percent;
        DestroyUnit(plant);
    }
}

// Every crop of a level takes the look of the level's percentage, whatever it asks for; only the farm lists the
// six looks, but elsewhere the percentage still gives the look.
TEST_F(PlantSpeciesRun, TheCropsLookFollowsTheLevelsPercentage) {
    const struct {
        double percent, sprite;
    } cases[] = {{1, 110},  {16, 110}, {17, 111}, {33, 111}, {34, 112}, {51, 113},
                 {67, 113}, {68, 114}, {84, 114}, {85, 115}, {100, 115}};
    for (double biome : {kFarm, kGreenForest}) {
        for (const auto& c : cases) {
            SetLevel(biome, c.percent);
            CInstance* crop = Create(objects::ObjVegiCrop, c.percent < 50 ? 115 : 242);
            ASSERT_NE(crop, nullptr) << c.percent;
            EXPECT_EQ(UnitSprite(crop), c.sprite) << biome << "/" << c.percent;
            EXPECT_EQ(UnitVar(crop, var::_Spec).Real(), c.sprite) << biome << "/" << c.percent;
            EXPECT_EQ(UnitVar(crop, var::_FoodWebSprite).Real(), c.sprite) << biome << "/" << c.percent;
            EXPECT_EQ(game_testing::Text(UnitVar(crop, var::_Tag)), "Vegetable");
            const std::vector<double> listed =
                biome == kFarm ? std::vector<double>{110, 111, 112, 113, 114, 115} : std::vector<double>{};
            EXPECT_EQ(UnitList(crop, var::_SpecList), listed) << biome << "/" << c.percent;
            const double away = UnitVar(crop, var::_PreyInactiveMax).Real() / RoomSpeed();
            EXPECT_GE(away, 35);
            EXPECT_LE(away, 40);
            DestroyUnit(crop);
        }
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// The farm's flower grows on a farm whose sub-biome is neither 4 nor 5 and stays away 35 to 45 seconds once eaten;
// the common flower grows everywhere else and stays away 30 to 35.
TEST_F(PlantSpeciesRun, TheFlowersLookAndTimeAwayFollowTheLevel) {
    const struct {
        double biome, subBiome, sprite, fewestSeconds, mostSeconds;
    } cases[] = {
        {kFarm, 0, 116, 35, 45},        {kFarm, 3, 116, 35, 45},      {kFarm, 4, 207, 30, 35},
        {kFarm, 5, 207, 30, 35},        {kGreenForest, 0, 207, 30, 35}, {kArctic, 1, 207, 30, 35},
    };
    Seed(21);
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        SetGlobal(var::LevelSubBiom, c.subBiome);
        std::set<double> away;
        for (int i = 0; i < 40; ++i) {
            CInstance* flower = Create(objects::ObjVegiFlower, i % 2 == 0 ? 242 : 116);
            ASSERT_NE(flower, nullptr);
            EXPECT_EQ(UnitSprite(flower), c.sprite) << c.biome << "/" << c.subBiome;
            EXPECT_EQ(UnitList(flower, var::_SpecList), std::vector<double>{c.sprite}) << c.biome << "/" << c.subBiome;
            away.insert(UnitVar(flower, var::_PreyInactiveMax).Real() / RoomSpeed());
            DestroyUnit(flower);
        }
        EXPECT_EQ(*away.begin(), c.fewestSeconds) << c.biome << "/" << c.subBiome;
        EXPECT_EQ(*away.rbegin(), c.mostSeconds) << c.biome << "/" << c.subBiome;
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// How many frames the flower's sprite has, as the test says.
double g_flowerFrames = 0;
void TestFlowerFrames(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, g_flowerFrames);
}

// The flower rests on its bloom, the step counter's or the step's random percentage's remainder after division by
// the frames less two, shows the next-to-last frame while its programme moves and the last asleep. A sprite of
// two frames blooms on frame 0.
TEST_F(PlantSpeciesScripted, TheFlowerBloomsOnOneFrame) {
    const struct {
        double frames, heartBeat, framePercent;
        int pick;
        double bloom, moving, asleep;
    } cases[] = {
        {5, 7, 5, 0, 1, 3, 4}, {5, 7, 5, 1, 2, 3, 4}, {5, 0, 9, 0, 0, 3, 4},
        {7, 12, 100, 1, 0, 5, 6}, {2, 7, 5, 0, 0, 0, 1}, {2, 7, 5, 1, 0, 0, 1},
    };
    game_testing::ReplacedBuiltins frameCount;
    frameCount.Replace("sprite_get_number", TestFlowerFrames);
    SetLevel(kGreenForest, 50);
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.frames)) + " frames, pick " + std::to_string(c.pick) +
                                  ", step " + std::to_string(int(c.heartBeat));
        g_flowerFrames = c.frames;
        SetGlobal(var::HeartBeat, c.heartBeat);
        SetGlobal(var::FrameRandomPercent, c.framePercent);
        // The parents' two choices come first.
        Draws().picks.assign({0, 0, c.pick});
        CInstance* flower = Create(objects::ObjVegiFlower, 242);
        ASSERT_NE(flower, nullptr) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageRestStart).Real(), c.bloom) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageRestEnd).Real(), c.bloom) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageMoveStart).Real(), c.moving) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageMoveEnd).Real(), c.moving) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageSleepStart).Real(), c.asleep) << label;
        EXPECT_EQ(UnitVar(flower, var::_ImageSleepEnd).Real(), c.asleep) << label;
        EXPECT_DOUBLE_EQ(UnitVar(flower, var::_ShadowScale).Real(), 0.1) << label;
        DestroyUnit(flower);
    }
}

// Each plant's layer after a begin step: 32 asleep, else the greens' -1 and the crop's and the flower's 1. Before
// its first begin step each keeps the layer its Create gave it.
TEST_F(PlantSpeciesRun, ASleepingPlantLiesDeeperAfterItsBeginStep) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const struct {
        int kind;
        double created, awake;
    } cases[] = {{objects::ObjVegi, 4, -1}, {objects::ObjVegiCrop, 0, 1}, {objects::ObjVegiFlower, 2, 1}};
    SetLevel(kFarm, 50);
    for (const auto& c : cases) {
        CInstance* plant = Create(c.kind, 242);
        ASSERT_NE(plant, nullptr) << c.kind;
        EXPECT_EQ(UnitVar(plant, var::_LayerId).Real(), c.created) << c.kind;
        for (int state : {unit::kSleep, unit::kRest, unit::kSleep, unit::kMove}) {
            kzl::Slot(plant, var::_UState) = state;
            Perform_Event(plant, plant, EVENT_STEP, game_testing::kBeginStepEvent);
            EXPECT_EQ(UnitVar(plant, var::_LayerId).Real(), state == unit::kSleep ? 32 : c.awake)
                << c.kind << " state " << state;
        }
        DestroyUnit(plant);
    }
}

}  // namespace plant_species_run_test
