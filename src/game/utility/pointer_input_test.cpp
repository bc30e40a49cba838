#include "game/utility/pointer_input.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "graphics/device.h"
#include "world/room_draw.h"

namespace pointer_input_test {

using kzl::Value;

class IsInputPressed : public game_testing::GameCodeTest {};

// Whole-number kinds compare exactly; a real kind is truncated first, so 2.5 is touch play and 1.99 is not.
TEST_F(IsInputPressed, TouchPlayAnswersTheReleaseAndEveryOtherKindThePress) {
    const struct {
        Value kind;
        bool released;
    } cases[] = {{Value::Int64(2), true}, {Value::Int64(1), false}, {2.5, true},
                 {1.99, false},           {2, true},                {Value(), false}};
    Global(var::UnivPressed) = 1;
    Global(var::UnivReleased) = 0;
    for (const auto& c : cases) {
        Global(var::UnivMouseType) = c.kind;
        EXPECT_EQ(Run(kzl_Script_IsInputPressed).Real(), c.released ? 0 : 1) << c.kind.Real();
    }
}

TEST_F(IsInputPressed, TheFlagKeepsTheKindTheGlobalHolds) {
    Global(var::UnivMouseType) = Value::Int64(1);
    Global(var::UnivPressed) = true;
    const Value pressed = Run(kzl_Script_IsInputPressed);
    EXPECT_EQ(pressed.Raw()->kind, VALUE_BOOL);
    EXPECT_TRUE(static_cast<bool>(pressed));
}

// What the window and the system pointer report, answered by the replaced built-ins.
bool Fullscreen = false;
int32_t WindowRect[4];  // x, y, width, height of the client area on the display
int32_t Mouse[2];

template <const int32_t* Field>
void Answer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Field);
}

class IsMouseOutsideWindow : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        machine.Replace("window_get_fullscreen", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitBool(&result, Fullscreen);
        });
        machine.Replace("window_get_x", Answer<&WindowRect[0]>);
        machine.Replace("window_get_y", Answer<&WindowRect[1]>);
        machine.Replace("window_get_width", Answer<&WindowRect[2]>);
        machine.Replace("window_get_height", Answer<&WindowRect[3]>);
        machine.Replace("display_mouse_get_x", Answer<&Mouse[0]>);
        machine.Replace("display_mouse_get_y", Answer<&Mouse[1]>);
        m_savedDisplay = display;
        m_savedDraw = RoomDraw;
    }
    void TearDown() override {
        display = m_savedDisplay;
        RoomDraw = m_savedDraw;
        GameCodeTest::TearDown();
    }

    double Outside(int32_t x, int32_t y) {
        Mouse[0] = x;
        Mouse[1] = y;
        return Run(kzl_Script_IsMouseOutsideWindow).Real();
    }

private:
    game_testing::ReplacedBuiltins machine;
    DisplayState m_savedDisplay;
    RoomDrawState m_savedDraw;
};

// Client area at (100, 50), 800 x 600: the edges are inside.
TEST_F(IsMouseOutsideWindow, WindowedTheClientAreaOnTheDisplayIsInside) {
    Fullscreen = false;
    WindowRect[0] = 100, WindowRect[1] = 50, WindowRect[2] = 800, WindowRect[3] = 600;
    const struct {
        int32_t x, y;
        double outside;
    } cases[] = {{100, 50, 0}, {900, 650, 0}, {500, 300, 0}, {99, 300, 1},
                 {901, 300, 1}, {500, 651, 1}, {500, 49, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Outside(c.x, c.y), c.outside) << c.x << ", " << c.y;
        EXPECT_EQ(Value(Global(var::msX)).Real(), c.x);
        EXPECT_EQ(Value(Global(var::msY)).Real(), c.y);
    }
}

// A square surface with its aspect kept in an 800 x 600 window is drawn from x 100 to 700: the side bars count as
// outside although they are inside the window.
TEST_F(IsMouseOutsideWindow, FullScreenTheRectangleOfTheSurfaceIsInside) {
    Fullscreen = true;
    WindowRect[0] = 0, WindowRect[1] = 0, WindowRect[2] = 800, WindowRect[3] = 600;
    display.bufferWidth = 800;
    display.bufferHeight = 600;
    display.keepAspectRatio = true;
    RoomDraw.applicationSurfaceActive = true;
    RoomDraw.applicationSurfaceWidth = RoomDraw.applicationSurfaceHeight = 300;
    EXPECT_EQ(Outside(400, 300), 0);
    EXPECT_EQ(Outside(100, 600), 0);
    EXPECT_EQ(Outside(50, 300), 1);
    EXPECT_EQ(Outside(750, 300), 1);
}

}  // namespace pointer_input_test
