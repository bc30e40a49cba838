// Compact prey made in the game's own data file, run headless in the game room: the porcupine and the tortoise
// with their records, the arctic's porcupines, and the chances of the step counter's look, the extra category bit
// and a tint.
#include <gtest/gtest.h>

#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"

namespace compact_prey_species_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr int64_t kExtraBit = 0x800;

class CompactPreySpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Prey(double preset) { return Create(objects::ObjCompactPrey, preset); }
};

// Each look takes its own rows; neither reserves the cells it moves into, and both reach a third of the view's
// width and grab half their height down.
TEST_F(CompactPreySpeciesRun, EachLookTakesItsRecord) {
    SetGlobal(var::ViewWidth, 1000.5);
    const struct {
        double preset;
        const char* tag;
        double sprite;
        var::Slot speed;
        double endurance, attack, defence, attackEnd, downEnd;
    } cases[] = {
        {155, "Porcupine", 155, var::SPEED_SLOW, 6, 10, 16, 10, 14},
        {156, "Tortoise", 156, var::SPEED_SLUG, 4, 2, 20, 8, 12},
    };
    SetLevel(kGreenForest, 50);
    for (const auto& c : cases) {
        CInstance* unit = Prey(c.preset);
        ASSERT_NE(unit, nullptr) << c.tag;
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag);
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_FoodWebSprite).Real(), c.sprite) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_Fam).Real(), 15) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_Vision).Real(), 256) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_XSpeed).Real(), Global(c.speed).Real()) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_NPCReaction).Real(), 2) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_NPCEndurance).Real(), c.endurance) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_HPAttack).Real(), c.attack) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_HPDefense).Real(), c.defence) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_ImageAttackEnd).Real(), c.attackEnd) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_ImageDnEnd).Real(), c.downEnd) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_ImageSpeed).Real(), 35) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_ReserveSpace).Real(), 0) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_NPCRadius).Real(), 333) << c.tag;
        EXPECT_EQ(UnitVar(unit, var::_NPCGrabOffsetX).Real(), 0) << c.tag;
        kzl::Scope u(unit, unit, "test");
        const int64_t height = (u.Var(builtin_var::bbox_bottom) - u.Var(builtin_var::bbox_top)).Int64();
        EXPECT_EQ(UnitVar(unit, var::_NPCGrabOffsetY).Real(), static_cast<double>(height / 2)) << c.tag;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// In the arctic every unit is a porcupine, whatever its preset; elsewhere both looks come.
TEST_F(CompactPreySpeciesRun, TheArcticHasOnlyPorcupines) {
    Seed(2);
    for (double biome : {kArctic, kFarm}) {
        SetLevel(biome, 50);
        int porcupines = 0;
        constexpr int kUnits = 60;
        for (int i = 0; i < kUnits; ++i) {
            CInstance* unit = Prey(i % 3 == 0 ? 156 : 242);
            ASSERT_NE(unit, nullptr);
            if (UnitSprite(unit) == 155) ++porcupines;
            DestroyUnit(unit);
        }
        if (biome == kArctic) {
            EXPECT_EQ(porcupines, kUnits);
        } else {
            EXPECT_GT(porcupines, 0);
            EXPECT_LT(porcupines, kUnits);
        }
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// Of the units asking for no look in particular, three in four hand the step counter's look on (the preset stays
// changed after them); a quarter carry the extra category bit and about a third a tint.
TEST_F(CompactPreySpeciesRun, TheChancesOfTheStepLookTheBitAndTheTint) {
    SetLevel(kGreenForest, 50);
    Seed(75);
    constexpr int kUnits = 4000;
    int stepLooks = 0, marked = 0, tinted = 0;
    for (int i = 0; i < kUnits; ++i) {
        CInstance* unit = Prey(242);
        ASSERT_NE(unit, nullptr);
        if (Global(var::PreseteSpec) == 225) ++stepLooks;
        if (UnitVar(unit, var::_Cat).Int64() & kExtraBit) ++marked;
        const double blend = UnitVar(unit, var::_ImageBlend).Real();
        if (blend != kNoTint) {
            ++tinted;
            EXPECT_TRUE(blend == kPale || blend == kSand || blend == kSilver) << blend;
        }
        DestroyUnit(unit);
    }
    EXPECT_NEAR(stepLooks * 100.0 / kUnits, 75, 2);
    EXPECT_NEAR(marked * 100.0 / kUnits, 25, 2);
    EXPECT_NEAR(tinted * 100.0 / kUnits, 35, 2);
    // Any other preset is left as it was.
    CInstance* tortoise = Prey(156);
    ASSERT_NE(tortoise, nullptr);
    EXPECT_EQ(Global(var::PreseteSpec).Real(), 156);
}

}  // namespace compact_prey_species_run_test
