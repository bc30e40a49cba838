#include "game/units/unit_collision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game/testing/vitals_fixture.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"

namespace unit_collision_test {

using kzl::Value;

constexpr int kReady = 1;
constexpr int kRoomSpeed = 60;
constexpr int kClosedExitSound = 30;
// Category bits.
constexpr int kBirdOfPrey = 0x1, kFlyer = 0x4, kFood = 0x40, kVenomous = 0x80, kGrazerVariant = 0x100,
              kGrazer = 0x1000, kExit = 0x4000;
// Inactive periods: the eater's and the victim's kinds.
constexpr double kEater = 1, kVictim = 2;
const std::vector<double> kNoPeriod = {0, 0, 0};

// The vitals fixture's world with two more unit objects, a running game, a room of 60 steps a second, and an
// aggression roll (99) that turns no pair below 100 into predator and prey by a fight: only the units' lists
// relate them.
class UnitCollision : public game_testing::VitalsTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        VitalsTest::SetUp();
        third = world.AddObject(objects::ObjParentUnit);
        fourth = world.AddObject(objects::ObjParentUnit);
        Global(var::GState) = kReady;
        Global(var::HeartBeat) = 999;
        Global(var::UnivKbSkip) = 0;
        Global(var::LevelExitKeysCount) = 0;
        Global(var::LevelExitKeysRequired) = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(errors.All().empty());
        VitalsTest::TearDown();
    }

    // An awake unit of the object at rest, out of any period, at full vitals, worth 7 a bite, that moves, deals no
    // damage (attack 0 against a defence of 10), and eats, fears and fights no one.
    CInstance* Npc(int32_t object) {
        CInstance* unit = Unit(object, 0);
        const struct {
            var::Slot slot;
            double value;
        } values[] = {
            {var::_HPDefense, 10},         {var::_UState, unit::kRest},    {var::_NPCIsExiting, 0},
            {var::_SignalNPCAtNest, 0},    {var::_BhvState, 1},            {var::_BhvCount, 0},
            {var::_SignalMotionSlowDown, 0}, {var::_Poisoned, 0},          {var::_SignalThreatRecently, 0},
            {var::_PredInactiveMax, 40},   {var::_PreyInactiveMax, 20},    {var::_InactiveType, 0},
            {var::_InactiveAnim, 0},       {var::_XSpeed, 2},              {var::_YSpeed, 2},
            {var::_ImageIndexDust, 9},     {var::_InjuredAlpha, 0},        {var::_CollisionInst, -4},
            {var::_GrabbedInst, -4},       {var::_GrabberInst, -4},        {var::_ImageXFlip, 1},
            {var::_TargInst, -4},          {var::_PlayerIsDoomed, 0},      {var::_NPCPlrInteractions, 3},
        };
        for (const auto& v : values) Var(unit, v.slot) = v.value;
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) {
            Var(unit, list) = game_testing::List({});
        }
        Scope(unit).SetVar(builtin_var::room_speed, kRoomSpeed);
        return unit;
    }
    // The player's animal, standing, steered by the pointer, with a score below the exit's.
    CInstance* PlayerAnimal() {
        CInstance* player = Npc(playerObject);
        Var(player, var::_UnitType) = unit::kPlayerKind;
        Var(player, var::_PlayerKbArr) = game_testing::Array({0, 0, 0, 0});
        Global(var::PlayerInst) = player->id;
        return player;
    }
    // A food source of the family that does not move, worth the bite.
    CInstance* FoodSource(int32_t object, int family, double bite) {
        CInstance* food = Npc(object);
        Var(food, var::_Cat) = kFood;
        Var(food, var::_Fam) = family;
        Var(food, var::_ScorePart) = bite;
        Var(food, var::_XSpeed) = 0;
        Var(food, var::_YSpeed) = 0;
        return food;
    }

    // The object of the second joins a list of the first.
    static void Relate(CInstance* unit, var::Slot list, CInstance* other) {
        core_testing::Call("ds_list_add", {core_testing::Arg(*Value(Var(unit, list)).Raw()), other->objectIndex});
    }
    static void Eats(CInstance* eater, CInstance* eaten) { Relate(eater, var::_PreyList, eaten); }
    static void Fears(CInstance* prey, CInstance* hunter) { Relate(prey, var::_PredList, hunter); }
    static void Fights(CInstance* a, CInstance* b) {
        Relate(a, var::_EnemyList, b);
        Relate(b, var::_EnemyList, a);
    }

    // The collision event of self with other.
    static void Collide(CInstance* self, CInstance* other) {
        kzl::Scope s(self, other, "test");
        kzl::CallScript(s, kzl_Script_UnitCollision);
    }
    static kzl::Scope Scope(CInstance* unit) { return kzl::Scope(unit, unit, "test"); }
    // The inactive period: steps, kind, animation.
    static std::vector<double> Period(CInstance* unit) {
        return {Get(unit, var::_InactiveCount), Get(unit, var::_InactiveType), Get(unit, var::_InactiveAnim)};
    }
    // Whether an encounter took place between them: the defender lies still as a victim.
    static bool Met(CInstance* defender) { return Get(defender, var::_InactiveType) == kVictim; }
    // The changes each pop-up of vitals shows: health, food, hydration (the player's score shows its own).
    static std::vector<std::vector<double>> VitalPopUps() {
        std::vector<std::vector<double>> changes;
        for (CInstance* bonus : game_testing::InstancesOf(objects::ObjBonus)) {
            if (Get(bonus, var::_ScoreChange) != 0) continue;
            changes.push_back(
                {Get(bonus, var::_HealthChange), Get(bonus, var::_FoodChange), Get(bonus, var::_HydrationChange)});
        }
        return changes;
    }
    // Clears the room for the next case.
    static void DestroyAll() {
        std::vector<CInstance*> all;
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            if (Instance_IsActive(i)) all.push_back(i);
        }
        for (CInstance* i : all) {
            kzl::Scope s(i, i, "test");
            fn::instance_destroy(s);
        }
    }

    int32_t third = 0, fourth = 0;
};

// Of the two runs of an overlapping pair, only the player's animal's acts when it takes part, else the run of the
// unit with the larger id; the first unit made here eats the second, so it attacks whichever run decides.
TEST_F(UnitCollision, OnlyThePlayersRunOrTheRunOfTheLargerIdActs) {
    const struct {
        const char* name;
        int player;  // 0 none, 1 the first unit, 2 the second
        bool selfIsFirst;
        bool acts;
    } cases[] = {
        {"two units, the larger id's run", 0, false, true}, {"two units, the smaller id's run", 0, true, false},
        {"the player eats, its own run", 1, true, true},     {"the player eats, the other's run", 1, false, false},
        {"the player is eaten, its own run", 2, false, true}, {"the player is eaten, the other's run", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Global(var::PlayerInst) = -4;
        CInstance* first = c.player == 1 ? PlayerAnimal() : Npc(animal);
        CInstance* second = c.player == 2 ? PlayerAnimal() : Npc(rival);
        Eats(first, second);
        Fears(second, first);
        Var(first, var::_TargInst) = second->id;
        Collide(c.selfIsFirst ? first : second, c.selfIsFirst ? second : first);
        if (c.acts) {
            EXPECT_EQ(Get(first, var::_InactiveType), kEater);
            EXPECT_EQ(Get(second, var::_InactiveType), kVictim);
            EXPECT_EQ(Get(first, var::_CollisionInst), second->id);
        } else {
            EXPECT_EQ(Period(first), Period(second));
            EXPECT_EQ(Get(first, var::_CollisionInst), -4);
        }
        DestroyAll();
    }
}

// Competitors fight only when one of them is aggressive: the bolder attacks, on a tie the deciding unit (the
// second, of the larger id); two units of one object never, and the player's animal always attacks.
TEST_F(UnitCollision, TheBolderCompetitorAttacksAndTwoOfOneObjectNeverFight) {
    const struct {
        const char* name;
        bool sameObject, playerDecides;
        double firstAggression, secondAggression;
        int attacker;  // 0 none, 1 the first unit, 2 the second
    } cases[] = {
        {"two peaceful competitors", false, false, 0, 0, 0}, {"equal and positive", false, false, 30, 30, 2},
        {"the deciding unit bolder", false, false, 20, 40, 2}, {"the other bolder", false, false, 40, 20, 1},
        {"one object", true, false, 50, 50, 0},                 {"the peaceful player", false, true, 50, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* first = Npc(animal);
        CInstance* second = c.playerDecides ? PlayerAnimal() : Npc(c.sameObject ? animal : rival);
        Fights(first, second);
        Var(first, var::_AggressivePerc) = c.firstAggression;
        Var(second, var::_AggressivePerc) = c.secondAggression;
        Var(second, var::_TargInst) = first->id;
        Collide(second, first);
        const std::vector<double> expectedFirst =
            c.attacker == 0 ? kNoPeriod
                            : std::vector<double>{c.attacker == 1 ? 40.0 : 20.0, c.attacker == 1 ? kEater : kVictim,
                                                  c.attacker == 1 ? 1.0 : 2.0};
        EXPECT_EQ(Period(first), expectedFirst);
        DestroyAll();
    }
}

// The exit port ends every encounter with it: the player's animal hears that it is closed, or leaves through it
// when it is open, and nothing else happens; a unit that takes the port for prey changes nothing, nor does a port
// of another family.
TEST_F(UnitCollision, ThePlayerAtTheExitLeavesWhenItIsOpenAndHearsItClosedOtherwise) {
    const struct {
        const char* name;
        bool player, open;
        int family;
        double transition;
        std::vector<int> heard;
    } cases[] = {
        {"closed", true, false, 1, 0, {kClosedExitSound}},
        {"open", true, true, 1, 2, {}},
        {"a unit taking the port for prey", false, true, 1, 0, {}},
        {"a port of another family", true, true, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* port = FoodSource(third, c.family, 0);
        Var(port, var::_Cat) = kFood | kExit;
        CInstance* eater = c.player ? PlayerAnimal() : Npc(animal);
        Var(eater, var::_PlayerScore) = c.open ? 1000 : 0;
        Var(eater, var::_PlayerTransition) = 0;
        Eats(eater, port);
        Collide(eater, port);
        EXPECT_EQ(Get(eater, var::_PlayerTransition), c.transition);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(Period(eater), kNoPeriod);
        EXPECT_EQ(Period(port), kNoPeriod);
        EXPECT_EQ(PopUps(), 0);
        EXPECT_EQ(Get(eater, var::_VitalHealth), 100);
        EXPECT_EQ(Get(eater, var::_CollisionInst), -4);
        for (int sound = 0; sound < kSounds; ++sound) core_testing::Call("audio_stop_sound", {sound});
        DestroyAll();
    }
}

// The player's animal standing at the pond drinks half of what it lacks; below 95 after the drink it stays a
// quarter of a second and sees its gain. Moving, it meets the pond as a food source worth no score: both keep
// still (the pond's eater half its period, the pond cannot move) and no vital changes.
TEST_F(UnitCollision, ThePlayerStandingAtThePondDrinksAndStaysWhileStillThirsty) {
    const struct {
        const char* name;
        double speed, hydration, after;
        std::vector<double> playerPeriod, pondPeriod;
        std::vector<std::vector<double>> popUps;
    } cases[] = {
        {"thirsty", 0, 50, 75, {15, 1, 3}, {0, 0, 0}, {{0, 0, 25}}},
        {"just below 95 after", 0, 89, 94.5, {15, 1, 3}, {0, 0, 0}, {{0, 0, 5.5}}},
        {"sated after", 0, 92, 96, {0, 0, 0}, {0, 0, 0}, {}},
        {"moving", 2, 50, 50, {20, 1, 3}, {30, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* pond = FoodSource(third, 8, 0);
        Var(pond, var::_PreyInactiveMax) = 30;
        CInstance* player = PlayerAnimal();
        Var(player, var::_VitalHydration) = c.hydration;
        Var(player, var::_TargInst) = pond->id;
        Scope(player).SetVar(builtin_var::speed, c.speed);
        Eats(player, pond);
        Collide(player, pond);
        EXPECT_DOUBLE_EQ(Get(player, var::_VitalHydration), c.after);
        EXPECT_EQ(Period(player), c.playerPeriod);
        EXPECT_EQ(Period(pond), c.pondPeriod);
        EXPECT_EQ(VitalPopUps(), c.popUps);
        DestroyAll();
    }
}

// A unit worth no score that is no food source takes part in nothing past venom and waking.
TEST_F(UnitCollision, AUnitWorthNoScoreThatIsNoFoodSourceChangesNothing) {
    CInstance* worthless = Npc(animal);
    Var(worthless, var::_ScorePart) = 0;
    Var(worthless, var::_BhvState) = 2;
    Var(worthless, var::_BhvCount) = 500;
    CInstance* eater = Npc(rival);
    Var(eater, var::_Cat) = kVenomous;
    Eats(eater, worthless);
    Collide(eater, worthless);
    EXPECT_EQ(Get(worthless, var::_SignalMotionSlowDown), 5);
    EXPECT_EQ(Get(worthless, var::_BhvCount), kRoomSpeed);
    EXPECT_EQ(Period(eater), Period(worthless));
    EXPECT_EQ(Period(eater), kNoPeriod);
    EXPECT_EQ(Get(eater, var::_CollisionInst), -4);
}

// Busy, leaving and nesting units meet no one, and nothing meets while the game is paused or done.
TEST_F(UnitCollision, BusyLeavingOrNestingUnitsAndAHaltedGameMeetNoOne) {
    const struct {
        const char* name;
        bool onAttacker;
        var::Slot slot;
        double value;
        double gameState;
    } cases[] = {
        {"a busy attacker", true, var::_InactiveCount, 1, kReady},
        {"a busy defender", false, var::_InactiveCount, 1, kReady},
        {"a leaving attacker", true, var::_NPCIsExiting, 1, kReady},
        {"a leaving defender", false, var::_NPCIsExiting, 1, kReady},
        {"an attacker at its nest", true, var::_SignalNPCAtNest, 1, kReady},
        {"a defender at its nest", false, var::_SignalNPCAtNest, 1, kReady},
        {"paused", true, var::_UState, unit::kRest, 2},
        {"done", true, var::_UState, unit::kRest, 4},
        {"not ready", true, var::_UState, unit::kRest, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Global(var::GState) = c.gameState;
        CInstance* prey = Npc(animal);
        CInstance* hunter = Npc(rival);
        Eats(hunter, prey);
        Var(c.onAttacker ? hunter : prey, c.slot) = c.value;
        Collide(hunter, prey);
        EXPECT_FALSE(Met(prey));
        EXPECT_EQ(Get(hunter, var::_InactiveType), 0);
        DestroyAll();
    }
    Global(var::GState) = kReady;
    CInstance* prey = Npc(animal);
    CInstance* hunter = Npc(rival);
    Eats(hunter, prey);
    Collide(hunter, prey);
    EXPECT_TRUE(Met(prey));
}

// The player's steering decides its encounters. With keys, holding space keeps it from eating, and from the
// strike of a sleeper or of a unit that is no bird of prey when the player is one; with the pointer it attacks only
// the unit it aims at, and is struck by a sleeper only while asleep itself or aiming at it. Out of reach: an awake
// flyer for a player that is no bird of prey.
TEST_F(UnitCollision, ThePlayersSteeringAndAimDecideItsEncounters) {
    const struct {
        const char* name;
        bool keys, space, playerEats, aims, playerAsleep, otherAsleep, playerBird, otherBird, otherFlies, doomed;
        bool met;
    } cases[] = {
        {"keys: eats", true, false, true, false, false, false, false, false, false, false, true},
        {"keys, space: eats nothing", true, true, true, false, false, false, false, false, false, false, false},
        {"keys: an awake flyer", true, false, true, false, false, false, false, false, true, false, false},
        {"keys: a sleeping flyer", true, false, true, false, false, true, false, false, true, false, true},
        {"keys: a bird of prey takes a flyer", true, false, true, false, false, false, true, false, true, false, true},
        {"keys, space: struck awake", true, true, false, false, false, false, false, false, false, false, true},
        {"keys, space: no sleeper strikes", true, true, false, false, false, true, false, false, false, false, false},
        {"keys, space: no strike on a bird of prey", true, true, false, false, false, false, true, false, false, false,
         false},
        {"keys, space: a bird of prey strikes one", true, true, false, false, false, false, true, true, false, false,
         true},
        {"keys: a sleeper strikes", true, false, false, false, false, true, false, false, false, false, true},
        {"pointer: not its target", false, false, true, false, false, false, false, false, false, false, false},
        {"pointer: its target", false, false, true, true, false, false, false, false, false, false, true},
        {"pointer: an awake flyer aimed at", false, false, true, true, false, false, false, false, true, false, false},
        {"pointer: a sleeping flyer aimed at", false, false, true, true, false, true, false, false, true, false, true},
        {"pointer: struck while asleep", false, false, false, false, true, true, true, false, false, false, true},
        {"pointer: struck awake", false, false, false, false, false, false, false, false, false, false, true},
        {"pointer: a sleeper not aimed at", false, false, false, false, false, true, false, false, false, false, false},
        {"pointer: a sleeper aimed at", false, false, false, true, false, true, false, false, false, false, true},
        {"pointer: a bird of prey by another", false, false, false, false, false, false, true, true, false, false,
         true},
        {"pointer: a bird of prey by a walker", false, false, false, false, false, false, true, false, false, false,
         false},
        {"pointer: a bird of prey by its aim", false, false, false, true, false, false, true, false, false, false,
         true},
        {"doomed", false, false, true, true, false, false, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* player = PlayerAnimal();
        CInstance* other = Npc(animal);
        (c.playerEats ? Eats : Fears)(player, other);
        Var(player, var::_PlayerKbArr) = game_testing::Array({0, 0, c.keys ? 1.0 : 0.0, 0});
        Global(var::UnivKbSkip) = c.space ? 1 : 0;
        Var(player, var::_TargInst) = c.aims ? other->id : -4;
        Var(player, var::_UState) = c.playerAsleep ? unit::kSleep : unit::kRest;
        Var(other, var::_UState) = c.otherAsleep ? unit::kSleep : unit::kRest;
        Var(player, var::_Cat) = c.playerBird ? kBirdOfPrey : 0;
        Var(other, var::_Cat) = (c.otherBird ? kBirdOfPrey : 0) | (c.otherFlies ? kFlyer : 0);
        Var(player, var::_PlayerIsDoomed) = c.doomed ? 1 : 0;
        Collide(player, other);
        EXPECT_EQ(Met(c.playerEats ? other : player), c.met);
        DestroyAll();
    }
}

// Between two other units a sleeper eats nothing, a flyer takes neither its own kind nor a unit in the air with
// it, and a unit that cannot fly does not reach an awake flyer.
TEST_F(UnitCollision, SleepersEatNothingAndFlyersAreOutOfReachWhileAwake) {
    const struct {
        const char* name;
        bool sameObject;
        int hunterCat, preyCat;
        int hunterState, preyState;
        bool met;
    } cases[] = {
        {"two walkers", false, 0, 0, unit::kRest, unit::kRest, true},
        {"a sleeping hunter", false, 0, 0, unit::kSleep, unit::kRest, false},
        {"a flyer on its own kind", true, kFlyer, kFlyer, unit::kRest, unit::kRest, false},
        {"two flyers in the air", false, kFlyer, kFlyer, unit::kFly, unit::kFly, false},
        {"a flyer on one sitting", false, kFlyer, kFlyer, unit::kFly, unit::kRest, true},
        {"a walker on an awake flyer", false, 0, kFlyer, unit::kRest, unit::kRest, false},
        {"a walker on a sleeping flyer", false, 0, kFlyer, unit::kRest, unit::kSleep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = Npc(animal);
        CInstance* hunter = Npc(c.sameObject ? animal : rival);
        Eats(hunter, prey);
        Var(hunter, var::_Cat) = c.hunterCat;
        Var(prey, var::_Cat) = c.preyCat;
        Var(hunter, var::_UState) = c.hunterState;
        Var(prey, var::_UState) = c.preyState;
        Collide(hunter, prey);
        EXPECT_EQ(Met(prey), c.met);
        DestroyAll();
    }
}

// Venom slows its victim by 5 while it is slowed less than that and poisons it unless it is venomous too; it
// works from the defender on its attacker as well.
TEST_F(UnitCollision, VenomSlowsAndPoisonsTheOtherUnit) {
    const struct {
        const char* name;
        int hunterCat, preyCat;
        double preySlowed;
        double hunterAfter, hunterPoisoned, preyAfter, preyPoisoned;
    } cases[] = {
        {"a venomous hunter", kVenomous, 0, 0, 0, 0, 5, 1},
        {"a victim slowed by 4", kVenomous, 0, 4, 0, 0, 9, 1},
        {"a victim slowed by 5", kVenomous, 0, 5, 0, 0, 5, 0},
        {"a venomous victim", 0, kVenomous, 0, 5, 1, 0, 0},
        {"both venomous", kVenomous, kVenomous, 0, 5, 0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = Npc(animal);
        CInstance* hunter = Npc(rival);
        Eats(hunter, prey);
        Var(hunter, var::_Cat) = c.hunterCat;
        Var(prey, var::_Cat) = c.preyCat;
        Var(prey, var::_SignalMotionSlowDown) = c.preySlowed;
        Collide(hunter, prey);
        EXPECT_EQ(Get(hunter, var::_SignalMotionSlowDown), c.hunterAfter);
        EXPECT_EQ(Get(hunter, var::_Poisoned), c.hunterPoisoned);
        EXPECT_EQ(Get(prey, var::_SignalMotionSlowDown), c.preyAfter);
        EXPECT_EQ(Get(prey, var::_Poisoned), c.preyPoisoned);
        DestroyAll();
    }
}

// A sleeper in an encounter wakes within a second (a food source never as the defender); a unit threatened a short
// while ago is spared everything after that by a hunter other than the player's animal.
TEST_F(UnitCollision, SleepersWakeAndAThreatenedUnitIsSparedByOtherUnits) {
    const struct {
        const char* name;
        bool playerHunts, preyIsFood, preyThreatened;
        double hunterBhv, preyBhv;
        double hunterCount, preyCount;  // the programmes' counts after, from 500
        bool met;
    } cases[] = {
        {"a sleeping prey", false, false, false, 1, 2, 500, kRoomSpeed, true},
        {"a sleeping hunter", false, false, false, 2, 1, kRoomSpeed, 500, true},
        {"a sleeping food source", false, true, false, 1, 2, 500, 500, true},
        {"a threatened prey", false, false, true, 1, 2, 500, kRoomSpeed, false},
        {"a threatened prey of the player", true, false, true, 1, 1, 500, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = c.preyIsFood ? FoodSource(animal, 11, 20) : Npc(animal);
        CInstance* hunter = c.playerHunts ? PlayerAnimal() : Npc(rival);
        Eats(hunter, prey);
        Var(hunter, var::_TargInst) = prey->id;
        Var(prey, var::_SignalThreatRecently) = c.preyThreatened ? 1 : 0;
        Var(hunter, var::_BhvState) = c.hunterBhv;
        Var(prey, var::_BhvState) = c.preyBhv;
        Var(hunter, var::_BhvCount) = 500;
        Var(prey, var::_BhvCount) = 500;
        Collide(hunter, prey);
        EXPECT_EQ(Get(hunter, var::_BhvCount), c.hunterCount);
        EXPECT_EQ(Get(prey, var::_BhvCount), c.preyCount);
        EXPECT_EQ(Met(prey), c.met);
        DestroyAll();
    }
}

// A bird of prey carries off a unit of families 14 to 16 that is hurt but alive (health above 1, below 50), not a
// food source, while its own vitals are above 12 and the player takes no part.
TEST_F(UnitCollision, ABirdOfPreyGrabsSmallHurtPrey) {
    const struct {
        const char* name;
        bool playerIsPrey;
        int family, preyCat;
        double health, birdFood;
        bool grabbed;
    } cases[] = {
        {"family 14, health 30", false, 14, 0, 30, 100, true},
        {"family 16, health 1.5", false, 16, 0, 1.5, 100, true},
        {"health 50", false, 14, 0, 50, 100, false},
        {"health 1", false, 14, 0, 1, 100, false},
        {"family 17", false, 17, 0, 30, 100, false},
        {"family 13", false, 13, 0, 30, 100, false},
        {"a food source", false, 14, kFood, 30, 100, false},
        {"a hungry bird", false, 14, 0, 30, 12, false},
        {"the player as prey", true, 14, 0, 30, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* bird = Npc(animal);
        CInstance* prey = c.playerIsPrey ? PlayerAnimal() : Npc(rival);
        Var(bird, var::_Cat) = kBirdOfPrey;
        Var(bird, var::_VitalFood) = c.birdFood;
        Var(prey, var::_Fam) = c.family;
        Var(prey, var::_Cat) = c.preyCat;
        Var(prey, var::_VitalHealth) = c.health;
        Eats(bird, prey);
        Fears(prey, bird);
        Collide(prey, bird);
        ASSERT_TRUE(Met(prey));
        EXPECT_EQ(Get(bird, var::_GrabbedInst), c.grabbed ? prey->id : -4);
        EXPECT_EQ(Get(prey, var::_GrabberInst), c.grabbed ? bird->id : -4);
        DestroyAll();
    }
}

// Both keep still: the victim for its prey period, the eater for its predator period (standing over a meal that
// cannot move, fighting otherwise). The player's own period replaces its part: an eighth over a plant, at most
// half over a weak unit, longer when its vitals are low; its slowing power-up slows the unit it fights by 60.
TEST_F(UnitCollision, TheEaterAndItsVictimKeepStillThePlayerOnItsOwnTiming) {
    const struct {
        const char* name;
        bool playerHunts, playerHunted, immovable, weak, playerLow, playerBird, powerup;
        std::vector<double> hunterPeriod, preyPeriod;
        double slowed;  // the slow-down of the unit the player fights
    } cases[] = {
        {"two units", false, false, false, false, false, false, false, {40, 1, 1}, {20, 2, 2}, 0},
        {"a meal that cannot move", false, false, true, false, false, false, false, {40, 1, 3}, {20, 2, 2}, 0},
        {"the player fights", true, false, false, false, false, false, false, {40, 1, 1}, {20, 2, 2}, 0},
        {"the player at a plant", true, false, true, false, true, false, false, {5, 1, 3}, {20, 2, 2}, 0},
        {"the player on a weak unit", true, false, false, true, true, false, false, {8, 1, 3}, {4, 2, 2}, 0},
        {"the player low", true, false, false, false, true, false, false, {10, 2, 3}, {20, 2, 2}, 0},
        {"a bird-of-prey player low", true, false, false, false, true, true, false, {40, 2, 3}, {20, 2, 2}, 0},
        {"the player's power-up", true, false, false, false, false, false, true, {40, 1, 1}, {20, 2, 2}, 60},
        {"the player struck", false, true, false, false, false, false, false, {40, 1, 1}, {20, 2, 2}, 0},
        {"the player struck low", false, true, false, false, true, false, false, {40, 1, 1}, {5, 2, 3}, 0},
        {"a bird-of-prey player struck low", false, true, false, false, true, true, false, {40, 1, 1}, {20, 2, 3}, 0},
        {"the player's power-up struck", false, true, false, false, false, false, true, {40, 1, 1}, {20, 2, 2}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = c.playerHunted ? PlayerAnimal() : Npc(animal);
        CInstance* hunter = c.playerHunts ? PlayerAnimal() : Npc(rival);
        CInstance* player = c.playerHunts ? hunter : prey;
        CInstance* opponent = c.playerHunts ? prey : hunter;
        Eats(hunter, prey);
        Fears(prey, hunter);
        Var(player, var::_TargInst) = opponent->id;
        if (c.immovable) {
            Var(prey, var::_XSpeed) = 0;
            Var(prey, var::_YSpeed) = 0;
        }
        if (c.weak) {
            Var(prey, var::_HPDefense) = 4;
            Var(prey, var::_PreyInactiveMax) = 4;
        }
        if (c.playerLow) Var(player, var::_VitalFood) = 15;
        if (c.playerBird) Var(player, var::_Cat) = kBirdOfPrey;
        if (c.powerup) Var(player, var::_PlayerPowerupCountArr) = game_testing::Array({0, 0, 0, 0, 0, 0, 1, 0});
        Collide(c.playerHunted ? prey : hunter, c.playerHunted ? hunter : prey);
        EXPECT_EQ(Period(hunter), c.hunterPeriod);
        EXPECT_EQ(Period(prey), c.preyPeriod);
        EXPECT_EQ(Get(opponent, var::_SignalMotionSlowDown), c.slowed);
        DestroyAll();
    }
}

// A beaten unit other than the player's animal breaks apart 10 steps on once a vital is at or below 0.999, an eaten
// food source at the next step whatever its vitals; the unit the player beat or was struck by starts its forced
// pause afresh.
TEST_F(UnitCollision, ABeatenUnitBreaksApartAndAnEatenFoodSourceGoesAtOnce) {
    const struct {
        const char* name;
        int player;  // 0 none, 1 the hunter, 2 the prey
        bool preyIsFood;
        double preyFood, hunterFood;
        double preyAlarm, hunterAlarm;
        double preyInteractions, hunterInteractions;
    } cases[] = {
        {"a healthy victim", 0, false, 100, 100, -1, -1, 3, 3},
        {"a victim at 0.999", 0, false, 0.999, 100, 10, -1, 3, 3},
        {"a victim at 1", 0, false, 1, 100, -1, -1, 3, 3},
        {"an eaten fruit", 0, true, 100, 100, 1, -1, 3, 3},
        {"an eaten, spent fruit", 0, true, 0.5, 100, 1, -1, 3, 3},
        {"a hunter spent in the fight", 0, false, 100, 0.5, -1, -1, 3, 3},
        {"beaten by the player", 1, false, 0.5, 100, 10, -1, 0, 3},
        {"the player struck by a spent hunter", 2, false, 100, 0.5, -1, 10, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = c.player == 2 ? PlayerAnimal() : c.preyIsFood ? FoodSource(animal, 11, 20) : Npc(animal);
        CInstance* hunter = c.player == 1 ? PlayerAnimal() : Npc(rival);
        Eats(hunter, prey);
        Fears(prey, hunter);
        Var(hunter, var::_TargInst) = prey->id;
        Var(prey, var::_VitalFood) = c.preyFood;
        Var(hunter, var::_VitalFood) = c.hunterFood;
        Collide(c.player == 2 ? prey : hunter, c.player == 2 ? hunter : prey);
        ASSERT_TRUE(Met(prey));
        EXPECT_EQ(prey->alarms[11], c.preyAlarm);
        EXPECT_EQ(hunter->alarms[11], c.hunterAlarm);
        EXPECT_EQ(Get(prey, var::_NPCPlrInteractions), c.preyInteractions);
        EXPECT_EQ(Get(hunter, var::_NPCPlrInteractions), c.hunterInteractions);
        DestroyAll();
    }
}

// Units of different looks mark only the defender (0.7); of the same look both (0.3), unless the attacker is a
// large grazer. A unit that moves and is of another object starts the attacker's dust cloud over.
TEST_F(UnitCollision, InjuryMarksAndDust) {
    const struct {
        const char* name;
        bool sameObject;
        double hunterLook, preyLook;
        int hunterCat;
        double preyXSpeed;
        double hunterMark, preyMark, dust;
    } cases[] = {
        {"different looks", false, 1, 2, 0, 2, 0, 0.7, 0},
        {"one look", false, 1, 1, 0, 2, 0.3, 0.3, 0},
        {"one look, a grazer", false, 1, 1, kGrazer, 2, 0, 0, 0},
        {"one look, the grazer variant", false, 1, 1, kGrazerVariant, 2, 0, 0, 0},
        {"different looks, a grazer", false, 1, 2, kGrazer, 2, 0, 0.7, 0},
        {"a prey that cannot move", false, 1, 2, 0, 0, 0, 0.7, 9},
        {"one object", true, 1, 2, 0, 2, 0, 0.7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* prey = Npc(animal);
        CInstance* hunter = Npc(c.sameObject ? animal : rival);
        Eats(hunter, prey);
        Var(hunter, var::_Spec) = c.hunterLook;
        Var(prey, var::_Spec) = c.preyLook;
        Var(hunter, var::_Cat) = c.hunterCat;
        Var(prey, var::_XSpeed) = c.preyXSpeed;
        Collide(hunter, prey);
        EXPECT_DOUBLE_EQ(Get(hunter, var::_InjuredAlpha), c.hunterMark);
        EXPECT_DOUBLE_EQ(Get(prey, var::_InjuredAlpha), c.preyMark);
        EXPECT_EQ(Get(hunter, var::_ImageIndexDust), c.dust);
        DestroyAll();
    }
}

// The player's encounters show what it gained in one pop-up, none when it gained nothing. A bird of prey that is
// the player's animal, or low in vitals, loses the player's target and its marker.
TEST_F(UnitCollision, ThePlayerSeesItsGainsAndLosesItsTargetOnABirdOfPrey) {
    CInstance* player = PlayerAnimal();
    Var(player, var::_VitalFood) = 50;
    CInstance* fruit = FoodSource(third, 11, 20);
    Eats(player, fruit);
    Var(player, var::_TargInst) = fruit->id;
    Collide(player, fruit);
    EXPECT_EQ(VitalPopUps(), (std::vector<std::vector<double>>{{0, 10, 0}}));
    DestroyAll();

    const struct {
        const char* name;
        bool playerIsBird;
        double birdHealth;
        bool targetKept;
    } cases[] = {
        {"a healthy bird of prey", false, 100, true},
        {"a bird of prey at 20", false, 20, false},
        {"the player a bird of prey", true, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* hunter = PlayerAnimal();
        CInstance* bird = c.playerIsBird ? Npc(animal) : Npc(fourth);
        if (c.playerIsBird) {
            Var(hunter, var::_Cat) = kBirdOfPrey;
            Fears(hunter, bird);
        } else {
            Var(bird, var::_Cat) = kBirdOfPrey;
            Var(bird, var::_VitalHealth) = c.birdHealth;
            Eats(hunter, bird);
        }
        Var(hunter, var::_TargInst) = bird->id;
        Collide(hunter, bird);
        ASSERT_TRUE(Met(c.playerIsBird ? hunter : bird));
        EXPECT_EQ(Get(hunter, var::_TargInst), c.targetKept ? bird->id : -4);
        EXPECT_TRUE(VitalPopUps().empty());
        DestroyAll();
    }
}

}  // namespace unit_collision_test
