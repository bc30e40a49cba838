#include "game/widgets/input_box_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/testing/input_box_fixture.h"

namespace input_box_drawing_test {

using game_testing::BuiltinRecorder;
using Calls = std::vector<std::string>;

constexpr const char* kTwentyLetters = "abcdefghijklmnopqrst";  // 200 pixels

// A box at (100, 50) of 100 x 30 with margins 10 and 4 in font 1: the text runs from x 110 to 190 at y 54, a line
// is 10 high. Each piece has its own colour and alpha: stroke 1, fill 2, font 3, caret 4, selection 5, selected
// text 6.
class InputBoxDrawing : public widgets_testing::InputBoxTest {
protected:
    void SetUp() override {
        InputBoxTest::SetUp();
        box = Create(100, 50, 100, 30, 10, 4, "abc", 1);
        Run(kzl_Script_inputbox_set_colours, Id(box), 1, 0.9, 2, 0.7, 3, 0.8, 4, 0.5, 5, 0.4, 6, 0.3);
    }

    static BuiltinRecorder DrawingRecorder() {
        return BuiltinRecorder({"draw_set_colour", "draw_set_alpha", "draw_rectangle", "draw_set_font", "draw_text",
                                "draw_line_width", "draw_primitive_begin", "draw_vertex", "draw_primitive_end"});
    }
    Calls Draw() {
        BuiltinRecorder drawing = DrawingRecorder();
        kzl_Object_ObjInputBoxNoSurface_Draw_0(box, box);
        return drawing.Calls();
    }
    // The long text scrolled by 35 of its 120 pixels beyond the inner width: "d" (x 105 to 115) is the first
    // character drawn and "k" (175 to 185) the last.
    void ScrollTheLongText() {
        Var(box, var::InputBoxText) = kTwentyLetters;
        Var(box, var::InputBoxScrollMaximum) = 120;
        Var(box, var::InputBoxScroll) = 35;
    }
    void Carets(double caret, double secondary) {
        Var(box, var::InputBoxCursorPosition) = caret;
        Var(box, var::InputBoxCursorSecondaryPosition) = secondary;
    }
    // The calls after the text's.
    static Calls AfterTheText(const Calls& calls) {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with("draw_text(")) return Calls(calls.begin() + static_cast<long>(i) + 1, calls.end());
        }
        ADD_FAILURE() << "no text drawn";
        return {};
    }

    CInstance* box = nullptr;
};

const Calls kFill = {"draw_set_colour(2)", "draw_set_alpha(0.7)", "draw_rectangle(100, 50, 200, 80, 0)"};

// Neither the outline nor the selection nor the caret, whatever the carets and the blink say.
TEST_F(InputBoxDrawing, AnUnfocusedBoxDrawsOnlyItsFillAndText) {
    Var(box, var::InputBoxCursorFlash) = true;
    for (double secondary : {1, 3}) {
        Carets(3, secondary);
        Calls expected = kFill;
        expected.insert(expected.end(), {"draw_set_font(1)", "draw_set_colour(3)", "draw_set_alpha(0.8)",
                                         "draw_text(110, 54, \"abc\")", "draw_set_alpha(1)"});
        EXPECT_EQ(Draw(), expected) << secondary;
    }
}

// The outline is the ten-vertex strip one pixel either side of the box's edges; the caret follows the text.
TEST_F(InputBoxDrawing, AFocusedBoxDrawsItsOutlineAndTheBlinkingCaret) {
    Var(box, var::InputBoxActive) = true;
    Var(box, var::InputBoxCursorFlash) = true;
    Carets(2, 2);
    Calls expected = kFill;
    expected.insert(expected.end(),
                    {"draw_set_colour(1)", "draw_set_alpha(0.9)", "draw_primitive_begin(5)", "draw_vertex(99, 49)",
                     "draw_vertex(101, 51)", "draw_vertex(201, 49)", "draw_vertex(199, 51)", "draw_vertex(201, 81)",
                     "draw_vertex(199, 79)", "draw_vertex(99, 81)", "draw_vertex(101, 79)", "draw_vertex(99, 49)",
                     "draw_vertex(101, 51)", "draw_primitive_end()", "draw_set_font(1)", "draw_set_colour(3)",
                     "draw_set_alpha(0.8)", "draw_text(110, 54, \"abc\")", "draw_set_colour(4)", "draw_set_alpha(0.5)",
                     "draw_line_width(130, 54, 130, 64, 2)", "draw_set_alpha(1)"});
    EXPECT_EQ(Draw(), expected);

    Var(box, var::InputBoxCursorFlash) = false;
    EXPECT_EQ(AfterTheText(Draw()), Calls{"draw_set_alpha(1)"});
}

// A caret past the end of a shorter text is drawn after its last character.
TEST_F(InputBoxDrawing, TheCaretIsHeldBetweenTheMargins) {
    Var(box, var::InputBoxActive) = true;
    Var(box, var::InputBoxCursorFlash) = true;
    const struct {
        bool scrolled;
        double caret;
        const char* line;
    } cases[] = {
        {true, 0, "draw_line_width(110, 54, 110, 64, 2)"},   // 75: scrolled out to the left
        {true, 3, "draw_line_width(110, 54, 110, 64, 2)"},   // 105
        {true, 5, "draw_line_width(125, 54, 125, 64, 2)"},
        {true, 20, "draw_line_width(190, 54, 190, 64, 2)"},  // 275: out to the right
        {false, 9, "draw_line_width(140, 54, 140, 64, 2)"},  // "abc" ends at 140
    };
    for (const auto& c : cases) {
        if (c.scrolled) {
            ScrollTheLongText();
        } else {
            Run(kzl_Script_inputbox_set_text, Id(box), "abc");
            Var(box, var::InputBoxScroll) = 0;
            Var(box, var::InputBoxScrollMaximum) = 0;
        }
        Carets(c.caret, c.caret);
        const Calls after = AfterTheText(Draw());
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(after[2], c.line) << c.caret;
    }
}

// Only the characters that touch the inner area are drawn, the first from the boundary nearest to the left margin;
// with the text scrolled, one fewer at the right.
TEST_F(InputBoxDrawing, TheVisibleCharactersAreThoseBetweenTheMargins) {
    const struct {
        const char* text;
        double scroll, maximum;
        const char* drawn;
    } cases[] = {
        {kTwentyLetters, 35, 120, "draw_text(105, 54, \"defghijk\")"},
        {kTwentyLetters, 0, 120, "draw_text(110, 54, \"abcdefgh\")"},
        {kTwentyLetters, 120, 120, "draw_text(110, 54, \"mnopqrst\")"},
        {kTwentyLetters, 0, 0, "draw_text(110, 54, \"abcdefghi\")"},
        {"ab#c", 0, 0, "draw_text(110, 54, \"ab\r\nc\")"},
        {"", 0, 0, "draw_text(110, 54, \"\")"},
    };
    for (const auto& c : cases) {
        Var(box, var::InputBoxText) = c.text;
        Var(box, var::InputBoxScroll) = c.scroll;
        Var(box, var::InputBoxScrollMaximum) = c.maximum;
        const Calls calls = Draw();
        ASSERT_GE(calls.size(), 7u);
        EXPECT_EQ(calls[6], c.drawn) << c.text << " scrolled " << c.scroll;
    }
}

// The highlight and the redrawn selected text begin and end at the margins when the selection runs past them.
TEST_F(InputBoxDrawing, TheSelectionIsHighlightedOnlyBetweenTheMargins) {
    Var(box, var::InputBoxActive) = true;
    Var(box, var::InputBoxCursorFlash) = true;
    ScrollTheLongText();
    const struct {
        double caret, secondary;
        const char* highlight;
        const char* text;
    } cases[] = {
        {1, 15, "draw_rectangle(110, 54, 190, 64, 0)", "draw_text(110, 54, \"defghijk\")"},
        {15, 1, "draw_rectangle(110, 54, 190, 64, 0)", "draw_text(110, 54, \"defghijk\")"},
        {6, 8, "draw_rectangle(135, 54, 155, 64, 0)", "draw_text(135, 54, \"gh\")"},
        {0, 5, "draw_rectangle(110, 54, 125, 64, 0)", "draw_text(110, 54, \"de\")"},
        {9, 20, "draw_rectangle(165, 54, 190, 64, 0)", "draw_text(165, 54, \"jk\")"},
    };
    for (const auto& c : cases) {
        Carets(c.caret, c.secondary);
        EXPECT_EQ(AfterTheText(Draw()), (Calls{"draw_set_colour(5)", "draw_set_alpha(0.4)", c.highlight,
                                               "draw_set_colour(6)", "draw_set_alpha(0.3)", c.text,
                                               "draw_set_alpha(1)"}))
            << c.caret << "-" << c.secondary;
    }
}

TEST_F(InputBoxDrawing, TheFramedRectangleIsTheSameWhicheverCornersComeFirst) {
    const Calls frame = {"draw_primitive_begin(5)", "draw_vertex(8.5, 18.5)",  "draw_vertex(11.5, 21.5)",
                         "draw_vertex(111.5, 18.5)", "draw_vertex(108.5, 21.5)", "draw_vertex(111.5, 71.5)",
                         "draw_vertex(108.5, 68.5)", "draw_vertex(8.5, 71.5)",   "draw_vertex(11.5, 68.5)",
                         "draw_vertex(8.5, 18.5)",  "draw_vertex(11.5, 21.5)",  "draw_primitive_end()"};
    const double corners[][4] = {{10, 20, 110, 70}, {110, 70, 10, 20}, {10, 70, 110, 20}, {110, 20, 10, 70}};
    for (const auto& c : corners) {
        BuiltinRecorder drawing = DrawingRecorder();
        EXPECT_EQ(Run(kzl_Script_draw_rectangle_width, c[0], c[1], c[2], c[3], 3).Real(), 0);
        EXPECT_EQ(drawing.Calls(), frame) << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3];
    }
}

}  // namespace input_box_drawing_test
