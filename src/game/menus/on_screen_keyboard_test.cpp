#include "game/menus/on_screen_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace on_screen_keyboard_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// The keyboard at rest in a 600 x 1024 (portrait) view, the global object standing in for the screen's controller;
// the pointer rests above the keyboard unless a test moves it.
class OnScreenKeyboard : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::display_w) = 600;
        Global(var::display_h) = 1024;
        Global(var::_KeyString) = "";
        PointAt(300, 100, false);
        kzl::Scope s(Self(), Self(), "test");
        OnScreenKeyboard_Start(s);
        Global(var::ease_fase) = 1;
        Global(var::y_offset) = 1024;
    }
    void PointAt(double x, double y, bool pressing) {
        Global(var::UnivX) = x;
        Global(var::UnivY) = y;
        Global(var::UnivPressing) = pressing ? 1 : 0;
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
    }
    // One keyboard pass; answers the drawing calls.
    std::vector<std::string> Draw() {
        BuiltinRecorder drawn({"draw_set_font", "draw_set_alpha", "draw_set_halign", "draw_set_valign",
                               "draw_rectangle_color", "draw_line_width_color", "draw_sprite", "draw_sprite_ext",
                               "draw_text_color"});
        kzl::Scope s(Self(), Self(), "test");
        OnScreenKeyboard_Draw(s);
        return drawn.Take();
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The labels drawn in white, in order.
    static std::vector<std::string> Labels(const std::vector<std::string>& calls) {
        std::vector<std::string> labels;
        for (const std::string& call : calls) {
            const bool white = call.ends_with("16777215, 16777215, 16777215, 16777215, 1)");
            if (!call.starts_with("draw_text_color(") || !white) continue;
            const size_t open = call.find('"');
            labels.push_back(call.substr(open + 1, call.find('"', open + 1) - open - 1));
        }
        return labels;
    }
};

TEST_F(OnScreenKeyboard, APortraitViewGivesCells60By102Point4UnderThePanel) {
    EXPECT_DOUBLE_EQ(Value(Global(var::height)).Real(), 409.6);
    const std::vector<std::string> calls = Draw();
    // The panel, then the first key of row 1 inside its cell, then the first of row 2, half a cell in.
    EXPECT_TRUE(Has(calls, "draw_rectangle_color(-2, 614.4, 602, 1026, 2631720, 2631720, 0, 0, 0)"));
    const auto keyAt = [&](const std::string& corner) {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.starts_with("draw_rectangle_color(" + corner + ", ");
        });
    };
    EXPECT_TRUE(keyAt("5, 621.4, 55, 707.8"));
    EXPECT_TRUE(keyAt("65, 621.4, 115, 707.8"));
    EXPECT_TRUE(keyAt("35, 723.8, 85, 810.2"));
    // "Go": 1.5 cells at the right of row 4.
    EXPECT_TRUE(keyAt("515, 928.6, 595, 1015"));
}

TEST_F(OnScreenKeyboard, EachPageShowsItsKeysAndTheLetterPageItsDigitHintsAndCaseIndicator) {
    std::vector<std::string> calls = Draw();
    std::vector<std::string> labels = Labels(calls);
    // The letters, then row 4 (shift and Backspace are icons).
    EXPECT_EQ(labels, (std::vector<std::string>{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a",
                                                "s", "d", "f", "g", "h", "j", "k", "l", "z", "x", "c",
                                                "v", "b", "n", "m", "?123", ",", " ", ".", "Go"}));
    for (const char* digit : {"1", "5", "0"}) {
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.starts_with("draw_text_color(") && c.find("\"" + std::string(digit) + "\", 0, 0, 0, 0, 0.8)") !=
                                                            std::string::npos;
        })) << digit;
    }
    // The case indicator over the shift key, frame mayus, while the key is not touched.
    EXPECT_TRUE(Has(calls, "draw_sprite(274, 0, 45, 902.6)"));
    Global(var::mayus) = 2;
    PointAt(30, 850, true);
    calls = Draw();
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.starts_with("draw_sprite(274"); }));
    labels = Labels(calls);
    EXPECT_EQ(labels.front(), "Q");

    for (int page : {1, 2}) {
        PointAt(300, 100, false);
        Global(var::mayus) = 0;
        Global(var::shown_keys) = page;
        calls = Draw();
        labels = Labels(calls);
        ASSERT_EQ(labels.size(), 27u + 2 + 4) << page;
        EXPECT_EQ(labels[0], "1") << page;
        // Key 27 is drawn with row 3's first key, key 28 opens row 4.
        EXPECT_EQ(labels[21], page == 1 ? "=\\<" : "?+%") << page;
        EXPECT_EQ(labels[28], "ABC") << page;
        EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
            return c.ends_with(", 0, 0, 0, 0, 0.8)") || c.starts_with("draw_sprite(274");
        })) << page;
    }
}

}  // namespace on_screen_keyboard_test
