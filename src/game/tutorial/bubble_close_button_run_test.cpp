// The speech bubble's close button in the game room of the game's own data file: what its Create gives it, the
// steady dimmed icon it draws only while the game is ready, and a click on it closing every open bubble.
#include "game/tutorial/bubble_close_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/pushed_input.h"
#include "game/tutorial/testing/bubble_room.h"
#include "game_asset_indices.h"

namespace bubble_close_button_run_test {

using kzl::Value;

constexpr int kYellow = 0x00F0F0;

using BubbleCloseButton = game_testing::BubbleRoomTest;

TEST_F(BubbleCloseButton, StandsInFrontOfTheBubblesWithTheCloseIconSteady) {
    ASSERT_NE(Setup(6, kYellow, 300, 150, false, "Close me"), nullptr);
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Number(button, var::_LayerId), -10100000);
    EXPECT_EQ(Number(button, builtin_var::depth), -10100000 - Number(button, builtin_var::bbox_bottom));
    EXPECT_EQ(Number(button, builtin_var::image_index), 31);
    EXPECT_EQ(Number(button, builtin_var::image_speed), 0);
    EXPECT_EQ(Number(button, builtin_var::image_alpha), 1);
    EXPECT_EQ(Number(button, builtin_var::visible), 1);
    EXPECT_EQ(Number(button, var::_alphaMin), 1);
    EXPECT_EQ(Number(button, var::_alphaMax), 1);
    EXPECT_EQ(Number(button, var::_alphaStep), 0.005);
    EXPECT_EQ(game_testing::Text(Of(button, var::_tooltipText)), "");
}

TEST_F(BubbleCloseButton, DrawsItsIconOnlyWhileTheGameIsReady) {
    ASSERT_NE(Setup(6, kYellow, 300, 150, false, "Close me"), nullptr);
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    const struct {
        double state;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"draw_sprite_ext(255, 31, 300, 150, 1, 1, 0, 12632256, 1)"}},
        {2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetGlobal(var::GState, c.state);
        game_testing::BuiltinRecorder recorder({"draw_sprite_ext"});
        kzl_Object_ObjBubbleClose_Draw_0(button, button);
        EXPECT_EQ(recorder.Take(), c.calls);
        EXPECT_EQ(Number(button, builtin_var::image_alpha), 1);
    }
}

// A scripted click on the close button of the bubble on show closes it and any other open bubble, interruptible or
// not, with their close button, by the next step; the pointer merely resting on it, or a press elsewhere, does not.
TEST_F(BubbleCloseButton, AClickOnItClosesEveryOpenBubbleByTheNextStep) {
    CInstance* older = game_testing::CreateInstance(controller, objects::ObjBubbleFrame, 100, 400);
    ASSERT_NE(older, nullptr);
    kzl::Slot(older, var::_Caption) = "Older";
    CInstance* bubble = Setup(6, kYellow, 300, 150, false, "First line#Second line", -4, 512, 300);
    ASSERT_NE(bubble, nullptr);
    harness->RunFrames(1);
    CInstance* button = CloseButton();
    ASSERT_NE(button, nullptr);
    const double left = Number(button, builtin_var::bbox_left);
    const double top = Number(button, builtin_var::bbox_top);
    const double right = Number(button, builtin_var::bbox_right);
    const double bottom = Number(button, builtin_var::bbox_bottom);
    ASSERT_LT(left, right);
    // The close picture is a small disc in the button's top-right corner, and the button is pressed by its pixels.
    const int x = static_cast<int>(right - (bottom - top) * 0.45);
    const int y = static_cast<int>(top + (bottom - top) * 0.45);

    game_testing::PushPointerTo(x, y);
    harness->RunFrames(2);
    game_testing::PushPointerTo(10, 590);
    game_testing::PushButton(true, 10, 590);
    harness->RunFrames(2);
    game_testing::PushButton(false, 10, 590);
    harness->RunFrames(2);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 2);

    // The input reaches the game's step one frame after it arrives; the bubbles go at the next step's alarms.
    game_testing::PushPointerTo(x, y);
    game_testing::PushButton(true, x, y);
    harness->RunFrames(1);
    ASSERT_EQ(Global(var::UnivPressed).Real(), 0);
    harness->RunFrames(1);
    ASSERT_EQ(Global(var::UnivPressed).Real(), 1);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 2);
    harness->RunFrames(1);
    game_testing::PushButton(false, x, y);
    EXPECT_EQ(Count(objects::ObjBubbleFrame), 0);
    EXPECT_EQ(Count(objects::ObjBubbleClose), 0);
}

}  // namespace bubble_close_button_run_test
