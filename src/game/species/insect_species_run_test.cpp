// Insects made in the game's own data file, run headless in the game room: the record, the still frame of each
// biome's sprite, the chances of the hiding bit and of a tint, and the nest and shadow of the first begin step.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace insect_species_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitList;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr int64_t kHidingBit = 0x800;

// The twelve frame-range slots, which all hold the insect's one frame.
const var::Slot kRangeSlots[] = {var::_ImageRestStart,   var::_ImageRestEnd,   var::_ImageMoveStart,
                                 var::_ImageMoveEnd,     var::_ImageSleepStart, var::_ImageSleepEnd,
                                 var::_ImageAttackStart, var::_ImageAttackEnd, var::_ImageUpStart,
                                 var::_ImageUpEnd,       var::_ImageDnStart,   var::_ImageDnEnd};

class InsectSpeciesRun : public game_testing::SpeciesRoomTest {
protected:
    CInstance* Insect() { return Create(objects::ObjMiniPrey, 242); }
};

class InsectSpeciesScripted : public game_testing::ScriptedSpeciesRoomTest {
protected:
    CInstance* Insect() { return Create(objects::ObjMiniPrey, 242); }
};

// The record's rows with the draws at their first answers: a quarter view's radius whatever the width's fraction,
// a turn every 12 steps even at the game speed that gives other units 8, no reserved cells, no shadow yet, the
// nest 98 and no prey or enemies of its own.
TEST_F(InsectSpeciesScripted, TheInsectsRecord) {
    SetGlobal(var::CfgGameSpeed, 0);
    SetLevel(kGreenForest, 50);
    const struct {
        double viewWidth, radius;
    } cases[] = {{1024, 256}, {1023, 255}, {1023.9, 255}};
    for (const auto& c : cases) {
        SetGlobal(var::ViewWidth, c.viewWidth);
        CInstance* insect = Insect();
        ASSERT_NE(insect, nullptr);
        EXPECT_EQ(UnitVar(insect, var::_NPCRadius).Real(), c.radius) << c.viewWidth;
        EXPECT_EQ(game_testing::Text(UnitVar(insect, var::_Tag)), "Insect");
        EXPECT_EQ(UnitVar(insect, var::_Fam).Real(), 12);
        EXPECT_EQ(UnitVar(insect, var::_Cat).Int64(), 0x18);
        EXPECT_EQ(UnitVar(insect, var::_Vision).Real(), 256);
        EXPECT_EQ(UnitVar(insect, var::_XSpeed).Real(), Global(var::SPEED_MOLASS).Real());
        EXPECT_EQ(UnitVar(insect, var::_NPCEndurance).Real(), 6);
        EXPECT_EQ(UnitVar(insect, var::_ScorePart).Real(), 5);
        EXPECT_EQ(UnitVar(insect, var::_ScoreMax).Real(), 5);
        EXPECT_EQ(UnitVar(insect, var::_UnitPerSectionMax).Real(), 10);
        EXPECT_EQ(UnitVar(insect, var::_HPAttack).Real(), 4);
        EXPECT_EQ(UnitVar(insect, var::_HPDefense).Real(), 1);
        EXPECT_DOUBLE_EQ(UnitVar(insect, var::_HPXpFactor).Real(), 0.1);
        EXPECT_EQ(UnitVar(insect, var::_SynchCountMax).Real(), 12);
        EXPECT_EQ(UnitVar(insect, var::_ReserveSpace).Real(), 0);
        EXPECT_EQ(UnitVar(insect, var::_ShadowScale).Real(), 0);
        EXPECT_EQ(UnitVar(insect, var::_ImageSpeed).Real(), 10);
        EXPECT_EQ(UnitVar(insect, var::_ImageBlend).Real(), kNoTint);
        EXPECT_EQ(UnitVar(insect, var::_NestObjectType).Real(), objects::ObjDecoNestMiniPrey);
        EXPECT_EQ(UnitVar(insect, var::_PostInit).Real(), 0);
        EXPECT_TRUE(UnitList(insect, var::_PreyList).empty());
        EXPECT_EQ(UnitList(insect, var::_EnemyList), std::vector<double>{objects::ObjMiniPrey});
        DestroyUnit(insect);
    }
}

// The arctic's insect shows frame 0 or 1 of its sprite, any other insect one frame of its object's sprite; every
// range is that frame and the insect still counts as animated.
TEST_F(InsectSpeciesRun, EachInsectShowsOneStillFrame) {
    const struct {
        double biome, sprite;
        std::set<double> frames;
    } cases[] = {
        {kArctic, sprites::spr_008_arctic_insect, {0, 1}},
        {kGreenForest, sprites::spr_184_insect, {0}},
        {kSwamp, sprites::spr_184_insect, {0}},
    };
    Seed(6);
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        std::set<double> frames;
        for (int i = 0; i < 40; ++i) {
            CInstance* insect = Insect();
            ASSERT_NE(insect, nullptr);
            EXPECT_EQ(UnitSprite(insect), c.sprite) << c.biome;
            EXPECT_EQ(UnitVar(insect, var::_Spec).Real(), c.sprite) << c.biome;
            EXPECT_EQ(UnitVar(insect, var::_FoodWebSprite).Real(), c.sprite) << c.biome;
            EXPECT_EQ(UnitList(insect, var::_SpecList), std::vector<double>{c.sprite}) << c.biome;
            const double frame = UnitVar(insect, var::_ImageRestStart).Real();
            for (var::Slot slot : kRangeSlots) EXPECT_EQ(UnitVar(insect, slot).Real(), frame) << c.biome;
            EXPECT_EQ(UnitVar(insect, var::_ImageAnimated).Real(), 1) << c.biome;
            frames.insert(frame);
            DestroyUnit(insect);
        }
        EXPECT_EQ(frames, c.frames) << c.biome;
    }
}

// The frame is drawn from the object's own sprite, whatever sprite the insect then takes: with the draw queued,
// the forest's insect shows it; the arctic's replaces it by its choice of 0 or 1.
TEST_F(InsectSpeciesScripted, TheFrameDrawIsMadeBeforeTheArcticsChoice) {
    const struct {
        double biome;
        int pick;
        double frame;
    } cases[] = {{kGreenForest, 0, 0}, {kArctic, 0, 0}, {kArctic, 1, 1}};
    for (const auto& c : cases) {
        SetLevel(c.biome, 50);
        // After the parents' two choices and two irandom draws.
        Draws().picks.assign({0, 0, c.pick});
        CInstance* insect = Insect();
        ASSERT_NE(insect, nullptr);
        EXPECT_EQ(UnitVar(insect, var::_ImageRestStart).Real(), c.frame) << c.biome << " pick " << c.pick;
        DestroyUnit(insect);
    }
}

// About one insect in five hides (`_Cat` 0x818) and one in three wears silver or pale.
TEST_F(InsectSpeciesRun, TheChancesOfTheHidingBitAndTheTint) {
    SetLevel(kGreenForest, 50);
    Seed(13);
    constexpr int kInsects = 3000;
    int hiding = 0, tinted = 0;
    for (int i = 0; i < kInsects; ++i) {
        CInstance* insect = Insect();
        ASSERT_NE(insect, nullptr);
        const int64_t cat = UnitVar(insect, var::_Cat).Int64();
        EXPECT_TRUE(cat == 0x18 || cat == 0x818) << cat;
        if (cat & kHidingBit) ++hiding;
        const double blend = UnitVar(insect, var::_ImageBlend).Real();
        if (blend != kNoTint) {
            ++tinted;
            EXPECT_TRUE(blend == kSilver || blend == kPale) << blend;
        }
        DestroyUnit(insect);
    }
    EXPECT_NEAR(hiding * 100.0 / kInsects, 20, 2);
    EXPECT_NEAR(tinted * 100.0 / kInsects, 35, 2);
}

// The first begin step makes the insect's nest and gives it its shadow of 0.2 away from it.
TEST_F(InsectSpeciesRun, TheFirstBeginStepMakesTheNestAndTheShadow) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetGlobal(var::ViewWidth, 1024);
    SetGlobal(var::ViewHeight, 768);
    SetLevel(kGreenForest, 50);
    CInstance* insect = Insect();
    ASSERT_NE(insect, nullptr);
    EXPECT_EQ(UnitVar(insect, var::_ShadowScale).Real(), 0);
    Perform_Event(insect, insect, EVENT_STEP, game_testing::kBeginStepEvent);
    kzl::Scope u(insect, insect, "test");
    EXPECT_EQ(fn::instance_number(u, objects::ObjDecoNestMiniPrey).Real(), 1);
    EXPECT_EQ(UnitVar(insect, var::_PostInit).Real(), 1);
    EXPECT_DOUBLE_EQ(UnitVar(insect, var::_ShadowScale).Real(), 0.2);
}

}  // namespace insect_species_run_test
