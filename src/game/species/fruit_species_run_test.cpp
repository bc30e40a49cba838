// Fruit plants in the game's own data file, run headless in the game room: the sprites each biome grows and the
// kind each sprite makes, the farm's one sprite per level, the nut's score and layer, a sprite of no kind, and the
// deepest layer of a sleeping plant.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/food_source_codes.h"
#include "game/testing/food_source_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace fruit_species_run_test {

using game_testing::FoodSourceRoomTest;

// Enough plants that a biome's every sprite turns up (five sprites miss one in 60 picks about once in 10^5 runs).
constexpr int kPlantsPerBiome = 60;

struct Kind {
    int sprite;
    const char* tag;
    double shadowScale;
    int foodWebSprite;
};

// The kind each sprite makes.
const Kind kKinds[] = {
    {sprites::spr_172_berries, "Berries", 0.3, sprites::spr_176_fruit_tree_berries},
    {sprites::spr_175_nuts, "Nuts", 0.15, sprites::spr_175_nuts},
    {sprites::spr_173_mushroom, "Mushroom", 0.25, sprites::spr_173_mushroom},
    {sprites::spr_174_mushroom, "Mushroom", 0.25, sprites::spr_173_mushroom},
    {sprites::spr_018_cave_swamp_mushroom, "Mushroom", 0.25, sprites::spr_173_mushroom},
    {sprites::spr_019_cave_swamp_mushroom, "Mushroom", 0.25, sprites::spr_173_mushroom},
    {sprites::spr_020_cave_swamp_mushroom, "Mushroom", 0.25, sprites::spr_173_mushroom},
    {sprites::spr_007_arctic_berries, "Berries", 0.25, sprites::spr_007_arctic_berries},
    {sprites::spr_176_fruit_tree_berries, "Berries", 0.3, sprites::spr_176_fruit_tree_berries},
};

const Kind* KindOf(double sprite) {
    for (const Kind& kind : kKinds) {
        if (kind.sprite == sprite) return &kind;
    }
    return nullptr;
}

class FruitSpeciesRun : public FoodSourceRoomTest {
protected:
    CInstance* Fruit() { return Make(objects::ObjFruit, unit::kAnyLook); }

    // The plant's sprite is its kind's, and so are its tag, shadow and food-web sprite.
    static void ExpectKind(CInstance* fruit, const std::string& where) {
        const double sprite = BuiltinValue(fruit, builtin_var::sprite_index);
        EXPECT_EQ(Real(fruit, var::_Spec), sprite) << where;
        const Kind* kind = KindOf(sprite);
        ASSERT_NE(kind, nullptr) << where << ": sprite " << sprite;
        EXPECT_EQ(Text(fruit, var::_Tag), kind->tag) << where;
        EXPECT_DOUBLE_EQ(Real(fruit, var::_ShadowScale), kind->shadowScale) << where;
        EXPECT_EQ(Real(fruit, var::_FoodWebSprite), kind->foodWebSprite) << where;
    }
    static void BeginStep(CInstance* unit) { Perform_Event(unit, unit, EVENT_STEP, 1); }
};

// Each biome grows its own sprites, all of them, and every plant is of the kind its sprite makes.
TEST_F(FruitSpeciesRun, EachBiomeGrowsItsSpritesEachOfItsKind) {
    struct Case {
        int biome;
        std::set<double> sprites;
    };
    const Case cases[] = {
        {level_biome::kArctic, {sprites::spr_007_arctic_berries}},
        {level_biome::kCave,
         {sprites::spr_175_nuts, sprites::spr_018_cave_swamp_mushroom, sprites::spr_019_cave_swamp_mushroom,
          sprites::spr_020_cave_swamp_mushroom}},
        {level_biome::kVolcano, {sprites::spr_175_nuts, sprites::spr_173_mushroom, sprites::spr_174_mushroom}},
        {level_biome::kSwamp,
         {sprites::spr_173_mushroom, sprites::spr_018_cave_swamp_mushroom, sprites::spr_019_cave_swamp_mushroom,
          sprites::spr_020_cave_swamp_mushroom}},
        {1,
         {sprites::spr_175_nuts, sprites::spr_173_mushroom, sprites::spr_174_mushroom,
          sprites::spr_176_fruit_tree_berries, sprites::spr_172_berries}},
        {level_biome::kDesert,
         {sprites::spr_175_nuts, sprites::spr_173_mushroom, sprites::spr_174_mushroom,
          sprites::spr_176_fruit_tree_berries, sprites::spr_172_berries}},
    };
    for (const Case& c : cases) {
        SetLevel(c.biome);
        std::set<double> grown;
        for (int i = 0; i < kPlantsPerBiome; ++i) {
            CInstance* fruit = Fruit();
            ASSERT_NE(fruit, nullptr);
            ExpectKind(fruit, "biome " + std::to_string(c.biome));
            grown.insert(BuiltinValue(fruit, builtin_var::sprite_index));
        }
        EXPECT_EQ(grown, c.sprites) << "biome " << c.biome;
    }
}

// On a farm the level's percentage picks one sprite for every plant: fruit trees below 40, berries below 80,
// mushrooms from 80 on.
TEST_F(FruitSpeciesRun, AFarmGrowsTheSpriteOfItsLevelsPercentage) {
    struct Case {
        int percent;
        std::set<double> sprites;
        const char* tag;
        int foodWebSprite;
    };
    const Case cases[] = {
        {39, {sprites::spr_176_fruit_tree_berries}, "Berries", sprites::spr_176_fruit_tree_berries},
        {40, {sprites::spr_172_berries}, "Berries", sprites::spr_176_fruit_tree_berries},
        {79, {sprites::spr_172_berries}, "Berries", sprites::spr_176_fruit_tree_berries},
        {80, {sprites::spr_173_mushroom, sprites::spr_174_mushroom}, "Mushroom", sprites::spr_173_mushroom},
    };
    for (const Case& c : cases) {
        SetLevel(level_biome::kFarm, c.percent);
        std::set<double> grown;
        for (int i = 0; i < 30; ++i) {
            CInstance* fruit = Fruit();
            ASSERT_NE(fruit, nullptr);
            EXPECT_EQ(Text(fruit, var::_Tag), c.tag) << c.percent;
            EXPECT_EQ(Real(fruit, var::_FoodWebSprite), c.foodWebSprite) << c.percent;
            grown.insert(BuiltinValue(fruit, builtin_var::sprite_index));
        }
        EXPECT_EQ(grown, c.sprites) << c.percent;
    }
}

// A plant scores 20 a bite up to 20 times 25 to 35, a nut 15 up to 15 times as much; both are still, blind food
// sources of family 11. The nut lies on its own layer until its first begin step puts it among the units.
TEST_F(FruitSpeciesRun, ANutScoresLessAndLeavesItsLayerAtItsFirstBeginStep) {
    SetLevel(level_biome::kVolcano);
    std::set<double> maxima[2];
    for (int i = 0; i < 60; ++i) {
        CInstance* fruit = Fruit();
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(Real(fruit, var::_Fam), 11);
        EXPECT_EQ(Real(fruit, var::_Cat), 0x40);
        EXPECT_EQ(Real(fruit, var::_Sense), 0);
        const bool nut = BuiltinValue(fruit, builtin_var::sprite_index) == sprites::spr_175_nuts;
        const double part = nut ? 15 : 20;
        EXPECT_EQ(Real(fruit, var::_ScorePart), part);
        const double most = Real(fruit, var::_ScoreMax);
        EXPECT_EQ(most / part, static_cast<int>(most / part)) << most;
        EXPECT_GE(most, 25 * part);
        EXPECT_LE(most, 35 * part);
        maxima[nut ? 1 : 0].insert(most);
        EXPECT_EQ(Real(fruit, var::_LayerId), nut ? 32 : 2);
        BeginStep(fruit);
        EXPECT_EQ(Real(fruit, var::_LayerId), food_source::kUnitLayer);
    }
    // Each plant draws its own maximum.
    EXPECT_GT(maxima[0].size(), 1u);
    EXPECT_GT(maxima[1].size(), 1u);
}

// A sprite of no kind (the generic one, when the wished sprite does not exist) is reported once, and the plant
// becomes a fruit tree.
TEST_F(FruitSpeciesRun, ASpriteOfNoKindIsReportedOnceAndBecomesAFruitTree) {
    SetLevel(1);
    RemoveEverySprite();
    CountSpecReports();
    for (int i = 0; i < 2; ++i) {
        CInstance* fruit = Make(objects::ObjFruit, sprites::spr_172_berries);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(Real(fruit, var::_Spec), sprites::spr_176_fruit_tree_berries);
        ExpectKind(fruit, "unknown sprite");
    }
    EXPECT_EQ(SpecReports(), 1);
}

// A sleeping plant goes to the deepest layer at its next begin step and comes back among the units at the first
// begin step in any other state.
TEST_F(FruitSpeciesRun, ASleepingPlantLiesOnTheDeepestLayer) {
    SetLevel(1);
    CInstance* fruit = Fruit();
    ASSERT_NE(fruit, nullptr);
    const struct {
        int state;
        double layer;
    } steps[] = {{unit::kSleep, food_source::kDeepestLayer},
                 {unit::kSleep, food_source::kDeepestLayer},
                 {unit::kRest, food_source::kUnitLayer},
                 {unit::kSleep, food_source::kDeepestLayer},
                 {unit::kMove, food_source::kUnitLayer}};
    for (const auto& step : steps) {
        kzl::Slot(fruit, var::_UState) = step.state;
        BeginStep(fruit);
        EXPECT_EQ(Real(fruit, var::_LayerId), step.layer) << step.state;
    }
}

}  // namespace fruit_species_run_test
