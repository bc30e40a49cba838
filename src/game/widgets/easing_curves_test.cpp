#include "game/widgets/easing_curves.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/testing/game_code_fixture.h"

namespace easing_curves_test {

class EasingCurves : public game_testing::GameCodeTest {
protected:
    double Ease(double curve, double t) { return Run(kzl_Script_ease_in, curve, t).Real(); }
    double Get(double t, double curve) { return Run(kzl_Script_get_ease, t, curve).Real(); }
};

// Both ends and a middle point of every curve, as the table of shapes gives them; the trigonometric built-ins work
// in single precision.
TEST_F(EasingCurves, EachCurveRunsFromItsStartToItsEnd) {
    const struct {
        double curve, t, value;
    } cases[] = {
        {0, 0.3, 0.3},         {1, 0.5, 0.25},     {2, 0.5, 0.125},       {3, 0.5, 0.0625},  {4, 0.5, 0.03125},
        {5, 1, 1},             {6, 0, 0.0009765625}, {6, 1, 1},           {6, 0.5, 0.03125}, {7, 1, 1},
        {8, 1, 1},             {9, 1, 1},          {10, 0.5, 0.5},        {10, 1, 1},        {11, 0.5, 0.5},
        {11, 1, 1},            {12, 0.5, 0.5},     {12, 1, 1},            {13, 0, 0},        {13, 0.5, 1},
        {13, 1, 0},            {14, 0.5, 1},       {14, 1, 0},            {1, 2, 4},         {2.000001, 0.5, 0.125},
        {2.5, 0.5, 0},         {15, 0.5, 0},       {-1, 0.5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Ease(c.curve, c.t), c.value, 1e-6) << "curve " << c.curve << " at " << c.t;
    }
}

// The cosine of a quarter turn is taken as 0, so the value is 0.5 to the last bit; the curves that overshoot or dip
// do so by the amounts their shapes promise.
TEST_F(EasingCurves, ExactValuesAndOvershoots) {
    EXPECT_EQ(Ease(13, 0.25), 0.5);
    EXPECT_EQ(Ease(6, 0), 0.0009765625);
    double highest7 = 0, highest8 = 0, lowest9 = 0, lowest12 = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        highest7 = std::max(highest7, Ease(7, t));
        highest8 = std::max(highest8, Ease(8, t));
        lowest9 = std::min(lowest9, Ease(9, t));
        lowest12 = std::min(lowest12, Ease(12, t));
    }
    EXPECT_NEAR(highest7, 1.19, 0.01);
    EXPECT_NEAR(highest8, 1.35, 0.01);
    EXPECT_NEAR(lowest9, -0.1, 0.01);
    EXPECT_NEAR(lowest12, -0.075, 0.01);
}

// The wrapper takes t first; a negative curve is the curve mirrored, and an unknown negative one gives 1.
TEST_F(EasingCurves, TheWrapperMirrorsNegativeCurves) {
    const struct {
        double t, curve, value;
    } cases[] = {
        {0.3, 1, 0.09}, {0.3, -1, 0.51}, {0.5, 2, 0.125}, {0.5, -2, 0.875}, {0, -5, 0},
        {1, -5, 1},     {0.2, 2.5, 0},   {0, -2.5, 1},    {0.4, -2.5, 1},   {1, -2.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Get(c.t, c.curve), c.value, 1e-6) << "curve " << c.curve << " at " << c.t;
    }
    for (double t = -1; t <= 2; t += 0.25) EXPECT_EQ(Get(t, -2.5), 1) << t;
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace easing_curves_test
