// The status display's handlers run as the runner runs them, on displays made in a running room.
#include "game/widgets/status_display.h"

#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game_asset_indices.h"

namespace status_display_test {

using kzl::Value;

// Calls the handlers directly, with no frames run, so an alarm keeps the value that a handler or
// the test last wrote.
class StatusDisplay : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        // The bound is inclusive because indices start at 0: an index of 5 needs six objects.
        for (int32_t i = 0; i <= objects::ObjDisplayStatus; ++i) world.AddObject();
        // Neither paused nor pressed, so a step leaves the alarm alone unless a test changes these
        // globals.
        Global(var::GState) = 1;
        Global(var::UnivMouseType) = 1;
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
    }

    CInstance* Make() {
        CInstance* display = world.Create(objects::ObjDisplayStatus);
        kzl_Object_ObjDisplayStatus_Create_0(display, display);
        return display;
    }
    static Value Var(CInstance* display, var::Slot slot) { return Value(kzl::Slot(display, slot)); }
    static double Alarm(CInstance* display) { return display->alarms[0]; }

    game_testing::InstanceBuiltinVariables instanceVariables;
};

TEST_F(StatusDisplay, ADisplayStartsEmptyYellowOnBlackForOneStep) {
    CInstance* display = Make();
    const struct {
        var::Slot slot;
        double value;
    } cases[] = {{var::_LayerId, -1000000}, {var::_bColor, 0},    {var::_fColor, 0x00FFFF},   {var::_score, 0},
                 {var::_scoreStep, 1},      {var::_alpha0, 0.5},  {var::_alpha1, 0.5},        {var::_alphaStep, 0.0015},
                 {var::_timeout, 1},        {var::_interrupt, 0}, {var::_StatusDisplaying, 1}};
    // Exact comparison works even for 0.0015, since the handler stores the same literal without
    // arithmetic.
    for (const auto& c : cases) EXPECT_EQ(Var(display, c.slot).Real(), c.value) << c.slot;
    EXPECT_EQ(game_testing::Text(Var(display, var::_text)), "");
    // The layer script must set the built-in depth as well as the _LayerId slot checked above.
    EXPECT_EQ(display->depth, -1000000);
    EXPECT_FLOAT_EQ(display->imageAlpha, 0.5f);
}

// The first begin step arms the end with the time-out; a running alarm is left alone.
TEST_F(StatusDisplay, TheFirstBeginStepArmsTheEnd) {
    CInstance* display = Make();
    // Differs from the default of 1, so the alarm value shows that the slot was read.
    kzl::Slot(display, var::_timeout) = 100;
    kzl_Object_ObjDisplayStatus_Step_1(display, display);
    EXPECT_EQ(Alarm(display), 100);
    // Stands for an alarm partly counted down. Arming it again at each begin step would put it
    // back to 100 and the display would never time out.
    display->alarms[0] = 57;
    kzl_Object_ObjDisplayStatus_Step_1(display, display);
    EXPECT_EQ(Alarm(display), 57);
}

// Pausing, or a press when the display is interruptible, brings the end to the next step.
TEST_F(StatusDisplay, APauseOrAnInterruptingPressEndsItAtTheNextStep) {
    // Mouse type 1 reads the press and type 2 the release, so the same press ends the display in
    // the second row but not in the fourth. The fifth row presses without the interrupt flag;
    // states 6 and 4 show that other states than 2 don't count as a pause.
    const struct {
        double gState, interrupt, mouseType, pressed, released;
        bool ends;
    } cases[] = {
        {2, 0, 1, 0, 0, true},  {1, 1, 1, 1, 0, true},  {1, 1, 2, 0, 1, true},  {1, 1, 2, 1, 0, false},
        {1, 0, 1, 1, 0, false}, {1, 1, 1, 0, 0, false}, {6, 0, 1, 0, 0, false}, {4, 0, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        CInstance* display = Make();
        kzl::Slot(display, var::_timeout) = 100;
        kzl::Slot(display, var::_interrupt) = c.interrupt;
        // Arms 100 before the globals change, so a 1 afterwards can only come from the step
        // handler.
        kzl_Object_ObjDisplayStatus_Step_1(display, display);
        // Each case writes all four globals, so nothing carries over from the row before.
        Global(var::GState) = c.gState;
        Global(var::UnivMouseType) = c.mouseType;
        Global(var::UnivPressed) = c.pressed;
        Global(var::UnivReleased) = c.released;
        kzl_Object_ObjDisplayStatus_Step_0(display, display);
        EXPECT_EQ(Alarm(display), c.ends ? 1 : 100)
            << c.gState << " " << c.interrupt << " " << c.mouseType << " " << c.pressed << " " << c.released;
    }
}

// The alarm ends only the display it belongs to.
TEST_F(StatusDisplay, TheAlarmEndsOnlyItsOwnDisplay) {
    CInstance* first = Make();
    CInstance* second = Make();
    // With two displays alive, the handler's loop also visits the first and has to pass it over.
    kzl_Object_ObjDisplayStatus_Alarm_0(second, second);
    EXPECT_FALSE(Instance_IsActive(second));
    EXPECT_EQ(Var(second, var::_StatusDisplaying).Real(), 0);
    EXPECT_TRUE(Instance_IsActive(first));
    // Still 1 here, so the 0 checked below comes from the destroy handler.
    EXPECT_EQ(Var(first, var::_StatusDisplaying).Real(), 1);
    kzl_Object_ObjDisplayStatus_Destroy_0(first, first);
    EXPECT_EQ(Var(first, var::_StatusDisplaying).Real(), 0);
}

}  // namespace status_display_test
