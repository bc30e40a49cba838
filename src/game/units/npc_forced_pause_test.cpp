#include "game/units/npc_forced_pause.h"

#include <gtest/gtest.h>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/scripted_draws.h"
#include "shell/builtins_registration.h"

namespace npc_forced_pause_test {

using game_testing::Draws;

constexpr int kPrey = 0x2;
constexpr int kPredator = 0x4;
constexpr int kEnemy = 0x8;

// A unit of reaction 4 and endurance 8 in full health, the player's animal a cell away; neither aims at the other.
class NpcForcedPause : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        draws.Install();
        const int32_t unitObject = world.AddObject();
        const int32_t playerObject = world.AddObject();
        unit = world.Create(unitObject, 0, 320, 320);
        player = world.Create(playerObject, 0, 352, 320);
        Global(var::PlayerInst) = player->id;
        Var(unit, var::_NPCReaction) = 4;
        Var(unit, var::_NPCEndurance) = 8;
        Var(unit, var::_VitalHealth) = 100;
        Var(unit, var::_EnemyList) = game_testing::List({});
        for (CInstance* i : {unit, player}) Var(i, var::_TargInst) = -4;
        Var(unit, var::_ThePlayerIsMy) = 0;
        Var(unit, var::_NPCPlrInteractions) = 0;
        Var(unit, var::_SignalThreatRecently) = 0;
        Var(unit, var::_SignalChaseRecently) = 0;
    }

    static kzl::Slot Var(CInstance* i, var::Slot slot) { return kzl::Slot(i, slot); }
    double Count() { return kzl::Value(Var(unit, var::_NPCPlrInteractions)).Real(); }
    double Pause() { return RunAs(unit, kzl_Script_UnitStepNPCForcedPause).Real(); }

    // The unit flees the player's animal, which aims at it.
    void Fleeing(double count) {
        Var(unit, var::_NPCPlrInteractions) = count;
        Var(unit, var::_SignalThreatRecently) = 1;
        Var(player, var::_TargInst) = unit->id;
    }
    // The unit chases the player's animal, at which it aims.
    void Chasing(double count) {
        Var(unit, var::_NPCPlrInteractions) = count;
        Var(unit, var::_SignalChaseRecently) = 1;
        Var(unit, var::_TargInst) = player->id;
    }

    InstanceWorld world{var::kSlotCount};
    game_testing::ScriptedDraws draws;
    CInstance* unit = nullptr;
    CInstance* player = nullptr;
};

TEST_F(NpcForcedPause, TheFirstCallOnlyStartsTheCountFromTheRelationToThePlayer) {
    const struct {
        int relation;
        double count;
    } cases[] = {{0, 0}, {kPrey, -1}, {kPredator, 1}, {kEnemy, 1}, {kPrey | kPredator, -1}, {kPredator | kEnemy, 1}};
    for (const auto& c : cases) {
        Var(unit, var::_NPCPlrInteractions) = 0;
        Var(unit, var::_ThePlayerIsMy) = c.relation;
        Var(unit, var::_SignalThreatRecently) = Var(unit, var::_SignalChaseRecently) = 1;
        EXPECT_EQ(Pause(), 0) << c.relation;
        EXPECT_EQ(Count(), c.count) << c.relation;
    }
    // Without a relation the count never starts, so the unit never pauses.
    Var(unit, var::_ThePlayerIsMy) = 0;
    Var(unit, var::_NPCPlrInteractions) = 0;
    for (int turn = 0; turn < 20; ++turn) EXPECT_EQ(Pause(), 0);
    EXPECT_EQ(Count(), 0);
}

TEST_F(NpcForcedPause, ThePlayerLeavingTheBoxAroundTheUnitStartsTheCountAfresh) {
    for (const auto& [playerX, count] : {std::pair{448.0, -6.0}, std::pair{449.0, 0.0}, std::pair{192.0, -6.0},
                                         std::pair{191.0, 0.0}}) {
        Chasing(-5);
        player->x = static_cast<float>(playerX);
        EXPECT_EQ(Pause(), 0) << playerX;
        EXPECT_EQ(Count(), count) << playerX;
    }
}

// The flight limit is half of a number drawn from reaction to endurance: 2 to 4 here.
TEST_F(NpcForcedPause, AFleeingUnitPausesOnceItsCountPassesTheDrawnLimit) {
    const struct {
        double count, drawn;  // the count before the call; the draw above the reaction
        double pause;
    } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 4, 0}, {4, 4, 1}, {2, 1, 1}, {2, 2, 0}};
    for (const auto& c : cases) {
        Fleeing(c.count);
        Draws().irandoms = {c.drawn};
        EXPECT_EQ(Pause(), c.pause) << c.count << " " << c.drawn;
        EXPECT_EQ(Count(), c.count + 1) << c.count << " " << c.drawn;
    }
}

TEST_F(NpcForcedPause, LowHealthTiresAFleeingOrChasingUnitBeforeItsLimit) {
    const struct {
        bool fleeing;
        double health, r, pause;
    } cases[] = {
        {true, 49, 34, 1},  {true, 49, 35, 0},  {true, 50, 34, 0},  {true, 34, 64, 1},
        {true, 35, 64, 0},  {false, 34, 34, 1}, {false, 34, 35, 0}, {false, 35, 1, 0},
    };
    for (const auto& c : cases) {
        if (c.fleeing) {
            Fleeing(1);
        } else {
            Chasing(-1);
        }
        Var(unit, var::_VitalHealth) = c.health;
        Draws().ranges = {c.r};
        Draws().irandoms = {4};
        EXPECT_EQ(Pause(), c.pause) << c.fleeing << " " << c.health << " " << c.r;
    }
}

// A chase of the player lasts 3 to 4 endurances, or 10 to 15 when the player also hunts the unit.
TEST_F(NpcForcedPause, AChasingUnitPausesOnceTheChaseHasLastedLongerThanItsLimit) {
    const struct {
        int relation;
        double count, pause;
    } cases[] = {{kPrey, -23, 0}, {kPrey, -24, 1}, {kPrey | kPredator, -24, 0}, {kPrey | kPredator, -79, 0},
                 {kPrey | kPredator, -80, 1}};
    for (const auto& c : cases) {
        Chasing(c.count);
        Var(unit, var::_ThePlayerIsMy) = c.relation;
        EXPECT_EQ(Pause(), c.pause) << c.relation << " " << c.count;
        EXPECT_EQ(Count(), c.count - 1) << c.relation << " " << c.count;
    }
}

TEST_F(NpcForcedPause, APauseStartsTheCountAfreshByAChanceThatDependsOnTheRelation) {
    const struct {
        bool fleeing, playerIsEnemy;
        double roll, count;  // the random draw of the reset chance; the count after the call
    } cases[] = {
        {true, false, 4, 0},     {true, false, 6, 4},      {false, true, 39, 0},
        {false, true, 41, -25},  {false, false, 24, 0},    {false, false, 26, -25},
    };
    for (const auto& c : cases) {
        if (c.fleeing) {
            Fleeing(3);
        } else {
            Chasing(-24);
        }
        Var(unit, var::_EnemyList) =
            c.playerIsEnemy ? game_testing::List({player->objectIndex}) : game_testing::List({});
        Draws().randoms = {c.roll};
        EXPECT_EQ(Pause(), 1) << c.fleeing << " " << c.playerIsEnemy << " " << c.roll;
        EXPECT_EQ(Count(), c.count) << c.fleeing << " " << c.playerIsEnemy << " " << c.roll;
    }
}

// Whoever aims at the other decides the direction of the count; a count that points the other way from the
// running process neither counts nor pauses.
TEST_F(NpcForcedPause, TheCountFollowsWhoAimsAtWhomAndOnlyCountsWithTheMatchingProcess) {
    Chasing(3);  // aims at the player with a positive count: the count turns negative and goes on
    EXPECT_EQ(Pause(), 0);
    EXPECT_EQ(Count(), -4);

    Var(unit, var::_TargInst) = -4;
    Fleeing(-1);  // the player aims at the unit: the count turns positive
    EXPECT_EQ(Pause(), 0);
    EXPECT_EQ(Count(), 2);

    Var(player, var::_TargInst) = -4;
    Var(unit, var::_NPCPlrInteractions) = 3;  // positive, but only a chase runs
    Var(unit, var::_SignalThreatRecently) = 0;
    Var(unit, var::_SignalChaseRecently) = 1;
    Var(unit, var::_VitalHealth) = 1;
    EXPECT_EQ(Pause(), 0);
    EXPECT_EQ(Count(), 3);
}

TEST_F(NpcForcedPause, ResetStopsTheCount) {
    Chasing(-7);
    EXPECT_EQ(RunAs(unit, kzl_Script_ResetNPCForcedPause).Real(), 0);
    EXPECT_EQ(Count(), 0);
}

}  // namespace npc_forced_pause_test
