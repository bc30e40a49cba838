/*
 * Paints an input box from the InputBox… variables, which it reads and never writes. The draw
 * event works out the text origin, the margins and the range of visible characters once, then
 * hands them to the selection and caret helpers so that the pieces line up. Later pieces paint
 * over earlier ones, so the order of the calls matters. The helpers measure in the current font
 * and therefore rely on the event having set it first.
 */
#include "game/widgets/input_box_drawing.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/widgets/text_positions.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kTriangleStrip = 5;  // pr_trianglestrip
constexpr int kNearest = 0;        // string_find_position_x's mode

// The height of a line of text in the current font: a capital and a descender.
Value LineHeight(kzl::Scope& s) { return fn::string_height(s, fn::string_hash_to_newline(s, "Wp")); }

// Highlights the selection between its ends and the margins, and redraws its visible characters over it.
void DrawSelection(kzl::Scope& s, const Value& text, const Value& tx, const Value& ty, const Value& right,
                   const Value& first, const Value& last) {
    const Value scroll = s.Self(var::InputBoxScroll);
    // Either caret may be the left one. Both count the characters before them, so the selection is
    // characters lo + 1 to hi.
    const Value lo = fn::min(s, s.Self(var::InputBoxCursorPosition), s.Self(var::InputBoxCursorSecondaryPosition));
    const Value hi = fn::max(s, s.Self(var::InputBoxCursorPosition), s.Self(var::InputBoxCursorSecondaryPosition));
    fn::draw_set_colour(s, s.Self(var::InputBoxCursorSelectColour));
    fn::draw_set_alpha(s, s.Self(var::InputBoxCursorSelectAlpha));
    const Value sl = fn::max(s, tx + WidthOfFirst(s, text, lo) - scroll, tx);
    const Value sr = fn::min(s, tx + WidthOfFirst(s, text, hi) - scroll, right);
    fn::draw_rectangle(s, sl, ty, sr, ty + LineHeight(s), false);
    fn::draw_set_colour(s, s.Self(var::InputBoxCursorSelectTextColour));
    fn::draw_set_alpha(s, s.Self(var::InputBoxCursorSelectTextAlpha));
    // String positions start at 1; s0 is the first character to redraw and s1 is one past the
    // last, both limited to the visible range.
    const Value s0 = fn::max(s, lo + 1, first + 1);
    const Value s1 = fn::min(s, hi + 1, last + 1);
    Value count = s1 - s0;
    // A highlight reaching the right margin also takes the character at s1. In a scrolled text
    // with first 3, last 10 and carets 1 and 15, s0 is 4 and s1 is 11, so 7 becomes 8 characters.
    if (sr >= right) count += 1;
    fn::draw_text(s, sl, ty, fn::string_hash_to_newline(s, fn::string_copy(s, text, s0, count)));
}

// The caret, held between the margins when it is scrolled out of view.
void DrawCaret(kzl::Scope& s, const Value& text, const Value& tx, const Value& ty, const Value& right) {
    fn::draw_set_colour(s, s.Self(var::InputBoxCursorColour));
    fn::draw_set_alpha(s, s.Self(var::InputBoxCursorAlpha));
    const Value cx = fn::clamp(
        s, tx + WidthOfFirst(s, text, s.Self(var::InputBoxCursorPosition)) - s.Self(var::InputBoxScroll), tx, right);
    fn::draw_line_width(s, cx, ty, cx, ty + LineHeight(s), s.Self(var::InputBoxCursorWidth));
}

}  // namespace

void kzl_Object_ObjInputBoxNoSurface_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_Draw_0");
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value boxRight = x + s.Self(var::InputBoxWidth);
    const Value boxBottom = y + s.Self(var::InputBoxHeight);
    fn::draw_set_colour(s, s.Self(var::InputBoxFillColour));
    fn::draw_set_alpha(s, s.Self(var::InputBoxFillAlpha));
    fn::draw_rectangle(s, x, y, boxRight, boxBottom, false);
    const bool focused = static_cast<bool>(Value(s.Self(var::InputBoxActive)));
    if (focused) {
        fn::draw_set_colour(s, s.Self(var::InputBoxStrokeColour));
        fn::draw_set_alpha(s, s.Self(var::InputBoxStrokeAlpha));
        kzl::CallScript(s, kzl_Script_draw_rectangle_width, x, y, boxRight, boxBottom,
                        s.Self(var::InputBoxStrokeWidth));
    }
    // Must precede all measuring below, since widths and line height depend on the current font.
    fn::draw_set_font(s, s.Self(var::InputBoxFont));

    const Value text = s.Self(var::InputBoxText);
    const Value tx = x + s.Self(var::InputBoxOffsetX);
    const Value ty = y + s.Self(var::InputBoxOffsetY);
    const Value right = boxRight - s.Self(var::InputBoxOffsetX);
    // Where the whole text would begin: with tx 110 and a scroll of 35, at 75.
    const Value start = tx - s.Self(var::InputBoxScroll);
    const Value first = kzl::CallScript(s, kzl_Script_string_find_position_x, text, start, tx, kNearest);
    Value last = kzl::CallScript(s, kzl_Script_string_find_position_x, text, start, right, kNearest);
    // The copy below takes one character beyond last, so an overflowing text gives one back here.
    // A text that fits needs no correction, as string_copy stops at its end.
    if (Value(s.Self(var::InputBoxScrollMaximum)) != 0) last -= 1;
    const Value visible = fn::string_copy(s, text, first + 1, last - first + 1);
    const Value offset = WidthOfFirst(s, text, first);
    fn::draw_set_colour(s, s.Self(var::InputBoxFontColour));
    fn::draw_set_alpha(s, s.Self(var::InputBoxFontAlpha));
    // The first visible character is drawn whole, so it may start a little left of the margin.
    fn::draw_text(s, start + offset, ty, fn::string_hash_to_newline(s, visible));

    if (focused) {
        if (Value(s.Self(var::InputBoxCursorPosition)) != Value(s.Self(var::InputBoxCursorSecondaryPosition))) {
            DrawSelection(s, text, tx, ty, right, first, last);
        } else if (Value(s.Self(var::InputBoxCursorFlash))) {
            DrawCaret(s, text, tx, ty, right);
        }
    }
    // The alpha is shared drawing state; left as it is, it would fade whatever is drawn next.
    fn::draw_set_alpha(s, 1);
}

TaggedValue& kzl_Script_draw_rectangle_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_draw_rectangle_width");
    const Value x1 = Argument(argc, args, 0);
    const Value y1 = Argument(argc, args, 1);
    const Value x2 = Argument(argc, args, 2);
    const Value y2 = Argument(argc, args, 3);
    // Sorting the corners makes minus h point outwards at the left and top, and plus h at the
    // right and bottom.
    const Value l = fn::min(s, x1, x2);
    const Value t = fn::min(s, y1, y2);
    const Value r = fn::max(s, x1, x2);
    const Value b = fn::max(s, y1, y2);
    const Value h = Argument(argc, args, 4) / 2;
    // Outer and inner corners alternate clockwise from the top left, so each side becomes two
    // triangles. With a corner at (10, 20) and width 3, the outer vertex is (8.5, 18.5) and the
    // inner (11.5, 21.5).
    fn::draw_primitive_begin(s, kTriangleStrip);
    fn::draw_vertex(s, l - h, t - h);
    fn::draw_vertex(s, l + h, t + h);
    fn::draw_vertex(s, r + h, t - h);
    fn::draw_vertex(s, r - h, t + h);
    fn::draw_vertex(s, r + h, b + h);
    fn::draw_vertex(s, r - h, b - h);
    fn::draw_vertex(s, l - h, b + h);
    fn::draw_vertex(s, l + h, b - h);
    // Repeating the first pair closes the left side.
    fn::draw_vertex(s, l - h, t - h);
    fn::draw_vertex(s, l + h, t + h);
    fn::draw_primitive_end(s);
    return Return(result, 0);
}
