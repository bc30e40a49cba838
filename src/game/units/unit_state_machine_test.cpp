/*
 * Drives SetUState and IsValidState on a single instance and judges them by the stored states, the
 * speed and the logged lines. Put prepares a starting state without going through the scripts and
 * empties the log, Set makes the change, and the line counts then belong to that change alone. The
 * Debug and Diagn switches are off unless a test turns them on, so a test of the transition report
 * has to set both.
 */
#include "game/units/unit_state_machine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"

namespace unit_state_machine_test {

using kzl::Value;

// These are the tests' own copies of the state codes, so a code changed in the game makes the
// tests fail.
constexpr int kRest = 1, kSleep = 2, kMove = 4, kInactive = 8, kFly = 16;
constexpr int kStates[] = {kRest, kSleep, kMove, kInactive, kFly};
// The heads stop just before the requested value and the unit's name, so they fit any request and
// any unit.
constexpr const char* kUndefinedHead = "[@SetUState() Undefined State: ] [";
constexpr const char* kTransitionHead = "[DIAGN: Invalid State Transition. by ";

// A wolf at (64, 96) with the id 100001, moving at speed 3; the exact log lines expected below are
// built from these values.
class UnitStateMachine : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        unit = world.Create(world.AddObject(), 0, 64, 96);
        Var(var::_Tag) = "wolf";
        Var(var::_SignalSnapped) = 1;
        // Without the food bit in its category the unit is subject to the transition table.
        Var(var::_Cat) = 0;
        Global(var::Debug) = 0;
        Global(var::Diagn) = 0;
        Put(kMove, 3);
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    double Speed() {
        kzl::Scope s(unit, unit, "test");
        return s.Var(builtin_var::speed).Real();
    }
    // The unit in a state at a speed, with the line log emptied.
    void Put(double state, double speed) {
        // Written straight to the slots, so that any start, even the undefined 0, can be set up
        // without being corrected or logged.
        Var(var::_UState) = state;
        // For a start other than rest, a _PState that SetUState failed to write stays at rest and
        // is noticed.
        Var(var::_PState) = kRest;
        kzl::Scope s(unit, unit, "test");
        s.SetVar(builtin_var::speed, speed);
        Lines().clear();
    }
    // Gives back the script's answer, which is the state stored and not the one requested.
    double Set(double state) { return RunAs(unit, kzl_Script_SetUState, state).Real(); }
    // How many logged lines begin with the head.
    static int LinesStartingWith(const std::string& head) {
        int count = 0;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        for (const std::string& message : Logged()) count += message.rfind(head, 0) == 0 ? 1 : 0;
        return count;
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(UnitStateMachine, AnUndefinedStateIsLoggedAndBecomesRestWithTheUnitStopped) {
    // A power of two beyond the last state, "no state", a fraction between two states and a
    // negative number all take the same path.
    for (double request : {32.0, 0.0, 2.5, -1.0}) {
        Put(kMove, 3);
        EXPECT_EQ(Set(request), kRest) << request;
        EXPECT_EQ(Get(var::_UState), kRest) << request;
        EXPECT_EQ(Get(var::_PState), kMove) << request;
        EXPECT_EQ(Speed(), 0) << request;
        EXPECT_EQ(Logged().size(), 1u) << request;
        EXPECT_EQ(LinesStartingWith(kUndefinedHead), 1) << request;
    }
    Put(kMove, 3);
    Set(32);
    EXPECT_EQ(Logged(), std::vector<std::string>{"[@SetUState() Undefined State: ] [32] [ by ] [wolf] [ Id: ] "
                                                 "[100001] [ Snap:] [1] [ @XY[64,96]] \n"});
    // The raw line carries the error head, which the Logged() text compared above does not have.
    EXPECT_EQ(Lines()[0].rfind("*ERR* F:", 0), 0u);
}

TEST_F(UnitStateMachine, StillStatesStopTheUnitAndMovingStatesKeepItsSpeed) {
    const struct {
        int from, to;
        double speed;
    } cases[] = {
        {kMove, kRest, 0},  {kMove, kSleep, 0}, {kMove, kInactive, 0}, {kRest, kMove, 3},
        {kRest, kFly, 3},   {kMove, kMove, 3},  {kFly, kFly, 3},       {kSleep, kSleep, 0},
    };
    // Each case starts at speed 3, so an expected 0 means that the call stopped the unit. Sleep to
    // sleep shows that the stop does not depend on the state changing.
    for (const auto& c : cases) {
        Put(c.from, 3);
        EXPECT_EQ(Set(c.to), c.to) << c.from << " to " << c.to;
        EXPECT_EQ(Get(var::_UState), c.to) << c.from << " to " << c.to;
        EXPECT_EQ(Get(var::_PState), c.from) << c.from << " to " << c.to;
        EXPECT_EQ(Speed(), c.speed) << c.from << " to " << c.to;
    }
    EXPECT_TRUE(Logged().empty());
    // A state within the comparison epsilon of move counts as move.
    Put(kMove, 3);
    // The request is off by 0.0000001; an exact comparison would log it as undefined and stop the
    // unit.
    Set(4.0000001);
    EXPECT_EQ(Speed(), 3);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(UnitStateMachine, WhileDebuggingEveryChangeOutsideTheTableIsReportedAndStillMade) {
    Global(var::Debug) = 1;
    Global(var::Diagn) = 1;
    // Written out apart from the game's table, so that a change to either shows. It allows 17 of
    // the 25 pairs, which leaves eight to be reported.
    const std::set<std::pair<int, int>> allowed = {
        {kRest, kRest},    {kRest, kSleep},    {kRest, kInactive}, {kRest, kMove},     {kRest, kFly},
        {kSleep, kSleep},  {kSleep, kRest},    {kSleep, kMove},    {kSleep, kInactive}, {kMove, kRest},
        {kMove, kMove},    {kMove, kSleep},    {kMove, kInactive}, {kInactive, kRest}, {kInactive, kInactive},
        {kFly, kFly},      {kFly, kInactive},
    };
    for (int from : kStates) {
        for (int to : kStates) {
            Put(from, 3);
            Set(to);
            // Checking the total as well as the head makes sure that the report is the only line
            // logged.
            const int expected = allowed.count({from, to}) ? 0 : 1;
            EXPECT_EQ(Logged().size(), static_cast<size_t>(expected)) << from << " to " << to;
            EXPECT_EQ(LinesStartingWith(kTransitionHead), expected) << from << " to " << to;
            // The state is stored for the reported pairs too.
            EXPECT_EQ(Get(var::_UState), to) << from << " to " << to;
        }
    }
    // The unit's tag and id follow, then the two states by UStateToStr: "-" each, as the wolf here is of no unit kind.
    Put(kSleep, 0);
    Set(kFly);
    EXPECT_EQ(Logged(), std::vector<std::string>{"[DIAGN: Invalid State Transition. by  wolf id:100001 , - To -] \n"});
    // No state comes from "no state".
    Put(0, 0);
    // Rest can be reached from every grounded state, but 0 has no row in the table, so even this
    // change is reported.
    Set(kRest);
    EXPECT_EQ(LinesStartingWith(kTransitionHead), 1);
}

// The request is corrected before the check. From flight, 32 becomes 16 to 1, which is outside the
// table, so two lines appear; from rest it becomes 1 to 1, which is allowed, so only the undefined
// state is logged.
TEST_F(UnitStateMachine, AnUndefinedRequestIsCheckedAsAChangeToRest) {
    Global(var::Debug) = 1;
    Global(var::Diagn) = 1;
    Put(kFly, 3);
    Set(32);
    EXPECT_EQ(Logged().size(), 2u);
    EXPECT_EQ(LinesStartingWith(kUndefinedHead), 1);
    EXPECT_EQ(LinesStartingWith(kTransitionHead), 1);
    EXPECT_EQ(Get(var::_UState), kRest);
    Put(kRest, 3);
    Set(32);
    EXPECT_EQ(Logged().size(), 1u);
    EXPECT_EQ(LinesStartingWith(kUndefinedHead), 1);
}

// The last four cases turn on one bit of the category: 0x41 has it beside another bit, 0x20 lacks
// it, and 64.7 is cut to 64 and has it.
TEST_F(UnitStateMachine, TheTransitionLineNeedsBothSwitchesAndNeverComesFromAFoodSource) {
    const struct {
        double debug, diagn, cat;
        bool logged;
    } cases[] = {
        {1, 1, 0, true},   {1, 0, 0, false},    {0, 1, 0, false}, {0, 0, 0, false},
        {1, 1, 0x40, false}, {1, 1, 0x41, false}, {1, 1, 0x20, true}, {1, 1, 64.7, false},
    };
    for (const auto& c : cases) {
        Global(var::Debug) = c.debug;
        Global(var::Diagn) = c.diagn;
        Var(var::_Cat) = c.cat;
        // None of these pairs is in the table, so a missing line can come only from the switches
        // or the category.
        for (auto [from, to] : {std::pair{kSleep, kFly}, std::pair{kMove, kFly}, std::pair{kInactive, kMove}}) {
            Put(from, 3);
            Set(to);
            EXPECT_EQ(LinesStartingWith(kTransitionHead), c.logged ? 1 : 0)
                << c.debug << " " << c.diagn << " " << c.cat << ": " << from << " to " << to;
            EXPECT_EQ(Get(var::_UState), to);
        }
    }
}

TEST_F(UnitStateMachine, TheCheckAnswersWhetherTheChangeIsAllowed) {
    // A direct call does not depend on Debug, and with Diagn off a refusal is answered without a
    // line.
    Global(var::Diagn) = 0;
    EXPECT_TRUE(static_cast<bool>(RunAs(unit, kzl_Script_IsValidState, kRest, kFly)));
    EXPECT_FALSE(static_cast<bool>(RunAs(unit, kzl_Script_IsValidState, kFly, kRest)));
    EXPECT_FALSE(static_cast<bool>(RunAs(unit, kzl_Script_IsValidState, kRest, 0)));
    // The food bit is tested before the table, so even two undefined states pass.
    Var(var::_Cat) = 0x40;
    EXPECT_TRUE(static_cast<bool>(RunAs(unit, kzl_Script_IsValidState, 0, 32)));
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace unit_state_machine_test
