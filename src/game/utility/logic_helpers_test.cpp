/*
 * Runs each logic script through the fixture's Run and checks the returned value, mostly as a
 * real. Tables of cases cover the borders where truncation, the comparison epsilon or the sign
 * decides the answer. Log lines and errors gather in the fixture while a test runs, so the order
 * of runs and checks within a test matters.
 */
#include "game/utility/logic_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace logic_helpers_test {

using game_testing::Array;
using game_testing::List;
using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

class LogicHelpers : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // Level 1 lets the debug lines of GetMod through; at the default level the warnings
        // expected below would be missing.
        Global(var::MsgLog) = 1;
    }
};

// A real 0.5 still counts as false, so it picks the third argument, as does an undefined value.
TEST_F(LogicHelpers, IffCopiesTheChosenValueByTheTruthRule) {
    EXPECT_EQ(Run(kzl_Script_Iff, 1, 10, 20).Real(), 10);
    EXPECT_EQ(Run(kzl_Script_Iff, 0.5, 10, 20).Real(), 20);
    EXPECT_EQ(Run(kzl_Script_Iff, Value(), 10, 20).Real(), 20);
    EXPECT_EQ(Text(Run(kzl_Script_Iff, "true", "yes", "no")), "yes");
    EXPECT_TRUE(errors.All().empty());
    // An array has no truth value and raises an error, so this run comes after the check that no
    // error was reported.
    Run(kzl_Script_Iff, Array({1}), 10, 20);
    EXPECT_EQ(errors.Last(), "bool argument is array");
}

// IsEven sees 2.9 as 2 and IsOdd sees -2.5 as -2. The lowest bit of -3 is set, so IsOdd gives 1,
// where a remainder would give -1.
TEST_F(LogicHelpers, NumberTests) {
    const struct {
        CompiledScript script;
        double argument;
        double expected;
    } cases[] = {
        {kzl_Script_IsDecimal, 3.000001, 0},
        {kzl_Script_IsDecimal, 3.5, 1},
        {kzl_Script_IsDecimal, -0.25, 1},
        {kzl_Script_IsEven, 2.9, 1},
        {kzl_Script_IsEven, -3, 0},
        {kzl_Script_IsOdd, -3, 1},
        {kzl_Script_IsOdd, 4, 0},
        {kzl_Script_IsOdd, -2.5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script, c.argument).Real(), c.expected) << c.argument;
    // IsOdd answers a 64-bit integer value, its twin IsEven a real.
    EXPECT_EQ(Run(kzl_Script_IsOdd, -3).Raw()->kind, VALUE_INT64);
    EXPECT_EQ(Run(kzl_Script_IsEven, 2).Raw()->kind, VALUE_REAL);
    EXPECT_EQ(Run(kzl_Script_IsDecimal, 2).Raw()->kind, VALUE_REAL);
}

// With the bounds reversed, 7 is already below the lower bound 10 and gives 0. WrapAround does not
// carry the excess over: 11 in 0 to 10 becomes 0, and so does -1.
TEST_F(LogicHelpers, RangesAreInclusiveWithinTheEpsilon) {
    const struct {
        CompiledScript script;
        double x, low, high, expected;
    } cases[] = {
        {kzl_Script_IsWithinRange, 5, 5, 10, 1}, {kzl_Script_IsWithinRange, 10.000005, 5, 10, 1},
        {kzl_Script_IsWithinRange, 7, 10, 5, 0}, {kzl_Script_IsWithinRange, 10.1, 5, 10, 0},
        {kzl_Script_WrapAround, 11, 0, 10, 0},   {kzl_Script_WrapAround, -1, 0, 10, 0},
        {kzl_Script_WrapAround, 10, 0, 10, 10},  {kzl_Script_WrapAround, 3.5, 0, 10, 3.5},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script, c.x, c.low, c.high).Real(), c.expected) << c.x;
}

// The numerator is tested first, so 0 and 0 log only the numerator's warning.
TEST_F(LogicHelpers, GetModKeepsTheNumeratorsSignAndGuardsZero) {
    const struct {
        double numerator, denominator, expected;
        std::vector<std::string> logged;
    } cases[] = {
        {-7, 3, -1, {}},
        {7, -3, 1, {}},
        {7.5, 2, 1.5, {}},
        {-1, 4, -1, {}},
        {0, 5, 0, {"[WRN @GetMod() Numerator is 0] \n"}},
        {5, 0, 0, {"[WRN @GetMod() Denominator is 0] \n"}},
        {0, 0, 0, {"[WRN @GetMod() Numerator is 0] \n"}},
    };
    for (const auto& c : cases) {
        // The whole log is compared, so lines of the previous case must go first.
        Lines().clear();
        EXPECT_EQ(Run(kzl_Script_GetMod, c.numerator, c.denominator).Real(), c.expected) << c.numerator;
        EXPECT_EQ(Logged(), c.logged) << c.numerator;
    }
    // At the default level 2 the warnings are debug lines and not written.
    Lines().clear();
    Global(var::MsgLog) = 2;
    Run(kzl_Script_GetMod, 0, 5);
    EXPECT_TRUE(Lines().empty());
}

// 44.999995 equals 45 within the epsilon and so falls into the second sector. 360 is below no
// limit and keeps the default step, while -45 is below the first limit, 45, and takes that
// sector's step.
TEST_F(LogicHelpers, GetVectorFromAngleStepsBySectorsOf45Degrees) {
    const struct {
        double angle;
        std::vector<double> step;
    } cases[] = {
        {0, {1, 0}},    {44.999995, {1, -1}}, {45, {1, -1}},   {90, {0, -1}}, {135, {-1, -1}}, {180, {-1, 0}},
        {225, {-1, 1}}, {270, {0, 1}},        {314.9, {0, 1}}, {359, {1, 1}}, {360, {1, 0}},   {-45, {1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Numbers(Run(kzl_Script_GetVectorFromAngle, c.angle)), c.step) << c.angle;
}

TEST_F(LogicHelpers, GetAngleBetween2PointsGrowsCounterClockwiseOnScreen) {
    EXPECT_EQ(Run(kzl_Script_GetAngleBetween2Points, 0, 0, 10, 0).Real(), 0);
    // The target lies 10 below, so dy is -10 and the arctangent -90 degrees, which adding 360
    // turns into 270.
    EXPECT_NEAR(Run(kzl_Script_GetAngleBetween2Points, 0, 0, 0, 10).Real(), 270, 0.00001);
    EXPECT_NEAR(Run(kzl_Script_GetAngleBetween2Points, 0, 0, 0, -10).Real(), 90, 0.00001);
    EXPECT_NEAR(Run(kzl_Script_GetAngleBetween2Points, 0, 0, -10, 0).Real(), 180, 0.00001);
    EXPECT_EQ(Run(kzl_Script_GetAngleBetween2Points, 3, 4, 3, 4).Real(), 0);
}

TEST_F(LogicHelpers, LinesAndPiecewiseLinearFunctions) {
    // The slope is -20 / -10 = 2 and the intercept 0, so x = 5 gives 10.
    EXPECT_EQ(Run(kzl_Script_GetLineFunctionY, 0, 0, 10, 20, 5).Real(), 10);
    EXPECT_EQ(Run(kzl_Script_GetLineFunctionY, 3, 7, 3, 9, 100).Real(), 7);
    const Value points = Array({0, 0, 10, 100, 20, 0});
    // 15 lies in the second piece, with slope -10 and intercept 200, which gives 50.
    EXPECT_EQ(Run(kzl_Script_GetPieceLinearY, points, 15).Real(), 50);
    // 10 ends the first piece and starts the second; the first answers with its end value.
    EXPECT_EQ(Run(kzl_Script_GetPieceLinearY, points, 10).Real(), 100);
    EXPECT_EQ(Run(kzl_Script_GetPieceLinearY, points, 0).Real(), 0);
    // Checked before the next run, which logs a failure.
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Run(kzl_Script_GetPieceLinearY, points, 25).Real(), -1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"[GetPieceLinearY failed to find X wiyhin the segment: X=25] \n"}));
    // No points at all, and a points array with half a pair at its end: orderly answers.
    EXPECT_EQ(Run(kzl_Script_GetPieceLinearY, 0, 5).Real(), -1);
    EXPECT_TRUE(errors.All().empty());
    // Three elements let the loop run once, since 0 < 3 - 2, and that round reads index 3.
    Run(kzl_Script_GetPieceLinearY, Array({0, 0, 10}), 5);
    EXPECT_FALSE(errors.All().empty());
}

// The sine makes a difference of 180 degrees give no turn at all, and 270 a turn of -5, the
// shorter way round.
TEST_F(LogicHelpers, SmoothDirectionTurnsByTheSineOfTheDifference) {
    EXPECT_NEAR(Run(kzl_Script_smooth_direction, 0, 90, 5).Real(), 5, 1e-6);
    EXPECT_NEAR(Run(kzl_Script_smooth_direction, 0, 0, 5).Real(), 0, 1e-6);
    EXPECT_NEAR(Run(kzl_Script_smooth_direction, 0, 180, 5).Real(), 0, 1e-6);
    EXPECT_NEAR(Run(kzl_Script_smooth_direction, 0, 270, 5).Real(), -5, 1e-6);
}

}  // namespace logic_helpers_test
