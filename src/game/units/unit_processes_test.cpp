/*
 * Runs the chase, threat and target scripts directly on one bare instance, with no game loop
 * behind them. SetUp stores the variables the scripts work from; a test then calls a script
 * through RunAs and reads the unit's slots back, so what one call leaves behind is the starting
 * point of the next. Nothing steps the world, so a count-down keeps exactly the value a call gave
 * it.
 */
#include "game/units/unit_processes.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"

namespace unit_processes_test {

using kzl::Value;

// Passed as x to clear a target, and expected back unchanged in the x slot.
constexpr double kNotSet = 999999999;

// A unit with the default lengths (a chase of 6 s, a threat of 4 x 4 s) in a room of 50 steps a second, neither
// process running.
class UnitProcesses : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        world.AddObject();
        unit = world.Create(0);
        // The lengths are in seconds and the count-downs in steps: a chase of 6 * 50 = 300 and a
        // threat of 4 * 4 * 50 = 800 are the figures expected below.
        kzl::Scope(unit, unit, "test").SetVar(builtin_var::room_speed, 50);
        Var(var::_NPCChaseMax) = 6;
        Var(var::_NPCThreatMax) = 4;
        for (var::Slot slot : {var::_NPCChaseCountDown, var::_SignalChaseRecently, var::_NPCThreatCountDown,
                               var::_SignalThreatRecently}) {
            Var(slot) = 0;
        }
    }

    // The slot is bound to the unit, so assigning to it writes the instance's variable.
    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Real(var::Slot slot) { return Value(Var(slot)).Real(); }
    // Chase count-down and signal, threat count-down and signal.
    std::vector<double> State() {
        return {Real(var::_NPCChaseCountDown), Real(var::_SignalChaseRecently), Real(var::_NPCThreatCountDown),
                Real(var::_SignalThreatRecently)};
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(UnitProcesses, AChaseCannotStartDuringAThreatWhichEndsIt) {
    RunAs(unit, kzl_Script_SetChaseProcess, true);
    EXPECT_EQ(State(), (std::vector<double>{300, 1, 0, 0}));
    // Ending a threat that is not running must leave the chase alone.
    RunAs(unit, kzl_Script_SetThreatProcess, false);
    EXPECT_EQ(State(), (std::vector<double>{300, 1, 0, 0}));
    RunAs(unit, kzl_Script_SetThreatProcess, true);
    EXPECT_EQ(State(), (std::vector<double>{0, 0, 800, 1}));
    // A chase put back by hand beside the running threat: the refused start clears it and leaves
    // the threat's 800 untouched.
    Var(var::_NPCChaseCountDown) = 12;
    Var(var::_SignalChaseRecently) = 1;
    RunAs(unit, kzl_Script_SetChaseProcess, true);
    EXPECT_EQ(State(), (std::vector<double>{0, 0, 800, 1}));
    // Starting a threat that is nearly over renews it to its full length, from 3 back to 800.
    Var(var::_NPCThreatCountDown) = 3;
    RunAs(unit, kzl_Script_SetThreatProcess, true);
    EXPECT_EQ(Real(var::_NPCThreatCountDown), 800);
    RunAs(unit, kzl_Script_SetThreatProcess, false);
    RunAs(unit, kzl_Script_SetChaseProcess, true);
    EXPECT_EQ(State(), (std::vector<double>{300, 1, 0, 0}));
    RunAs(unit, kzl_Script_SetChaseProcess, false);
    EXPECT_EQ(State(), (std::vector<double>{0, 0, 0, 0}));
}

// Only x decides: a cleared long target forgets y and the forced moves, a cleared short target keeps y.
TEST_F(UnitProcesses, ClearedTargets) {
    // All four start at 320, so a slot that a call fails to write shows up.
    for (var::Slot slot : {var::_LTargetX, var::_LTargetY, var::_STargetX, var::_STargetY}) Var(slot) = 320;
    Var(var::_NPCForcedMoveCount) = 5;
    RunAs(unit, kzl_Script_SetUnitLTarget, kNotSet, 64);
    EXPECT_EQ(Real(var::_LTargetX), kNotSet);
    EXPECT_EQ(Real(var::_LTargetY), kNotSet);
    EXPECT_EQ(Real(var::_NPCForcedMoveCount), 0);
    // Set again because clearing the long target zeroed it; clearing the short one must leave the
    // 5.
    Var(var::_NPCForcedMoveCount) = 5;
    RunAs(unit, kzl_Script_SetUnitSTarget, kNotSet, 64);
    EXPECT_EQ(Real(var::_STargetX), kNotSet);
    EXPECT_EQ(Real(var::_STargetY), 64);
    EXPECT_EQ(Real(var::_NPCForcedMoveCount), 5);
}

}  // namespace unit_processes_test
