// The speech bubble in the game room of the game's own data file: its two passes (outline, then body) with rounded
// corners and a pointer tapering to its tip, the text and the close button placed from the view's corner, the tip on
// the side of the target's cell that faces the bubble, what hides it and what closes it, and a frame read back
// showing it.
#include "game/tutorial/speech_bubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/saved_screen.h"
#include "game/tutorial/testing/bubble_room.h"
#include "game_asset_indices.h"

namespace speech_bubble_run_test {

using game_testing::Arguments;
using kzl::Value;

constexpr int kYellow = 0x00F0F0;
constexpr int kTextColour = 0x200820;

// The calls of one Draw of the bubble, split at each change of colour.
struct Pass {
    double colour = 0;
    std::vector<std::vector<double>> rectangles;
    std::vector<std::vector<double>> circles;
    std::vector<std::string> texts;
};

class SpeechBubble : public game_testing::BubbleRoomTest {
protected:
    void MoveView(double x, double y) {
        kzl::Scope s(controller, controller, "test");
        fn::camera_set_view_pos(s, fn::view_get_camera(s, 0), x, y);
    }

    static std::vector<Pass> Draw(CInstance* bubble) {
        game_testing::BuiltinRecorder recorder({"draw_rectangle", "draw_circle", "draw_set_colour", "draw_text"});
        kzl_Object_ObjBubbleFrame_Draw_0(bubble, bubble);
        std::vector<Pass> passes;
        for (const std::string& call : recorder.Take()) {
            if (call.rfind("draw_set_colour", 0) == 0) {
                passes.emplace_back();
                passes.back().colour = Arguments(call).at(0);
                continue;
            }
            if (passes.empty()) passes.emplace_back();
            if (call.rfind("draw_rectangle", 0) == 0) passes.back().rectangles.push_back(Arguments(call));
            if (call.rfind("draw_circle", 0) == 0) passes.back().circles.push_back(Arguments(call));
            if (call.rfind("draw_text", 0) == 0) passes.back().texts.push_back(call);
        }
        return passes;
    }

    void Destroy(CInstance* instance) {
        kzl::Scope s(instance, instance, "test");
        fn::instance_destroy(s);
    }
};

// View 0 at (1000, 40): the box and its tip are placed from the view's corner, the outline 3 pixels larger with
// corners of 23, the body with corners of 20, each with 100 pointer circles from the box's centre to the tip at
// the view's corner, tapering from r + 2m to m; then the text in its lines, and the close button at the top right.
TEST_F(SpeechBubble, DrawsTheOutlineThenTheBodyThenTheTextFromTheViewsCorner) {
    MoveView(1000, 40);
    CInstance* bubble = Setup(6, kYellow, 300, 150, false, "First line#Second line", -4, 0, 0);
    ASSERT_NE(bubble, nullptr);
    const double w = Number(bubble, var::_Width);
    const double h = Number(bubble, var::_Height);
    const std::vector<Pass> passes = Draw(bubble);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(Number(bubble, builtin_var::x), 1300);
    EXPECT_EQ(Number(bubble, builtin_var::y), 190);

    const struct {
        double colour, m;
    } expected[] = {{0, 3}, {kYellow, 0}};
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const Pass& pass = passes[j];
        const double m = expected[j].m;
        const double r = 20 + m;
        const double x1 = 1300 - m, y1 = 190 - m, x2 = 1300 + w + m, y2 = 190 + h + m;
        EXPECT_EQ(pass.colour, expected[j].colour);
        ASSERT_EQ(pass.rectangles.size(), 3u);
        EXPECT_EQ(pass.rectangles[0], (std::vector<double>{x1, y1, x2, y2, 0}));
        EXPECT_EQ(pass.rectangles[1], (std::vector<double>{x1 - r, y1, x2 + r, y2, 0}));
        EXPECT_EQ(pass.rectangles[2], (std::vector<double>{x1, y1 - r, x2, y2 + r, 0}));
        ASSERT_EQ(pass.circles.size(), 104u);
        EXPECT_EQ(pass.circles[0], (std::vector<double>{x1, y1, r, 0}));
        EXPECT_EQ(pass.circles[3], (std::vector<double>{x2, y2, r, 0}));
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const std::vector<double>& first = pass.circles[4];
        EXPECT_NEAR(first[0], cx + 0.0001 * (1000 - cx), 1e-6);
        EXPECT_NEAR(first[1], cy + 0.0001 * (40 - cy), 1e-6);
        EXPECT_NEAR(first[2], m + r * 0.9999, 1e-6);
        const std::vector<double>& last = pass.circles.back();
        EXPECT_NEAR(last[0], cx + 0.9901 * (1000 - cx), 1e-6);
        EXPECT_NEAR(last[1], cy + 0.9901 * (40 - cy), 1e-6);
        EXPECT_NEAR(last[2], m + r * (1 - 0.9901), 1e-6);
    }
    EXPECT_EQ(passes[2].colour, kTextColour);
    EXPECT_EQ(passes[2].texts, (std::vector<std::string>{"draw_text(1288, 182, \"First line\r\nSecond line\")"}));
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Number(button, builtin_var::x), 1300 + w - 42);
    EXPECT_EQ(Number(button, builtin_var::y), 190 - 38);
}

// Without corners the body is the bare rectangle; the outline keeps corners of 3 and a pointer from 6 to 3.
TEST_F(SpeechBubble, WithoutCornersTheBodyIsARectangleAndTheOutlineStillTapers) {
    CInstance* bubble = Setup(6, kYellow, 300, 150, false, "Square", -4, 512, 80);
    ASSERT_NE(bubble, nullptr);
    kzl::Slot(bubble, var::_R) = 0;
    const std::vector<Pass> passes = Draw(bubble);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[1].colour, kYellow);
    EXPECT_EQ(passes[1].rectangles.size(), 1u);
    EXPECT_TRUE(passes[1].circles.empty());
    ASSERT_EQ(passes[0].circles.size(), 104u);
    EXPECT_EQ(passes[0].circles[0][2], 3);
    EXPECT_NEAR(passes[0].circles[4][2], 6, 0.001);
    EXPECT_NEAR(passes[0].circles.back()[2], 3, 0.03);
}

// The tip goes to the side of the target's 32-pixel cell that faces the bubble's corner at (300, 150); a target on
// the corner's own line counts as to the right or below.
TEST_F(SpeechBubble, TheTipIsOnTheSideOfTheTargetsCellThatFacesTheBubble) {
    CInstance* pond = game_testing::CreateInstance(controller, objects::ObjPond, 0, 0);
    ASSERT_NE(pond, nullptr);
    const struct {
        double x, y, tipX, tipY;
    } cases[] = {
        {100, 50, 132, 82},
        {600, 400, 600, 400},
        {100, 400, 132, 400},
        {300, 150, 300, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + c.y);
        Set(pond, builtin_var::x, c.x);
        Set(pond, builtin_var::y, c.y);
        CInstance* bubble = Setup(6, kYellow, 300, 150, false, "A pond", pond->id);
        ASSERT_NE(bubble, nullptr);
        const std::vector<Pass> passes = Draw(bubble);
        EXPECT_EQ(Number(bubble, var::_TargetX), c.tipX);
        EXPECT_EQ(Number(bubble, var::_TargetY), c.tipY);
        ASSERT_EQ(passes.size(), 3u);
        const std::vector<double>& last = passes[1].circles.back();
        const double cx = (300 + 300 + Number(bubble, var::_Width)) / 2;
        EXPECT_NEAR(last[0], cx + 0.9901 * (c.tipX - cx), 1e-6);
    }
}

// The room position follows the view even while nothing is drawn; the close button stays where it was made.
TEST_F(SpeechBubble, DrawsNothingWithoutTextOrWhileTheGameIsNotReady) {
    const struct {
        const char* caption;
        double state;
    } cases[] = {{"", 1}, {"Paused", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        MoveView(0, 0);
        SetGlobal(var::GState, 1);
        CInstance* bubble = Setup(6, kYellow, 300, 150, false, c.caption);
        ASSERT_NE(bubble, nullptr);
        SetGlobal(var::GState, c.state);
        MoveView(64, 32);
        EXPECT_TRUE(Draw(bubble).empty());
        EXPECT_EQ(Number(bubble, builtin_var::x), 364);
        EXPECT_EQ(Number(bubble, builtin_var::y), 182);
        CInstance* button = CloseButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Number(button, builtin_var::x), 300);
        EXPECT_EQ(Number(button, builtin_var::y), 150);
    }
}

// A target gone while its last tip lies in view takes the bubble and its close button away in that frame; one
// deactivated outside the view only hides the bubble, with its close button parked off the screen, until it is back.
TEST_F(SpeechBubble, AVanishedTargetClosesTheBubbleInViewAndHidesItOutside) {
    CInstance* near = game_testing::CreateInstance(controller, objects::ObjPond, 400, 300);
    ASSERT_NE(near, nullptr);
    CInstance* bubble = Setup(6, kYellow, 100, 100, false, "Near", near->id);
    ASSERT_NE(bubble, nullptr);
    ASSERT_FALSE(Draw(bubble).empty());
    Destroy(near);
    EXPECT_TRUE(Draw(bubble).empty());
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 0);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 0);

    CInstance* far = game_testing::CreateInstance(controller, objects::ObjPond, 1500, 300);
    ASSERT_NE(far, nullptr);
    bubble = Setup(6, kYellow, 100, 100, false, "Far", far->id);
    ASSERT_NE(bubble, nullptr);
    ASSERT_FALSE(Draw(bubble).empty());
    kzl::Scope s(controller, controller, "test");
    fn::instance_deactivate_object(s, far->id);
    EXPECT_TRUE(Draw(bubble).empty());
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 1);
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Number(button, builtin_var::x), -100);
    EXPECT_EQ(Number(button, builtin_var::y), -100);
    fn::instance_activate_object(s, far->id);
    EXPECT_FALSE(Draw(bubble).empty());
    EXPECT_EQ(Number(button, builtin_var::x), 100 + Number(bubble, var::_Width) - 42);
}

// A second bubble takes the first one's close button; the first is still drawn, without one.
TEST_F(SpeechBubble, ASecondBubbleTakesTheFirstOnesCloseButton) {
    CInstance* first = game_testing::CreateInstance(controller, objects::ObjBubbleFrame, 100, 100);
    ASSERT_NE(first, nullptr);
    kzl::Slot(first, var::_Caption) = "First";
    const double firstButton = Number(first, var::_ButtonCloseInst);
    CInstance* second = game_testing::CreateInstance(controller, objects::ObjBubbleFrame, 500, 300);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Exists(firstButton));
    EXPECT_EQ(Count(objects::ObjBubbleClose), 1);
    EXPECT_FALSE(Draw(first).empty());
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, Number(second, var::_ButtonCloseInst));
    EXPECT_EQ(Number(button, builtin_var::x), 500);
    EXPECT_EQ(Number(button, builtin_var::y), 300);
}

// Any press or release closes an interruptible bubble: the text at once, the instance at the next alarms.
TEST_F(SpeechBubble, APressOrReleaseClosesAnInterruptibleBubble) {
    const struct {
        bool interruptable, pressed, released, closes;
    } cases[] = {
        {true, true, false, true},
        {true, false, true, true},
        {true, false, false, false},
        {false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interruptable * 4 + c.pressed * 2 + c.released);
        CInstance* bubble = Setup(6, kYellow, 300, 150, c.interruptable, "Press");
        ASSERT_NE(bubble, nullptr);
        SetGlobal(var::UnivPressed, c.pressed);
        SetGlobal(var::UnivReleased, c.released);
        kzl_Object_ObjBubbleFrame_Step_0(bubble, bubble);
        EXPECT_EQ(game_testing::Text(Of(bubble, var::_Caption)), c.closes ? "" : "Press");
        EXPECT_EQ(Number(bubble, builtin_var::alarm, 0), c.closes ? 1 : 300);
    }
}

// A bubble of one second is gone, with its close button, after the room's 50 steps.
TEST_F(SpeechBubble, TheBubbleGoesWithItsCloseButtonWhenItsLifeRunsOut) {
    ASSERT_NE(Setup(1, kYellow, 300, 150, false, "Short"), nullptr);
    harness->RunFrames(49);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 1);
    harness->RunFrames(1);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 0);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 0);
}

// A frame of the running game shows the yellow body, the pointer half-way down to (512, 300) and both lines.
TEST_F(SpeechBubble, TheFrameShowsTheBodyThePointerAndBothLines) {
    MoveView(0, 0);
    CInstance* bubble = Setup(6, kYellow, 300, 100, false, "Welcome to the game!#Click around to move.", -4, 512, 300);
    ASSERT_NE(bubble, nullptr);
    const int w = static_cast<int>(Number(bubble, var::_Width));
    const int h = static_cast<int>(Number(bubble, var::_Height));
    harness->RunFrames(1);
    ASSERT_EQ(Count(objects::ObjBubbleFrame), 1);
    const game_testing::SavedScreen shown = game_testing::SaveScreen(home, "bubble.png");
    ASSERT_EQ(shown.width, 1024);
    ASSERT_EQ(shown.height, 600);
    const auto isYellow = [&](int x, int y) {
        return shown.Channel(x, y, 0) == 240 && shown.Channel(x, y, 1) == 240 && shown.Channel(x, y, 2) == 0;
    };
    const auto isText = [&](int x, int y) {
        return shown.Channel(x, y, 0) < 100 && shown.Channel(x, y, 1) < 60 && shown.Channel(x, y, 2) < 100;
    };
    // Inside the rounded margin left of the text, and half-way along the pointer, below the box.
    EXPECT_TRUE(isYellow(300 - 15, 100 + h / 2));
    const int cx = 300 + w / 2;
    const int cy = 100 + h / 2;
    ASSERT_GT((cy + 300) / 2, 100 + h + 20);
    EXPECT_TRUE(isYellow((cx + 512) / 2, (cy + 300) / 2));
    EXPECT_FALSE(isYellow(300 - 15, 100 + h + 40));
    // Text in each line's band.
    const auto textIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 288; x < 300 + w; ++x) count += isText(x, y) ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(textIn(92, 92 + h / 2), 20);
    EXPECT_GT(textIn(92 + h / 2, 92 + h), 20);
}

}  // namespace speech_bubble_run_test
