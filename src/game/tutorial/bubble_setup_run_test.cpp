// The speech bubble's set-up in the game room of the game's own data file: the lines it measures (the first with
// "XX") and counts, centring with the difference halved toward zero, the point and instance targets, and the bubble
// it replaces or takes away again.
#include "game/tutorial/bubble_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/tutorial/testing/bubble_room.h"
#include "game_asset_indices.h"

namespace bubble_setup_run_test {

using kzl::Value;

constexpr int kYellow = 0x00F0F0;
constexpr int kBubbleFont = 2;

class BubbleSetup : public game_testing::BubbleRoomTest {
protected:
    // The text's width and one line's height in the bubble's font.
    double Width(const std::string& text) {
        kzl::Scope s(controller, controller, "test");
        fn::draw_set_font(s, kBubbleFont);
        const double width = fn::string_width(s, text.c_str()).Real();
        fn::draw_set_font(s, 1);
        return width;
    }
    double LineHeight() {
        kzl::Scope s(controller, controller, "test");
        fn::draw_set_font(s, kBubbleFont);
        const double height = fn::string_height(s, "TXT").Real();
        fn::draw_set_font(s, 1);
        return height;
    }
    // The caller measures in the bubble's font too, so that the widest line is the one the bubble is sized to.
    CInstance* SetupInBubbleFont(const std::string& text) {
        kzl::Scope s(controller, controller, "test");
        fn::draw_set_font(s, kBubbleFont);
        return Setup(6, kYellow, 300, 150, false, text);
    }
};

TEST_F(BubbleSetup, SizesTheBubbleToItsWidestLineAndItsNumberOfLines) {
    const std::string finished =
        "#Well done! Level 1 is finished.#Your Thicket Saga begins now.#May the Claw be with you!#";
    const struct {
        std::string text;
        std::string widest;  // as measured, the first line with "XX"
        int lines;
    } cases[] = {
        {"Hello#Hi", "HelloXX", 2},
        {finished, "Your Thicket Saga begins now.", 4},
        {"ab##c", "abXX", 3},
        {"ab#a second line much wider than the first", "a second line much wider than the first", 2},
        {"iiii#WW", "iiiiXX", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CInstance* bubble = SetupInBubbleFont(c.text);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(Number(bubble, var::_Width), Width(c.widest));
        EXPECT_EQ(Number(bubble, var::_Height), std::round(c.lines * LineHeight() * 0.8));
        EXPECT_EQ(game_testing::Text(Of(bubble, var::_Caption)), c.text);
    }
    // The widths of the finished text's lines, which the case above assumes.
    EXPECT_GT(Width("Your Thicket Saga begins now."), Width("Well done! Level 1 is finished."));
    EXPECT_GT(Width("iiiiXX"), Width("WW"));
}

TEST_F(BubbleSetup, MovesTheTutorialOnAndGivesTheBubbleItsValues) {
    SetGlobal(var::TrainEventIndex, 4);
    SetGlobal(var::RoomHeartBeat, 777);
    CInstance* bubble = Setup(7, kYellow, 250, 359, true, "Inventory#area", -4, 250, 525);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 5);
    EXPECT_EQ(Number(trainer, var::_TrainTimer), 777);
    EXPECT_EQ(Number(trainer, var::inst), bubble->id);
    EXPECT_EQ(Number(bubble, builtin_var::alarm, 0), 7 * Number(bubble, builtin_var::room_speed));
    EXPECT_EQ(Number(bubble, var::_FillColor), kYellow);
    EXPECT_EQ(Number(bubble, var::_Interruptable), 1);
    EXPECT_EQ(Number(bubble, var::_TargetInst), -4);
    EXPECT_EQ(Number(bubble, var::_TargetX), 250);
    EXPECT_EQ(Number(bubble, var::_TargetY), 525);
    // A top-left other than -1 is kept as passed, and so is the creation position.
    EXPECT_EQ(Number(bubble, var::_TopX), 250);
    EXPECT_EQ(Number(bubble, var::_TopY), 359);
    EXPECT_EQ(Number(bubble, builtin_var::x), 250);
    EXPECT_EQ(Number(bubble, builtin_var::y), 359);
    // What the bubble's Create gave it stays.
    EXPECT_EQ(Number(bubble, var::_R), 20);
    EXPECT_EQ(Number(bubble, var::_OutlineColor), 0);
    EXPECT_EQ(Number(bubble, var::_TextColor), 0x200820);
    EXPECT_EQ(Number(bubble, var::_Font), kBubbleFont);
}

// The difference is halved toward zero: a bubble 5 pixels wider than the view stands 2 (not 3) left of it. The
// bubble is made at -1 and moved only afterwards, so its close button stands where the Create saw it.
TEST_F(BubbleSetup, CentringHalvesTheDifferenceTowardZero) {
    const std::string text = "A longer line#short";
    const double w = Width("A longer lineXX");
    const double h = std::round(2 * LineHeight() * 0.8);
    const struct {
        double viewWidth, viewHeight, passedY;
        double topX, topY;
    } cases[] = {
        {w - 5, h - 3, -1, -2, -1},
        {w + 7, h + 9, -1, 3, 4},
        {w + 7, h + 9, 80, 3, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewWidth - w);
        SetGlobal(var::ViewWidth, c.viewWidth);
        SetGlobal(var::ViewHeight, c.viewHeight);
        kzl::Scope s(controller, controller, "test");
        fn::draw_set_font(s, kBubbleFont);
        CInstance* bubble = Setup(6, kYellow, -1, c.passedY, false, text);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(Number(bubble, var::_TopX), c.topX);
        EXPECT_EQ(Number(bubble, var::_TopY), c.topY);
        EXPECT_EQ(Number(bubble, builtin_var::x), c.topX);
        EXPECT_EQ(Number(bubble, builtin_var::y), c.topY);
        CInstance* button = CloseButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Number(button, builtin_var::x), -1);
        EXPECT_EQ(Number(button, builtin_var::y), c.passedY);
    }
}

TEST_F(BubbleSetup, ATargetInstanceReplacesThePointAndAMissingOneTakesTheBubbleAway) {
    CInstance* pond = game_testing::CreateInstance(controller, objects::ObjPond, 400, 300);
    ASSERT_NE(pond, nullptr);
    CInstance* bubble = Setup(6, kYellow, 300, 100, false, "A pond", pond->id, 512, 80);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(Number(bubble, var::_TargetInst), pond->id);
    EXPECT_EQ(Number(bubble, var::_TargetX), 0);
    EXPECT_EQ(Number(bubble, var::_TargetY), 0);

    const int32_t gone = pond->id;
    Set(pond, builtin_var::x, 0);
    {
        kzl::Scope s(pond, pond, "test");
        fn::instance_destroy(s);
    }
    SetGlobal(var::TrainEventIndex, 8);
    EXPECT_EQ(Setup(6, kYellow, 300, 100, false, "A pond", gone), nullptr);
    EXPECT_EQ(Global(var::BubbleBoxInst).Real(), -4);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 9);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 0);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 0);
    // The caller still names the bubble that was taken away.
    EXPECT_NE(Number(trainer, var::inst), bubble->id);
    EXPECT_FALSE(Exists(Number(trainer, var::inst)));
}

// Each set-up replaces the bubble on show; one that has closed by itself is passed over.
TEST_F(BubbleSetup, ReplacesTheBubbleOnShow) {
    CInstance* first = Setup(6, kYellow, 300, 100, false, "First");
    ASSERT_NE(first, nullptr);
    const int32_t firstId = first->id;
    CInstance* second = Setup(6, kYellow, 300, 100, false, "Second");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Exists(firstId));
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 1);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 1);

    {
        kzl::Scope s(second, second, "test");
        fn::instance_destroy(s);
    }
    EXPECT_EQ(Count(objects::ObjBubbleClose), 0);
    CInstance* third = Setup(6, kYellow, 300, 100, false, "Third");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 1);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 1);
}

}  // namespace bubble_setup_run_test
