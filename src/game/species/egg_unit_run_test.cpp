// Eggs and carcasses in the game's own data file, run headless in the game room: the variant each wished sprite
// gives on and off the farm, a sprite of no variant, and the fading of a sleeping egg that sends it to wait for its
// return, which the farm switches off.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/species/food_source_codes.h"
#include "game/testing/food_source_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace egg_unit_run_test {

using game_testing::FoodSourceRoomTest;

constexpr double kSteps = 1500;  // 30 seconds at the room's speed

class EggUnitRun : public FoodSourceRoomTest {
protected:
    void SetUp() override {
        FoodSourceRoomTest::SetUp();
        if (controller == nullptr) return;
        ASSERT_EQ(BuiltinValue(controller, builtin_var::room_speed), 50);
        // The stage an egg goes back to when it leaves.
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }

    // An egg that stays asleep: without a player's animal no unit runs its state machine.
    CInstance* SleepingEgg() {
        CInstance* egg = Make(objects::ObjEgg, sprites::spr_164_egg);
        if (egg != nullptr) kzl::Slot(egg, var::_UState) = unit::kSleep;
        return egg;
    }
    static double Alarm0(CInstance* unit) { return kzl::Scope(unit, unit, "test").Var(builtin_var::alarm, 0).Real(); }
};

// The wished sprite picks the variant: the plain and the larger eggs, the carcass (which is no farm food) and the
// special eggs, each with its tag, categories, score, shadow and food-web sprite.
TEST_F(EggUnitRun, TheWishedSpritePicksTheVariant) {
    const struct {
        int biome;
        int wish;
        const char* tag;
        double category, score, shadowScale, foodWebSprite, perSection;
    } cases[] = {
        {1, sprites::spr_164_egg, "Egg", 0x2040, 10, 0.2, sprites::spr_164_egg, 0},
        {1, sprites::spr_165_egg_variant, "Egg", 0x2040, 20, 0.2, sprites::spr_164_egg, 0},
        {level_biome::kFarm, sprites::spr_093_farm_egg, "Egg", 0x2040, 20, 0.2, sprites::spr_164_egg, 0},
        {1, sprites::spr_153_carcass, "Carcass", 0x40, 30, 0.32, sprites::spr_153_carcass, 0},
        {1, sprites::spr_166_special_egg, "Egg", 0x2040, 100, 0.3, sprites::spr_164_egg, 2},
        {level_biome::kFarm, sprites::spr_167_special_egg, "Egg", 0x2040, 100, 0.3, sprites::spr_164_egg, 2},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome);
        CInstance* egg = Make(objects::ObjEgg, c.wish);
        ASSERT_NE(egg, nullptr);
        const std::string where = std::to_string(c.wish);
        EXPECT_EQ(BuiltinValue(egg, builtin_var::sprite_index), c.wish) << where;
        EXPECT_EQ(Real(egg, var::_Spec), c.wish) << where;
        EXPECT_EQ(Text(egg, var::_Tag), c.tag) << where;
        EXPECT_EQ(Real(egg, var::_Fam), 9) << where;
        EXPECT_EQ(Real(egg, var::_Cat), c.category) << where;
        EXPECT_EQ(Real(egg, var::_ScorePart), c.score) << where;
        EXPECT_EQ(Real(egg, var::_ScoreMax), c.score) << where;
        EXPECT_DOUBLE_EQ(Real(egg, var::_ShadowScale), c.shadowScale) << where;
        EXPECT_EQ(Real(egg, var::_FoodWebSprite), c.foodWebSprite) << where;
        EXPECT_EQ(Real(egg, var::_LayerId), food_source::kDeepestLayer) << where;
        const double perSection = Real(egg, var::_UnitPerSectionMax);
        if (c.perSection != 0) {
            EXPECT_EQ(perSection, c.perSection) << where;
        } else {
            EXPECT_TRUE(perSection >= 3 && perSection <= 5) << where << ": " << perSection;
        }
    }
}

// A special egg adds the plain egg and itself after the biome's looks; on the farm a carcass is not among them,
// so a wish for one gives a farm egg.
TEST_F(EggUnitRun, TheBiomeAndTheWishMakeTheListOfLooks) {
    SetLevel(1);
    CInstance* special = Make(objects::ObjEgg, sprites::spr_166_special_egg);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(ListNumbers(special, var::_SpecList),
              (std::vector<double>{sprites::spr_164_egg, sprites::spr_165_egg_variant, sprites::spr_153_carcass,
                                   sprites::spr_164_egg, sprites::spr_166_special_egg}));
    SetLevel(level_biome::kFarm);
    std::set<double> taken;
    for (int i = 0; i < 30; ++i) {
        CInstance* egg = Make(objects::ObjEgg, sprites::spr_153_carcass);
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(ListNumbers(egg, var::_SpecList),
                  (std::vector<double>{sprites::spr_164_egg, sprites::spr_093_farm_egg}));
        EXPECT_EQ(Text(egg, var::_Tag), "Egg");
        taken.insert(BuiltinValue(egg, builtin_var::sprite_index));
    }
    EXPECT_EQ(taken, (std::set<double>{sprites::spr_164_egg, sprites::spr_093_farm_egg}));
}

// A sprite of no variant (the generic one, when the wished special egg does not exist) is reported once and the
// unit becomes the plain egg.
TEST_F(EggUnitRun, ASpriteOfNoVariantIsReportedOnceAndBecomesThePlainEgg) {
    SetLevel(1);
    RemoveEverySprite();
    CountSpecReports();
    for (int i = 0; i < 2; ++i) {
        CInstance* egg = Make(objects::ObjEgg, sprites::spr_166_special_egg);
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(Real(egg, var::_Spec), sprites::spr_164_egg);
        EXPECT_EQ(BuiltinValue(egg, builtin_var::sprite_index), sprites::spr_164_egg);
        EXPECT_EQ(Real(egg, var::_ScorePart), 10);
    }
    EXPECT_EQ(SpecReports(), 1);
}

// A sleeping egg loses a 1500th of its opacity each step, on the deepest layer; at the 1500th step it is gone
// and sent to wait at its start for its return, awake.
TEST_F(EggUnitRun, ASleepingEggFadesOutInThirtySecondsAndLeaves) {
    SetLevel(1);
    CInstance* egg = SleepingEgg();
    ASSERT_NE(egg, nullptr);
    EXPECT_DOUBLE_EQ(Real(egg, var::_EggAlphaFadeRate), 1 / kSteps);
    const double turn = Real(egg, var::_ResurrectionTurn);
    for (int step = 1; step < kSteps; ++step) {
        harness->RunFrames(1);
        ASSERT_NEAR(Real(egg, var::_ImageAlpha), 1 - step / kSteps, 1e-9) << step;
        ASSERT_EQ(Real(egg, var::_LayerId), food_source::kDeepestLayer) << step;
    }
    EXPECT_EQ(Real(egg, var::_ResurrectionTurn), turn);
    harness->RunFrames(1);
    EXPECT_EQ(Real(egg, var::_ResurrectionTurn), turn + 1);
    EXPECT_NE(Real(egg, var::_UState), unit::kSleep);
    EXPECT_EQ(Real(egg, var::_LayerId), food_source::kUnitLayer);
    // The fade took the egg away before its alarm ran out: the alarm goes with it, so the egg that comes back stays
    // in play, awake, rather than being sent away again by what was left of it.
    EXPECT_EQ(Alarm0(egg), -1);
    core_testing::Call("instance_activate_object", {static_cast<double>(egg->id)});
    harness->RunFrames(3);
    EXPECT_EQ(Real(egg, var::_ResurrectionTurn), turn + 1);
    EXPECT_EQ(Real(egg, var::_ImageAlpha), 1);
}

// The fading alarm starts with the first sleeping step and runs on when the egg wakes, fully opaque again among
// the units: when it runs out the egg leaves all the same.
TEST_F(EggUnitRun, TheFadingAlarmSendsAWokenEggAwayAllTheSame) {
    SetLevel(1);
    CInstance* egg = SleepingEgg();
    ASSERT_NE(egg, nullptr);
    Perform_Event(egg, egg, EVENT_STEP, 1);
    EXPECT_EQ(Alarm0(egg), kSteps);
    const double turn = Real(egg, var::_ResurrectionTurn);
    kzl::Slot(egg, var::_UState) = unit::kRest;
    harness->RunFrames(1);
    EXPECT_EQ(Real(egg, var::_ImageAlpha), 1);
    EXPECT_EQ(Real(egg, var::_LayerId), food_source::kUnitLayer);
    harness->RunFrames(static_cast<int>(kSteps) - 2);
    EXPECT_EQ(Real(egg, var::_ResurrectionTurn), turn);
    harness->RunFrames(1);
    EXPECT_EQ(Real(egg, var::_ResurrectionTurn), turn + 1);
}

// On the farm a sleeping egg fades by a 2147000000th a step and its alarm never starts.
TEST_F(EggUnitRun, OnTheFarmASleepingEggNeitherFadesNorStartsItsAlarm) {
    SetLevel(level_biome::kFarm);
    CInstance* egg = SleepingEgg();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(Real(egg, var::_EggFadeTimeout), food_source::kNever);
    EXPECT_DOUBLE_EQ(Real(egg, var::_EggAlphaFadeRate), 1.0 / food_source::kNever);
    harness->RunFrames(100);
    EXPECT_EQ(Alarm0(egg), -1);
    EXPECT_NEAR(Real(egg, var::_ImageAlpha), 1 - 100.0 / food_source::kNever, 1e-12);
    EXPECT_EQ(Real(egg, var::_LayerId), food_source::kDeepestLayer);
}

}  // namespace egg_unit_run_test
