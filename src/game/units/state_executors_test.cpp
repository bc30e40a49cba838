/*
 * Calls the food source and inactive state executors as single units and checks their answers
 * together with what they change on the unit. No game loop runs here: nothing counts a period down
 * or applies an answered state, so the tests write _InactiveCount and _UState themselves between
 * calls, standing in for the steps. The fixture starts each test with a unit that no rule of the
 * inactive state applies to, and each test changes just the variables its rule reads.
 */
#include "game/units/state_executors.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_codes.h"
#include "shell/builtins_registration.h"

namespace state_executors_test {

using kzl::Value;

constexpr int kLastObject = 112;
// The executor tests bit 1 of the game state, not the whole value: 1 has it, 2 does not.
constexpr int kReady = 1, kPaused = 2;
// Has to equal the freeze length used by the executor, as the periods are compared exactly.
constexpr double kFreeze = 2147000000;

// Objects 0 to 112 with no parents; a moving unit at (64, 96), in a room of 50 steps a second, out of any
// inactive period, at full vitals, with a long target and a collision partner; the game running.
class StateExecutors : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        for (int i = 0; i <= kLastObject; ++i) world.AddObject();
        unit = world.Create(1, 0, 64, 96);
        // Steps per second decide when a food source wakes: 3 seconds at 50 are 150 steps.
        Self(unit).SetVar(builtin_var::room_speed, 50);
        Self(unit).SetVar(builtin_var::speed, 2);
        Global(var::GState) = kReady;
        Global(var::PlayerInst) = -4;
        Global(var::Diagn) = 0;
        const struct {
            var::Slot slot;
            double value;
        } values[] = {
            {var::_InactiveCount, 0},   {var::_InactiveCountStart, 0}, {var::_InactiveType, 0},
            {var::_InactiveAnim, 0},    {var::_UState, unit::kMove},   {var::_UnitType, unit::kUnitKind},
            {var::_Cat, 0},             {var::_CollisionInst, 77},     {var::_VitalHealth, 100},
            {var::_VitalFood, 100},     {var::_VitalHydration, 100},   {var::_LTargetX, 320},
            {var::_LTargetY, 480},      {var::_NPCForcedMoveCount, 0}, {var::_IsNPCGrabberFlyAway, 0},
        };
        // The collision partner 77 and the long target are marks that show whether a call cleared
        // them.
        for (const auto& v : values) Var(unit, v.slot) = v.value;
    }

    static kzl::Scope Self(CInstance* instance) { return kzl::Scope(instance, instance, "test"); }
    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    static double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    static double Speed(CInstance* instance) { return Self(instance).Var(builtin_var::speed).Real(); }
    // The inactive period: steps left, type, animation.
    static std::vector<double> Period(CInstance* instance) {
        return {Real(instance, var::_InactiveCount), Real(instance, var::_InactiveType),
                Real(instance, var::_InactiveAnim)};
    }
    // Returns the answer without storing it in _UState, so a test that needs the unit to be
    // INACTIVE in the next call must write that itself.
    double Exec() { return RunAs(unit, kzl_Script_ExecINACTIVEState).Real(); }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(StateExecutors, AFoodSourceSleepsWhileUsedUpAndMovesInItsLastThreeSeconds) {
    // The limit of 150 steps is exclusive: 150 still sleeps and 149 moves. Vitals count only
    // inside that window, so a source with health 0.5 is kept at count 0 and at 150 but goes at
    // 100. The level is inclusive, as 0.999 is already low enough.
    const struct {
        double count, health;
        int state;
        bool kept;
    } cases[] = {
        {0, 100, unit::kRest, true},  {0, 0.5, unit::kRest, true},   {150, 100, unit::kSleep, true},
        {150, 0.5, unit::kSleep, true}, {149, 100, unit::kMove, true}, {1, 100, unit::kMove, true},
        {100, 0.999, unit::kMove, false}, {100, 0.5, unit::kMove, false},
    };
    for (const auto& c : cases) {
        // A new source for each case, because some of them are destroyed by the call.
        CInstance* source = world.Create(1);
        Self(source).SetVar(builtin_var::room_speed, 50);
        Var(source, var::_InactiveCount) = c.count;
        Var(source, var::_VitalHealth) = c.health;
        // Food and hydration stay full, so low health alone must be enough for the removal.
        Var(source, var::_VitalFood) = 100;
        Var(source, var::_VitalHydration) = 100;
        // A source that is destroyed still answers MOVE.
        EXPECT_EQ(RunAs(source, kzl_Script_ExecNPCSourceState).Real(), c.state) << c.count << " " << c.health;
        // The fixture's unit does the asking, as the source itself may be gone.
        kzl::Scope s = Self(unit);
        EXPECT_EQ(fn::instance_exists(s, source->id).Real(), c.kept ? 1 : 0) << c.count << " " << c.health;
    }
}

TEST_F(StateExecutors, AUnitThatIsNotInactiveGetsNoneAndKeepsEverything) {
    // The game runs, the type is not the freeze, the count is 0 and the state is MOVE, so each
    // check falls through to the final answer 0.
    EXPECT_EQ(Exec(), 0);
    EXPECT_EQ(Period(unit), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Real(unit, var::_CollisionInst), 77);
    EXPECT_EQ(Real(unit, var::_LTargetX), 320);
    EXPECT_EQ(Speed(unit), 2);
}

TEST_F(StateExecutors, APeriodRunsInactiveClearsTheCollisionInItsLastStepAndEndsWithRest) {
    Var(unit, var::_UState) = unit::kInactive;
    Var(unit, var::_InactiveType) = 1;
    Var(unit, var::_InactiveAnim) = 2;
    // Two steps left is the last count at which the collision partner must survive; at 1 it is
    // cleared while the answer is still INACTIVE.
    Var(unit, var::_InactiveCount) = 2;
    EXPECT_EQ(Exec(), unit::kInactive);
    EXPECT_EQ(Real(unit, var::_CollisionInst), 77);
    Var(unit, var::_InactiveCount) = 1;
    EXPECT_EQ(Exec(), unit::kInactive);
    EXPECT_EQ(Real(unit, var::_CollisionInst), -4);
    // The executor only reads the count: it is still 1, with type and animation untouched.
    EXPECT_EQ(Period(unit), (std::vector<double>{1, 1, 2}));
    // Count 0 while the state is still INACTIVE is what marks the end of a period. It answers REST
    // and leaves animation 3 behind.
    Var(unit, var::_InactiveCount) = 0;
    EXPECT_EQ(Exec(), unit::kRest);
    EXPECT_EQ(Period(unit), (std::vector<double>{0, 0, 3}));
    // A grabber holding its catch stays inactive when its species does not fly off with it.
    Var(unit, var::_Cat) = 0x1;
    // The end of the period set the type to 0, so the hold has to be written again for the trigger
    // to be tried.
    Var(unit, var::_InactiveType) = 1;
    Var(unit, var::_InactiveCount) = 5;
    EXPECT_EQ(Exec(), unit::kInactive);
    // The flying-off bit 0x2 was not added, so the refused flight left the category alone.
    EXPECT_EQ(Real(unit, var::_Cat), 0x1);
}

TEST_F(StateExecutors, WhileTheGameIsNotRunningAUnitIsFrozenUntilItRunsAgain) {
    // All three values have bit 1 clear: 2, 4 and 4 + 2.
    for (int state : {kPaused, 4, 6}) {
        Global(var::GState) = state;
        // The previous round left the unit INACTIVE, and in that state no new freeze would be set.
        Var(unit, var::_UState) = unit::kMove;
        Self(unit).SetVar(builtin_var::speed, 2);
        Var(unit, var::_LTargetX) = 320;
        EXPECT_EQ(Exec(), unit::kInactive) << state;
        EXPECT_EQ(Period(unit), (std::vector<double>{kFreeze, 3, 3})) << state;
        EXPECT_EQ(Speed(unit), 0) << state;
        EXPECT_EQ(Real(unit, var::_LTargetX), unit::kNotSet) << state;
        EXPECT_EQ(Real(unit, var::_LTargetY), unit::kNotSet) << state;
        // The step logic makes it INACTIVE; later steps keep its hold as it is.
        Var(unit, var::_UState) = unit::kInactive;
        // A value unlike the full freeze length, so a call that started the freeze again would
        // show up as 2147000000 instead of 500.
        Var(unit, var::_InactiveCount) = 500;
        EXPECT_EQ(Exec(), unit::kInactive) << state;
        EXPECT_EQ(Period(unit), (std::vector<double>{500, 3, 3})) << state;
        Global(var::GState) = kReady;
        // The freeze type is checked before the count, so the period ends at once although 500
        // steps remain.
        EXPECT_EQ(Exec(), unit::kRest) << state;
        EXPECT_EQ(Period(unit), (std::vector<double>{0, 0, 3})) << state;
    }
}

TEST_F(StateExecutors, AUnitAlreadyInactiveKeepsItsOwnPeriodWhileTheGameIsPaused) {
    Global(var::GState) = kPaused;
    // This state alone keeps the freeze away. Speed and long target survive too, since they are
    // cleared only together with a new freeze.
    Var(unit, var::_UState) = unit::kInactive;
    Var(unit, var::_InactiveCount) = 40;
    Var(unit, var::_InactiveType) = 1;
    Var(unit, var::_InactiveAnim) = 2;
    EXPECT_EQ(Exec(), unit::kInactive);
    EXPECT_EQ(Period(unit), (std::vector<double>{40, 1, 2}));
    EXPECT_EQ(Speed(unit), 2);
    EXPECT_EQ(Real(unit, var::_LTargetX), 320);
}

TEST_F(StateExecutors, ThePlayersAnimalIsResetWhenFrozen) {
    Global(var::GState) = kPaused;
    Global(var::PlayerInst) = unit->id;
    // The kind, not PlayerInst, is what sends the executor to the reset instead of the ordinary
    // stop.
    Var(unit, var::_UnitType) = unit::kPlayerKind;
    Var(unit, var::_SignalSnapped) = 1;
    Var(unit, var::_PlayerIsDoomed) = 0;
    Var(unit, var::_TargInst) = 77;
    // Filled with 7 so that cleared entries stand out; the reset is expected to zero just the
    // third keyboard entry.
    for (var::Slot input : {var::_PlayerKbArr, var::_PlayerMouseArr}) Var(unit, input) = game_testing::Array({7, 7, 7});
    EXPECT_EQ(Exec(), unit::kInactive);
    EXPECT_EQ(Period(unit), (std::vector<double>{kFreeze, 3, 3}));
    // The executor's branch for the player writes neither speed nor targets itself; these values
    // come from the scripts it calls.
    EXPECT_EQ(Speed(unit), 0);
    EXPECT_EQ(Real(unit, var::_LTargetX), unit::kNotSet);
    EXPECT_EQ(Real(unit, var::_STargetX), unit::kNotSet);
    EXPECT_EQ(Real(unit, var::_TargInst), -4);
    EXPECT_EQ(game_testing::Numbers(Var(unit, var::_PlayerKbArr)), (std::vector<double>{7, 7, 0}));
    EXPECT_TRUE(Logged().empty());
}

}  // namespace state_executors_test
