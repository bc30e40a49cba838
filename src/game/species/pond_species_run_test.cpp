// Ponds in the game's own data file, run headless in the game room: the record every pond gets, the sprites of
// each biome, and a sprite that is no pond's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/food_source_codes.h"
#include "game/testing/food_source_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace pond_species_run_test {

using game_testing::FoodSourceRoomTest;

class PondSpeciesRun : public FoodSourceRoomTest {
protected:
    CInstance* Pond(int wish = unit::kAnyLook) { return Make(objects::ObjPond, wish); }
};

// Each biome's ponds take its sprites, all of them, drawn as chosen; and every pond is the same still, shadowless
// water on the deepest layer: family 8, an immobile food source that is drunk from, no score but a huge maximum,
// drinkers kept away 2 to 4 seconds of steps (100 to 200 seconds at the room's speed).
TEST_F(PondSpeciesRun, EachBiomesPondsTakeItsSpritesAndAreTheSameStillWater) {
    const struct {
        int biome;
        std::set<double> sprites;
    } cases[] = {
        {level_biome::kFarm, {sprites::spr_107_farm_pond, sprites::spr_108_farm_pond, sprites::spr_109_farm_pond}},
        {level_biome::kArctic, {sprites::spr_009_arctic_pond}},
        {level_biome::kCave, {sprites::spr_187_invisible_pond_look}},
        {level_biome::kSwamp, {sprites::spr_186_pond, sprites::spr_187_invisible_pond_look}},
        {1, {sprites::spr_186_pond, sprites::spr_187_invisible_pond_look}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome);
        std::set<double> taken;
        for (int i = 0; i < 30; ++i) {
            CInstance* pond = Pond();
            ASSERT_NE(pond, nullptr);
            const double sprite = BuiltinValue(pond, builtin_var::sprite_index);
            EXPECT_EQ(Real(pond, var::_Spec), sprite) << c.biome;
            taken.insert(sprite);
            EXPECT_EQ(Text(pond, var::_Tag), "Pond");
            EXPECT_EQ(Real(pond, var::_Fam), 8);
            EXPECT_EQ(Real(pond, var::_Cat), 0x60);
            EXPECT_EQ(Real(pond, var::_ScorePart), 0);
            EXPECT_EQ(Real(pond, var::_ScoreMax), food_source::kNever);
            EXPECT_EQ(Real(pond, var::_LayerId), food_source::kDeepestLayer);
            EXPECT_EQ(Real(pond, var::_ShadowScale), 0);
            EXPECT_EQ(Real(pond, var::_UnitPerSectionMax), 2);
            const double rs = BuiltinValue(pond, builtin_var::room_speed);
            EXPECT_GE(Real(pond, var::_PreyInactiveMax), 2 * rs * rs);
            EXPECT_LE(Real(pond, var::_PreyInactiveMax), 4 * rs * rs);
        }
        EXPECT_EQ(taken, c.sprites) << c.biome;
    }
}

// A pond whose choice gives a sprite of no pond (the generic one, when the wished sprite does not exist) is drawn
// as the plain pond but keeps the chosen sprite as its species sprite, and the first such pond is reported.
TEST_F(PondSpeciesRun, APickOfNoPondIsDrawnPlainKeepsItsSpecAndIsReportedOnce) {
    SetLevel(1);
    RemoveEverySprite();
    CountSpecReports();
    for (int i = 0; i < 2; ++i) {
        CInstance* pond = Pond(sprites::spr_186_pond);
        ASSERT_NE(pond, nullptr);
        EXPECT_EQ(BuiltinValue(pond, builtin_var::sprite_index), sprites::spr_187_invisible_pond_look);
        EXPECT_EQ(Real(pond, var::_Spec), unit::kAnyLook);
    }
    EXPECT_EQ(SpecReports(), 1);
}

}  // namespace pond_species_run_test
