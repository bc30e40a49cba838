// The input box in the game run headless: the players screen's name box, created at (186, 95) with its colours and
// given the focus with both carets after "Ann", shows its two-pixel outline on the box's edges, the text from the
// left margin and the caret right after the last letter in the frame read back; letters typed into a focused box,
// one a frame, go into its text and show.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/pushed_input.h"
#include "game/testing/started_game.h"
#include "game/units/unit_member.h"
#include "game/widgets/input_box.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/frame_loop.h"

namespace input_box_run_test {

using game_testing::PixelAt;
using kzl::Value;

// The frame's colours as read back (alpha, blue, green, red from the top byte down).
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;

// The box of the players screen: 270 x 40 at (186, 95), margins 5 and 2, font 1.
constexpr int kLeft = 186, kTop = 95, kRight = 186 + 270, kBottom = 95 + 40;
constexpr int kTextX = kLeft + 5, kTextY = kTop + 2;

bool Dark(uint32_t pixel) {
    return (pixel & 0xFFu) < 0x50u && ((pixel >> 8) & 0xFFu) < 0x50u && ((pixel >> 16) & 0xFFu) < 0x50u;
}

// The columns of the band of rows that hold a dark pixel, left to right.
std::vector<int> DarkColumns(int x1, int x2, int y1, int y2) {
    std::vector<int> columns;
    for (int x = x1; x < x2; ++x) {
        for (int y = y1; y < y2; ++y) {
            if (Dark(PixelAt(x, y))) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// The game started and past its first frames, frames unpaced; scripts run as its main controller.
class InputBoxRun : public game_testing::StartedGameTest {
protected:
    void SetUp() override {
        frameLimitEnabled = false;
        Start();
    }
    void TearDown() override {
        StartedGameTest::TearDown();
        frameLimitEnabled = true;
    }
};

TEST_F(InputBoxRun, TheNameBoxShowsItsOutlineTextAndCaret) {
    Value textWidth;
    {
        kzl::Scope s(controller, controller, "test");
        const Value box = kzl::CallScript(s, kzl_Script_inputbox_create, kLeft, kTop, 270, 40, 5, 2, "Ann", 1);
        kzl::CallScript(s, kzl_Script_inputbox_set_colours, box, 65280, 1, 12632256, 0.7, 0, 1, 255, 1, 0x00F0F0, 1,
                        0, 1);
        kzl::SetMember(box, var::InputBoxActive, true);
        kzl::SetMember(box, var::InputBoxCursorPosition, 3);
        kzl::SetMember(box, var::InputBoxCursorSecondaryPosition, 3);
        kzl::SetMember(box, var::InputBoxCursorFlash, true);
        fn::draw_set_font(s, 1);
        textWidth = fn::string_width(s, "Ann");
    }
    harness->RunFrames(1);
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";

    // Across each edge the two pixels that meet on its line are the outline's, their neighbours are not; the outer
    // corners are square.
    const int midX = (kLeft + kRight) / 2, midY = (kTop + kBottom) / 2;
    const struct {
        int x, y, dx, dy;
    } edges[] = {{kLeft, midY, 1, 0}, {kRight, midY, 1, 0}, {midX, kTop, 0, 1}, {midX, kBottom, 0, 1}};
    for (const auto& e : edges) {
        for (int k = -2; k <= 1; ++k) {
            const int x = e.x + k * e.dx, y = e.y + k * e.dy;
            EXPECT_EQ(PixelAt(x, y) == kGreen, k == -1 || k == 0) << x << ", " << y;
        }
    }
    for (const auto& [x, y] : {std::pair{kLeft - 1, kTop - 1}, std::pair{kRight, kTop - 1},
                               std::pair{kLeft - 1, kBottom}, std::pair{kRight, kBottom}}) {
        EXPECT_EQ(PixelAt(x, y), kGreen) << x << ", " << y;
    }

    // The text's ink begins at the margin; the caret, two pixels wide, stands right after the last letter.
    const int caretX = kTextX + static_cast<int>(textWidth.Real());
    const std::vector<int> ink = DarkColumns(kLeft + 2, kRight - 2, kTextY, kBottom - 2);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front(), kTextX);
    EXPECT_LE(ink.front(), kTextX + 1);
    std::vector<int> caret;
    for (int x = kLeft + 2; x < kRight - 2; ++x) {
        if (PixelAt(x, kTextY + 8) == kRed) caret.push_back(x);
    }
    ASSERT_EQ(caret.size(), 2u);
    EXPECT_EQ(caret[1], caret[0] + 1);
    EXPECT_GE(caret[0], caretX - 1);
    EXPECT_LE(caret[0], caretX);
    EXPECT_LT(ink.back(), caret[0]);
    EXPECT_GT(ink.back(), caret[0] - 4);
}

TEST_F(InputBoxRun, LettersTypedIntoAFocusedBoxGoIntoItsTextAndShow) {
    Value box;
    {
        kzl::Scope s(controller, controller, "test");
        box = kzl::CallScript(s, kzl_Script_inputbox_create, kLeft, kTop, 270, 40, 5, 2, "", 1);
        kzl::CallScript(s, kzl_Script_inputbox_set_colours, box, 65280, 1, 12632256, 1, 0, 1, 255, 1, 0x00F0F0, 1,
                        0, 1);
        kzl::SetMember(box, var::InputBoxActive, true);
    }
    harness->RunFrames(1);
    if (GR_DeviceExists()) {
        EXPECT_TRUE(DarkColumns(kLeft + 2, kRight - 2, kTextY, kBottom - 2).empty());
    }

    for (const auto& [key, letter] : {std::pair{SDLK_a, "A"}, std::pair{SDLK_n, "n"}, std::pair{SDLK_n, "n"}}) {
        game_testing::PushTypedLetter(key, letter);
        harness->RunFrames(1);
    }
    harness->RunFrames(1);  // the events of a frame are taken in by the next
    EXPECT_STREQ(kzl::Member(box, var::InputBoxText).Text(), "Ann");
    EXPECT_EQ(kzl::Member(box, var::InputBoxCursorPosition).Real(), 3);
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    const std::vector<int> ink = DarkColumns(kLeft + 2, kRight - 2, kTextY, kBottom - 2);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front(), kTextX);
    EXPECT_LE(ink.front(), kTextX + 1);
}

}  // namespace input_box_run_test
