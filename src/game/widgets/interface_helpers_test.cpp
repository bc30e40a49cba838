/*
 * Checks the display scale, the two point-in-rectangle scripts and the copying of the view size.
 * The fixture tests replace the display's dots per inch with two variables, so the scale does not
 * depend on the machine running them. The view size needs a room with a view, so that test runs
 * the viewer game and calls the script from its create hook.
 */
#include "game/widgets/interface_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/viewer_game.h"

namespace interface_helpers_test {

using kzl::Value;

// What the display's dots per inch read while a test replaces them.
double DpiX = 96;
// Both values outlive a test, so one that depends on the scale must set the two of them itself.
double DpiY = 96;

class InterfaceHelpers : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // The replacements capture nothing and read the variables at the time of the call, so a
        // test can change the values after SetUp.
        display.Replace("display_get_dpi_x", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&r, DpiX);
        });
        display.Replace("display_get_dpi_y", [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&r, DpiY);
        });
    }

    double InBounds(double x, double y, double x1, double y1, double x2, double y2) {
        return Run(kzl_Script_in_bounds, x, y, x1, y1, x2, y2).Real();
    }

    game_testing::ReplacedBuiltins display;
};

// The row 240 by 60 tells the geometric mean from the arithmetic one: the root of 14400 is 120, a
// scale of 1, where the average 150 would give 1.25.
TEST_F(InterfaceHelpers, TheScaleIsTheMeanDotsPerInchOverOneHundredAndTwenty) {
    const struct {
        double x, y, scale;
    } cases[] = {{96, 144, std::sqrt(13824.0) / 120}, {96, 96, 0.8}, {120, 120, 1}, {240, 60, 1}};
    for (const auto& c : cases) {
        DpiX = c.x;
        DpiY = c.y;
        EXPECT_DOUBLE_EQ(Run(kzl_Script_dpi).Real(), c.scale) << c.x << " x " << c.y;
    }
    EXPECT_NEAR(std::sqrt(13824.0) / 120, 0.98, 0.005);
}

// Every edge is outside, and so is a point nearer to an edge than the run's epsilon.
TEST_F(InterfaceHelpers, PointsOnOrNextToAnEdgeAreOutside) {
    // The rectangle is (5, 0) to (10, 10). A point 0.000001 inside an edge counts as outside,
    // while one 0.001 inside counts as inside, so the epsilon lies between those two.
    const struct {
        double x, y, inside;
    } cases[] = {
        {7, 5, 1},  {5, 5, 0},       {10, 5, 0},         {7, 0, 0},           {7, 10, 0},
        {5, 0, 0},  {5.000001, 5, 0}, {9.999999, 5, 0}, {5.001, 0.001, 1},    {4, 5, 0},
        {7, -1, 0}, {11, 5, 0},       {7, 11, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InBounds(c.x, c.y, 5, 0, 10, 10), c.inside) << c.x << ", " << c.y;
    // A rectangle given right to left holds no point.
    EXPECT_EQ(InBounds(7, 5, 10, 0, 5, 10), 0);
}

TEST_F(InterfaceHelpers, ThePointerTestReadsTheUniversalPointer) {
    const struct {
        double x, y, inside;
    } cases[] = {{7, 5, 1}, {5, 5, 0}, {10, 10, 0}, {6, 9, 1}};
    for (const auto& c : cases) {
        // The script takes just the rectangle, so the point has to be in the globals before it
        // runs.
        Global(var::UnivX) = c.x;
        Global(var::UnivY) = c.y;
        EXPECT_EQ(Run(kzl_Script_in_rectangle, 5, 0, 10, 10).Real(), c.inside) << c.x << ", " << c.y;
    }
}

// View 0 of the viewer game shows 1024 x 600 of its room.
TEST(InterfaceHelpersRun, TheViewSizeIsCopiedIntoTheDisplayGlobals) {
    // Static so that the lambda below can write them without a capture. The start value -1 differs
    // from the expected 0, so a hook that never ran fails the test.
    static double answer = -1;
    static double width = 0;
    static double height = 0;
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        answer = kzl::CallScript(s, kzl_Script_adjust_view).Real();
        width = Value(s.Global(var::display_w)).Real();
        height = Value(s.Global(var::display_h)).Real();
    };
    // Made after the hook is assigned; the results are compared once Run has returned.
    game_testing::ViewerGame game;
    game.Run(1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 600);
}

}  // namespace interface_helpers_test
