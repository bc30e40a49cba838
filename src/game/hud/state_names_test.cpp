/*
 * Checks the scripts that turn numeric codes into short strings: the game state, a unit's tag and
 * a direction. The fixture keeps one instance; Tag() writes the slots the tag is made from, then
 * calls the script with that instance as the caller. The game state comes from a global and the
 * direction from an argument, so those tests need no unit. Whole strings are compared, letter case
 * included.
 */
#include "game/hud/state_names.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace state_names_test {

using game_testing::Text;

class StateNames : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        unit = world.Create(world.AddObject());
    }

    // The tag of the unit of that kind, snapped or not, on a behaviour step with its counters.
    std::string Tag(double unitType, double state, bool snapped, double bhvState = 1, double bhvCount = 0,
                    double inactiveCount = 0) {
        // All five slots are written on every call, so a case in a table can't inherit a value
        // from the case before it.
        kzl::Slot(unit, var::_UnitType) = unitType;
        kzl::Slot(unit, var::_SignalSnapped) = snapped ? 1 : 0;
        kzl::Slot(unit, var::_BhvState) = bhvState;
        kzl::Slot(unit, var::_BhvCount) = bhvCount;
        kzl::Slot(unit, var::_InactiveCount) = inactiveCount;
        return Text(RunAs(unit, kzl_Script_UStateToStr, state));
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(StateNames, TheGameStateIsNamedFromGStateWhateverIsPassed) {
    // The last case is a hair off 1 and still reads READY: codes are compared with a small
    // tolerance.
    const struct {
        double state;
        const char* name;
    } cases[] = {{1, "READY"},   {2, "PAUSE"},     {4, "DONE"},    {6, "NOT_READY"},
                 {3, "UNKNOWN"}, {5, "UNKNOWN"},   {0, "UNKNOWN"}, {1 + 1e-7, "READY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Global(var::GState) = c.state;
        EXPECT_EQ(Text(Run(kzl_Script_GameStateToStr)), c.name);
        // An argument of 2 would give PAUSE if it counted; the global still decides.
        EXPECT_EQ(Text(Run(kzl_Script_GameStateToStr, 2)), c.name);
    }
}

TEST_F(StateNames, AUnitsTagNamesItsStateBehaviourStepAndCounter) {
    // Step 1 gives R, 2 gives Z, 4 gives M, and 0 or 8 a question mark; snapping turns the letters
    // to upper case. State 8 shows the inactive count instead of the step's: counts of 9 and 40
    // give i:i40. A fractional count is written with two decimals.
    const struct {
        double unitType, state;
        bool snapped;
        double bhvState, bhvCount, inactiveCount;
        const char* tag;
    } cases[] = {
        {16, 1, false, 8, 3, 0, "r:?[3]"},   {16, 8, true, 1, 5, 0, "I:I0"},      {16, 32, true, 1, 0, 0, "???"},
        {16, 32, false, 1, 0, 0, "???"},     {1, 1, true, 4, 25, 0, "R:M[25]"},   {16, 2, false, 2, 7, 0, "z:Z[7]"},
        {16, 8, false, 4, 9, 40, "i:i40"},   {16, 4, true, 2, 0, 0, "M:Z[0]"},    {16, 4, false, 1, 2, 0, "m:R[2]"},
        {1, 16, true, 1, 1, 0, "FF:R[1]"},   {16, 16, false, 4, 1, 0, "ff:M[1]"}, {16, 2, true, 1, 6, 0, "Z:R[6]"},
        {16, 0, true, 1, 0, 0, "NON"},       {16, 0, false, 1, 0, 0, "non"},
        {16, 1, false, 0, 1.5, 0, "r:?[1.50]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Tag(c.unitType, c.state, c.snapped, c.bhvState, c.bhvCount, c.inactiveCount), c.tag);
    }
}

TEST_F(StateNames, CountersAUnitNeverSetReadAsZero) {
    // Tag() would write the counters, so the script is run directly with only the kind set.
    kzl::Slot(unit, var::_UnitType) = 1;
    EXPECT_EQ(game_testing::Text(RunAs(unit, kzl_Script_UStateToStr, 1)), "r:?[0]");
    EXPECT_EQ(game_testing::Text(RunAs(unit, kzl_Script_UStateToStr, 8)), "i:i0");
}

TEST_F(StateNames, AnythingButAUnitIsTaggedWithADashForEveryState) {
    // 17 is 16 + 1, two kinds that do get a tag, so the kind is matched whole and not bit by bit.
    for (double unitType : {64, 32, 0, 2, 17}) {
        for (double state : {0, 1, 2, 4, 8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << unitType << " " << state);
            EXPECT_EQ(Tag(unitType, state, true), "-");
        }
    }
    // The caller's kind decides, whichever unit the state came from.
    kzl::Slot(unit, var::_UnitType) = 16;
    EXPECT_EQ(Text(Run(kzl_Script_UStateToStr, 1)), "-");
}

TEST_F(StateNames, DirectionsAreNamedAndAnyOtherCodeIsUnknown) {
    const char* const names[] = {"Dir IDLE", "DIR_E",  "DIR_W",  "DIR_N", "DIR_S",
                                 "DIR_NE",   "DIR_SE", "DIR_NW", "DIR_SW"};
    for (int code = 0; code <= 8; ++code) EXPECT_EQ(Text(Run(kzl_Script_DirToStr, code)), names[code]) << code;
    // 0.5 must not be rounded to a neighbouring code.
    for (double code : {9.0, -1.0, 0.5}) EXPECT_EQ(Text(Run(kzl_Script_DirToStr, code)), "Dir?") << code;
}

}  // namespace state_names_test
