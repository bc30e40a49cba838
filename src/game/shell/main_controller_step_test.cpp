#include "game/shell/main_controller_step.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"

namespace main_controller_step_test {

using kzl::Value;
using Point = std::pair<double, double>;

// The desktop: the window's place and the pointer's on the screen, and the pointer in the window as the runner
// sampled it at the start of the step.
struct Desk {
    Point window{100, 100};
    Point pointer{0, 0};
    Point sample{0, 0};
    double fullscreen = 0;
};
Desk desk;

template <double Point::*Axis>
void SampleOf(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, desk.sample.*Axis);
}
template <double Point::*Axis>
void WindowOf(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, desk.window.*Axis);
}
void SetPosition(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    desk.window = {Value_GetReal(&args[0]), Value_GetReal(&args[1])};
}
void Fullscreen(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, desk.fullscreen);
}

class MainStep : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        desk = Desk{};
        window.Replace("window_mouse_get_x", SampleOf<&Point::first>);
        window.Replace("window_mouse_get_y", SampleOf<&Point::second>);
        window.Replace("window_get_x", WindowOf<&Point::first>);
        window.Replace("window_get_y", WindowOf<&Point::second>);
        window.Replace("window_set_position", SetPosition);
        window.Replace("window_get_fullscreen", Fullscreen);
        Global(var::BorderlessWindow) = 1;
        Global(var::UnivMouseType) = 1;
        Global(var::RoomViewWidth) = 1024;
        for (var::Slot drag : {var::_Mx, var::_My, var::_PosX, var::_PosY, var::_MsDrag}) Global(drag) = 0;
    }

    // One step with the pointer at the place on the screen and the button pressed, held or released in it.
    void Step(Point pointer, bool pressed, bool pressing, bool released) {
        desk.pointer = pointer;
        desk.sample = {pointer.first - desk.window.first, pointer.second - desk.window.second};
        Global(var::UnivPressed) = pressed ? 1 : 0;
        Global(var::UnivPressing) = pressing ? 1 : 0;
        Global(var::UnivReleased) = released ? 1 : 0;
        EXPECT_EQ(Run(kzl_Script_MainStep).Real(), 0);
    }
    void Press(Point pointer) { Step(pointer, true, true, false); }
    void Hold(Point pointer) { Step(pointer, false, true, false); }
    void Release(Point pointer) { Step(pointer, false, false, true); }
    // The pointer on the screen at a place in the window.
    static Point InWindow(double x, double y) { return {desk.window.first + x, desk.window.second + y}; }
    bool Dragging() { return Value(Global(var::_MsDrag)).Real() == 1; }

    game_testing::ReplacedBuiltins window;
};

// Each step draws one number from 1 to 100, both ends reached.
TEST_F(MainStep, TheFramePercentIsOneDrawFromOneToAHundred) {
    std::set<double> seen;
    for (int step = 0; step < 2000; ++step) {
        Release({0, 0});
        const double percent = Value(Global(var::FrameRandomPercent)).Real();
        EXPECT_EQ(percent, static_cast<double>(static_cast<int>(percent)));
        seen.insert(percent);
    }
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 100);

    kzl::Scope s(Self(), Self(), "test");
    fn::random_set_seed(s, 42);
    const double first = fn::irandom_range(s, 1, 100).Real();
    const double second = fn::irandom_range(s, 1, 100).Real();
    fn::random_set_seed(s, 42);
    Release({0, 0});
    EXPECT_EQ(Value(Global(var::FrameRandomPercent)).Real(), first);
    EXPECT_EQ(fn::irandom_range(s, 1, 100).Real(), second);
}

// Only a press strictly inside the strip along the top edge starts a drag, and only for a mouse in a window
// with the switch on.
TEST_F(MainStep, ADragStartsOnlyInTheStrip) {
    const struct {
        Point at;
        double borderless, fullscreen, mouseType;
        bool drags;
    } cases[] = {
        {{1, 21}, 1, 0, 1, true},   {{1023, 1}, 1, 0, 1, true},  {{0, 10}, 1, 0, 1, false},
        {{10, 0}, 1, 0, 1, false},  {{10, 22}, 1, 0, 1, false},  {{1024, 10}, 1, 0, 1, false},
        {{1, 21}, 0, 0, 1, false},  {{1, 21}, 1, 1, 1, false},   {{1, 21}, 1, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.first << "," << c.at.second << " borderless " << c.borderless
                                        << " fullscreen " << c.fullscreen << " pointer " << c.mouseType);
        Global(var::_MsDrag) = 0;
        Global(var::BorderlessWindow) = c.borderless;
        desk.fullscreen = c.fullscreen;
        Global(var::UnivMouseType) = c.mouseType;
        Press(InWindow(c.at.first, c.at.second));
        EXPECT_EQ(Dragging(), c.drags);
        EXPECT_EQ(desk.window, (Point{100, 100}));
    }
}

// The window follows the pointer's motion on the screen one step behind, stops one step after the pointer does,
// and a later drag starts where the window stands.
TEST_F(MainStep, TheWindowFollowsThePointerAndEachDragStartsAtRest) {
    Press(InWindow(1, 21));
    const Point grip = desk.pointer;
    ASSERT_TRUE(Dragging());
    Hold({grip.first + 10, grip.second + 5});
    EXPECT_EQ(desk.window, (Point{110, 105}));
    Hold({grip.first + 10, grip.second + 5});
    EXPECT_EQ(desk.window, (Point{110, 105}));
    Hold({grip.first + 4, grip.second + 5});
    EXPECT_EQ(desk.window, (Point{104, 105}));
    // Let go right after a move: the offsets still hold that move.
    Release(desk.pointer);
    EXPECT_FALSE(Dragging());
    Hold({grip.first + 50, grip.second + 50});
    EXPECT_EQ(desk.window, (Point{104, 105}));

    Press(InWindow(5, 5));
    ASSERT_TRUE(Dragging());
    EXPECT_EQ(desk.window, (Point{104, 105}));
    Hold(desk.pointer);
    EXPECT_EQ(desk.window, (Point{104, 105}));
    Hold({desk.pointer.first - 3, desk.pointer.second});
    EXPECT_EQ(desk.window, (Point{101, 105}));
}

}  // namespace main_controller_step_test
