// Fowl made in the game's own data file, run headless in the game room: the look by biome and draw, each bird's
// record, the unit step run twice a step, and the egg laying of a female on the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace fowl_species_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::UnitList;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using namespace game_testing::biome;
using namespace game_testing::coat;

class FowlSpeciesScripted : public game_testing::ScriptedSpeciesRoomTest {
protected:
    CInstance* Fowl(double preset) { return Create(objects::ObjFowl, preset); }
};

// The look by biome with r queued for the draw from 1 to 100 and the pick of the farm's choose: the cave's always
// the pheasant with no list, the arctic's the duck with no level colour, elsewhere a pheasant up to 65, and on the
// farm the hens and roosters, the duck and the parrot by r. A listed preset needs no draw; 225 off the farm draws
// too, on the farm it takes the step counter's remainder by 100.
TEST_F(FowlSpeciesScripted, TheLookByBiomeAndDraw) {
    const struct {
        double biome, preset, r, heartBeat;
        int pick;
        double sprite;
        bool drawn;
        size_t listed;
    } cases[] = {
        {kCave, 242, 80, 0, 0, 170, false, 0},       {kArctic, 242, 10, 0, 0, 169, false, 1},
        {kArctic, 170, 10, 0, 0, 169, false, 1},     {kGreenForest, 242, 1, 0, 0, 170, true, 2},
        {kGreenForest, 242, 65, 0, 0, 170, true, 2}, {kGreenForest, 242, 66, 0, 0, 169, true, 2},
        {kSwamp, 225, 100, 0, 0, 169, true, 2},      {kDesert, 169, 1, 0, 0, 169, false, 2},
        {kFarm, 242, 34, 0, 0, 95, true, 7},         {kFarm, 242, 1, 0, 4, 97, true, 7},
        {kFarm, 242, 35, 0, 3, 96, true, 7},         {kFarm, 242, 69, 0, 4, 98, true, 7},
        {kFarm, 242, 70, 0, 0, 169, true, 7},        {kFarm, 242, 89, 0, 0, 169, true, 7},
        {kFarm, 242, 90, 0, 1, 100, true, 7},        {kFarm, 225, 50, 334, 0, 95, false, 7},
        {kFarm, 225, 50, 190, 0, 99, false, 7},      {kFarm, 98, 50, 0, 0, 98, false, 7},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.biome)) + "/" + std::to_string(int(c.preset)) + " r " +
                                  std::to_string(int(c.r));
        SetLevel(c.biome, 10);
        SetGlobal(var::HeartBeat, c.heartBeat);
        Draws().ranges.assign({c.r});
        // The parents' two choices come first.
        Draws().picks.assign({0, 0, c.pick});
        CInstance* fowl = Fowl(c.preset);
        ASSERT_NE(fowl, nullptr) << label;
        EXPECT_EQ(UnitSprite(fowl), c.sprite) << label;
        EXPECT_EQ(UnitVar(fowl, var::_Spec).Real(), c.sprite) << label;
        EXPECT_EQ(Draws().ranges.empty(), c.drawn) << label;
        EXPECT_EQ(UnitList(fowl, var::_SpecList).size(), c.listed) << label;
        if (c.biome == kArctic) {
            EXPECT_EQ(UnitVar(fowl, var::_ImageBlend).Real(), kNoTint) << label;
        }
        DestroyUnit(fowl);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

// A farm preset outside the farm's list ends as the pheasant, reported once.
TEST_F(FowlSpeciesScripted, AFarmPresetOutsideTheListIsReportedAndBecomesThePheasant) {
    SetLevel(kFarm, 50);
    CInstance* fowl = Fowl(170);
    ASSERT_NE(fowl, nullptr);
    EXPECT_EQ(UnitSprite(fowl), 170);
    EXPECT_EQ(game_testing::Text(UnitVar(fowl, var::_Tag)), "Phesant");
    EXPECT_EQ(SpecErrorReports(), 1);
}

// Each bird's tag, sex, category, call, food-web sprite and fight, every chance answered yes.
TEST_F(FowlSpeciesScripted, EachBirdTakesItsRecord) {
    const struct {
        double biome, preset;
        const char* tag;
        int64_t gender, cat;
        double voice, foodWeb, attack, defence, aggressive;
    } cases[] = {
        {kGreenForest, 169, "Duck", 1, 0x22000, 55, 169, 5, 5, 0},
        {kFarm, 95, "Hen", 1, 0x22000, 62, 95, 5, 5, 0},
        {kFarm, 96, "Hen", 1, 0x22000, 62, 95, 5, 5, 0},
        {kFarm, 97, "Hen", 2, 0x2000, 76, 95, 8, 10, 45},
        {kFarm, 100, "Parrot", 2, 0x2000, -4, 99, 8, 10, 30},
        {kGreenForest, 170, "Phesant", 1, 0, 68, 170, 5, 5, 0},
    };
    SetGlobal(var::ViewWidth, 1025);
    for (const auto& c : cases) {
        SetLevel(c.biome, 99);
        Draws().randoms.assign(4, 0);
        CInstance* fowl = Fowl(c.preset);
        ASSERT_NE(fowl, nullptr) << c.tag;
        EXPECT_EQ(game_testing::Text(UnitVar(fowl, var::_Tag)), c.tag) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_Gender).Int64(), c.gender) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_Cat).Int64(), c.cat) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_VoiceSound).Real(), c.voice) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_FoodWebSprite).Real(), c.foodWeb) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_HPAttack).Real(), c.attack) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_HPDefense).Real(), c.defence) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_AggressivePerc).Real(), c.aggressive) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_NPCRadius).Real(), 512) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_EggLayingCountMax).Real(), 20) << c.preset;
        EXPECT_EQ(UnitVar(fowl, var::_EggLayingCountdown).Real(), 20) << c.preset;
        EXPECT_EQ(UnitList(fowl, var::_PreyList), (std::vector<double>{objects::ObjFruit, objects::ObjMiniPrey}));
        DestroyUnit(fowl);
    }
}

class FowlEggLaying : public game_testing::SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
        SetLevel(kGreenForest, 50);
        second = RoomSpeed();
    }
    // A bird of the sex, its countdown and base interval set, standing still on the grid.
    CInstance* Bird(int64_t gender, double countdown) {
        CInstance* fowl = Create(objects::ObjFowl, 170, 320, 256);
        kzl::Scope u(fowl, fowl, "test");
        u.Self(var::_Gender) = kzl::Value::Int64(gender);
        u.Self(var::_EggLayingCountdown) = countdown;
        u.Self(var::_EggLayingCountMax) = 20;
        return fowl;
    }
    // One step of the bird at the step counter given, on or off the grid.
    void Step(CInstance* fowl, double heartBeat, bool snapped) {
        SetGlobal(var::HeartBeat, heartBeat);
        kzl::Scope u(fowl, fowl, "test");
        u.Self(var::_SignalSnapped) = snapped ? 1 : 0;
        u.Self(var::_XSpeed) = 0;
        u.Self(var::_YSpeed) = 0;
        Perform_Event(fowl, fowl, EVENT_STEP, 0);
    }
    double Eggs() {
        kzl::Scope s(controller, controller, "test");
        return fn::instance_number(s, objects::ObjEgg).Real();
    }
    double second = 0;
};

// Only the ticks of a second on the grid count down; at 0 a female lays an egg at her place and starts a longer
// count; a rooster never lays.
TEST_F(FowlEggLaying, OnlySecondsOnTheGridCountAndAFemaleLaysAtZero) {
    CInstance* hen = Bird(1, 2);
    Step(hen, second + 1, true);
    Step(hen, second * 2, false);
    EXPECT_EQ(UnitVar(hen, var::_EggLayingCountdown).Real(), 2);
    Step(hen, second * 3, true);
    EXPECT_EQ(UnitVar(hen, var::_EggLayingCountdown).Real(), 1);
    EXPECT_EQ(Eggs(), 0);
    Step(hen, second * 4, true);
    ASSERT_EQ(Eggs(), 1);
    const kzl::Value egg = UnitVar(hen, var::_ChildInst);
    EXPECT_EQ(kzl::TargetVar(egg, builtin_var::sprite_index).Real(), sprites::spr_164_egg);
    kzl::Scope u(hen, hen, "test");
    EXPECT_EQ(kzl::TargetVar(egg, builtin_var::x).Real(), u.Var(builtin_var::x).Real());
    EXPECT_EQ(kzl::TargetVar(egg, builtin_var::y).Real(), u.Var(builtin_var::y).Real());
    const double next = UnitVar(hen, var::_EggLayingCountdown).Real();
    EXPECT_GE(next, 27);
    EXPECT_LE(next, 33);

    CInstance* rooster = Bird(2, 1);
    Step(rooster, second * 5, true);
    EXPECT_EQ(UnitVar(rooster, var::_EggLayingCountdown).Real(), 1);
    EXPECT_EQ(Eggs(), 1);
}

// At 0 a bird whose last egg is up lays none, one whose egg sleeps replaces it, and one on a block lays none; each
// count starts again.
TEST_F(FowlEggLaying, AnAwakeEggOrABlockHoldsTheNextEggBack) {
    CInstance* hen = Bird(1, 1);
    Step(hen, second, true);
    ASSERT_EQ(Eggs(), 1);
    const kzl::Value first = UnitVar(hen, var::_ChildInst);
    kzl::SetMember(first, var::_UState, unit::kRest);
    kzl::Slot(hen, var::_EggLayingCountdown) = 1;
    Step(hen, second * 2, true);
    EXPECT_EQ(Eggs(), 1);
    EXPECT_EQ(UnitVar(hen, var::_ChildInst).Real(), first.Real());
    EXPECT_GE(UnitVar(hen, var::_EggLayingCountdown).Real(), 27);

    kzl::SetMember(first, var::_UState, unit::kSleep);
    kzl::Slot(hen, var::_EggLayingCountdown) = 1;
    Step(hen, second * 3, true);
    EXPECT_EQ(Eggs(), 1);
    EXPECT_NE(UnitVar(hen, var::_ChildInst).Real(), first.Real());

    CInstance* onBlock = Bird(1, 1);
    kzl::Scope s(controller, controller, "test");
    kzl::CallScript(s, kzl_Script_instance_create, 320, 256, objects::ObjBlock32X32);
    Step(onBlock, second * 4, true);
    EXPECT_EQ(Eggs(), 1);
    EXPECT_GE(UnitVar(onBlock, var::_EggLayingCountdown).Real(), 27);
}

// The unit's step runs twice in each of the fowl's steps: its turn counter goes down by two. (The unit step waits
// for a player's animal on the board; a second bird far off stands in for it.)
TEST_F(FowlEggLaying, TheUnitStepRunsTwiceAStep) {
    CInstance* fowl = Bird(2, 20);
    CInstance* player = Create(objects::ObjFowl, 170, 32, 480);
    ASSERT_NE(player, nullptr);
    game_testing::MakePlayersAnimal(player);
    SetGlobal(var::PlayerInst, static_cast<double>(player->id));
    kzl::Slot(fowl, var::_SynchCount) = 6;
    Step(fowl, 1, false);
    EXPECT_EQ(UnitVar(fowl, var::_SynchCount).Real(), 4);
}

}  // namespace fowl_species_run_test
