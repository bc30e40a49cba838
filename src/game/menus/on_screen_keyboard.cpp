#include "game/menus/on_screen_keyboard.h"

#include <cstdint>

#include "core/value_array.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/widgets/easing_curves.h"
#include "game/widgets/interface_helpers.h"
#include "game/widgets/keyboard_keys.h"
#include "game_asset_indices.h"

using kzl::Value;

const char* const kOnScreenKeyboardTable[kOnScreenKeyboardPages][kOnScreenKeyboardKeys] = {
    {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f", "g",
     "h", "j", "k", "l", "z", "x", "c", "v", "b", "n", "m", "",  "SHIFT", "?123"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "@", "\\#", "$", "%", "&",
     "*", "-", "+", "(", ")", "!", "\"", "'", ":", ";", "/", "?", "=\\<", "ABC"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "{", "}", "Ç", "£", "º",
     "^", "_", "=", "[", "]", "¬", "®", "©", "¶", "\\", "<", ">", "?+%", "ABC"},
};

namespace {

constexpr int kKeyboardLetterPage = 0;
constexpr int kKeyboardFirstSymbolPage = 1;
constexpr int kKeyboardSecondSymbolPage = 2;
constexpr int kKeyboardLastLetterKey = 25;
constexpr int kKeyboardLastKey = 26;
// The last key of row 2 on the letter page and on the symbol pages.
constexpr int kKeyboardLetterRowTwoEnd = 18;
constexpr int kKeyboardSymbolRowTwoEnd = 19;
constexpr int kKeyboardShiftKey = 27;
constexpr int kKeyboardPageKey = 28;
constexpr int kKeyboardDigitKeys = 10;
constexpr int kKeyboardOneUpper = 1;
constexpr int kKeyboardUpperLocked = 2;
// Touched in more Draws than this in a row, the shift-position key locks upper case.
constexpr int kKeyboardLockDraws = 60;
constexpr int kKeyboardScaleRefreshSteps = 120;

constexpr double kKeyboardHeightShare = 0.4;
constexpr double kKeyboardSlideStep = 0.04;
// The ease-out curve of the slide (quartic); multiplied by the slide's direction.
constexpr int kKeyboardSlideCurve = -3;
constexpr int kKeyboardFont = 0;
constexpr int kKeyboardAlignCentre = 1;
constexpr int kKeyboardAlignRight = 2;
constexpr int kKeyboardAlignTop = 0;
constexpr int kKeyboardAlignMiddle = 1;
// A key is drawn inside its cell, this far from the cell's left and top, this much narrower and lower.
constexpr int kKeyInsetX = 5;
constexpr int kKeyInsetY = 7;
constexpr int kKeyNarrower = 10;
constexpr int kKeyLower = 16;
constexpr double kKeyboardDigitHintAlpha = 0.8;
constexpr int kKeyboardDigitHintInsetX = 10;
constexpr int kKeyboardDigitHintInsetY = 8;
constexpr int kKeyboardCaseIndicator = sprites::spr_274_on_screen_keyboard_case_indi;
constexpr double kKeyboardCaseIndicatorX = 0.75;
constexpr int kKeyboardCaseIndicatorAbove = 19;

// The packed array index of keymap[page, key].
int32_t KeyCell(int32_t page, int key) { return page * ARRAY_INDEX_STRIDE + key; }

Value KeyText(kzl::Scope& s, const Value& page, int key) {
    return kzl::Element(s.Self(var::keymap), KeyCell(static_cast<int32_t>(page.Real()), key));
}

Value KeyboardHeight(kzl::Scope& s) {
    return fn::max(s, s.Global(var::display_w), s.Global(var::display_h)) * kKeyboardHeightShare;
}

// The panel's bottom edge for the eased progress: out of view below at 0, against the view's bottom at 1.
Value SlidOffset(kzl::Scope& s) {
    return Value(s.Global(var::display_h)) + Value(s.Self(var::height)) * (Value(1) - s.Self(var::ease_fase));
}

// The geometry of one Draw: the cell size and the keyboard's top.
struct KeyboardCells {
    Value keyW;
    Value keyH;
    Value top;
};

// The colours of a row of keys whose cells start at y: from key_grad_a at the keyboard's top to key_grad_b at its
// bottom.
struct RowColours {
    Value start;
    Value end;
};

RowColours ColoursAt(kzl::Scope& s, const KeyboardCells& cells, const Value& y) {
    const Value height = s.Self(var::height);
    const Value top = (y - cells.top) / height;
    const Value bottom = (y - cells.top + cells.keyH) / height;
    return {fn::merge_color(s, s.Self(var::key_grad_a), s.Self(var::key_grad_b), top),
            fn::merge_color(s, s.Self(var::key_grad_a), s.Self(var::key_grad_b), bottom)};
}

// A key in a cell of the given width (in cells) at (x, y); answers its state.
Value Key(kzl::Scope& s, const KeyboardCells& cells, const Value& x, const Value& y, double width, const Value& text,
          const Value& colour1, const Value& colour2, int kind) {
    return kzl::CallScript(s, kzl_Script_key_button, x + kKeyInsetX, y + kKeyInsetY,
                           cells.keyW * width - kKeyNarrower, cells.keyH - kKeyLower, text, colour1, colour2, kind);
}

// On the letter page, the digit of the symbol page in a top-row key's top right corner.
void DrawDigitHint(kzl::Scope& s, const KeyboardCells& cells, const Value& x, const Value& y, int key) {
    fn::draw_set_halign(s, kKeyboardAlignRight);
    fn::draw_set_valign(s, kKeyboardAlignTop);
    fn::draw_text_color(s, x + cells.keyW - kKeyboardDigitHintInsetX, y + kKeyboardDigitHintInsetY,
                        fn::string_hash_to_newline(s, KeyText(s, kKeyboardFirstSymbolPage, key)), 0, 0, 0, 0,
                        Value(kKeyboardDigitHintAlpha) * s.Self(var::ease_fase));
    fn::draw_set_halign(s, kKeyboardAlignCentre);
    fn::draw_set_valign(s, kKeyboardAlignMiddle);
    fn::draw_set_alpha(s, s.Self(var::ease_fase));
}

// One of the table's keys: in upper case while any upper case is on, where the one-key upper case ends on release.
void DrawTableKey(kzl::Scope& s, const KeyboardCells& cells, const Value& x, const Value& y, const RowColours& row,
                  const Value& text) {
    if (Value(s.Self(var::mayus)) != 0) {
        s.Self(var::k) = Key(s, cells, x, y, 1, fn::string_upper(s, text), row.start, row.end, kKeyButtonCharacter);
        if (Value(s.Self(var::mayus)) == kKeyboardOneUpper && Value(s.Self(var::k)) == kKeyButtonReleased) {
            s.Self(var::mayus) = 0;
        }
    } else {
        Key(s, cells, x, y, 1, text, row.start, row.end, kKeyButtonCharacter);
    }
}

// The side keys of row 3: the shift-position key with the case indicator over it while it is not touched (letter
// page only), and Backspace.
void DrawThirdRowSides(kzl::Scope& s, const KeyboardCells& cells, const Value& page, const Value& y) {
    const Value sides = s.Self(var::gradient_a);
    const Value displayW = s.Global(var::display_w);
    s.Self(var::key_mayus) =
        Key(s, cells, 0, y, 1.5, KeyText(s, page, kKeyboardShiftKey), sides, sides, kKeyButtonCommand);
    s.Self(var::key_back) = Key(s, cells, displayW - cells.keyW * 1.5, y, 1.5, "BACKSPACE", sides, sides,
                                kKeyButtonCommand);
    if (page == kKeyboardLetterPage && Value(s.Self(var::key_mayus)) == kKeyButtonIdle) {
        fn::draw_sprite(s, kKeyboardCaseIndicator, s.Self(var::mayus), cells.keyW * kKeyboardCaseIndicatorX,
                        y + cells.keyH - kKeyboardCaseIndicatorAbove);
    }
}

// Row 4: the page key, ",", the space bar, "." and "Go".
void DrawFourthRow(kzl::Scope& s, const KeyboardCells& cells, const Value& page, const Value& y,
                   const RowColours& row) {
    const Value sides = s.Self(var::gradient_a);
    const Value displayW = s.Global(var::display_w);
    s.Self(var::key_change) =
        Key(s, cells, 0, y, 1.5, KeyText(s, page, kKeyboardPageKey), sides, sides, kKeyButtonCommand);
    Key(s, cells, cells.keyW * 1.5, y, 1, ",", sides, sides, kKeyButtonCharacter);
    Key(s, cells, cells.keyW * 2.5, y, 5, " ", row.start, row.end, kKeyButtonCharacter);
    Key(s, cells, displayW - cells.keyW * 2.5, y, 1, ".", sides, sides, kKeyButtonCharacter);
    s.Self(var::_KeyEnterPressed) = Key(s, cells, displayW - cells.keyW * 1.5, y, 1.5, "Go", s.Self(var::highlight_a),
                                        s.Self(var::highlight_b), kKeyButtonCommand);
}

// After the keys: the shift-position key's tap (pages switch between the symbol pages, case flips on the letters),
// the lock after a long touch, the touch count, and the page key.
void ApplyShiftAndPage(kzl::Scope& s) {
    const Value page = s.Self(var::shown_keys);
    if (Value(s.Self(var::key_mayus)) == kKeyButtonReleased) {
        if (page == kKeyboardFirstSymbolPage) {
            s.Self(var::shown_keys) = kKeyboardSecondSymbolPage;
        } else if (page == kKeyboardSecondSymbolPage) {
            s.Self(var::shown_keys) = kKeyboardFirstSymbolPage;
        } else {
            s.Self(var::mayus) = Value(s.Self(var::mayus)) != 0 ? 0 : kKeyboardOneUpper;
        }
    }
    if (Value(s.Self(var::mayus_hold)) > kKeyboardLockDraws) s.Self(var::mayus) = kKeyboardUpperLocked;
    if (Value(s.Self(var::key_mayus)) != kKeyButtonIdle) {
        s.Self(var::mayus_hold) = Value(s.Self(var::mayus_hold)) + Value(1);
    } else {
        s.Self(var::mayus_hold) = 0;
    }
    if (Value(s.Self(var::key_change)) == kKeyButtonReleased) {
        s.Self(var::shown_keys) = Value(s.Self(var::shown_keys)) + Value(1);
        if (Value(s.Self(var::shown_keys)) > kKeyboardFirstSymbolPage) s.Self(var::shown_keys) = kKeyboardLetterPage;
    }
}

}  // namespace

void OnScreenKeyboard_Start(kzl::Scope& s) {
    s.Self(var::global_dpi) = kzl::CallScript(s, kzl_Script_dpi);
    s.Self(var::highlight_a) = fn::make_colour_rgb(s, 0, 180, 255);
    s.Self(var::highlight_b) = fn::make_colour_rgb(s, 0, 150, 200);
    s.Self(var::height) = KeyboardHeight(s);
    s.Self(var::y_offset) = Value(s.Global(var::display_h)) + s.Self(var::height);
    s.Self(var::fase) = 0;
    s.Self(var::ease_fase) = 0;
    s.Self(var::to) = 1;
    s.Self(var::shown_keys) = kKeyboardLetterPage;
    s.Self(var::mayus) = 0;
    s.Self(var::mayus_hold) = 0;
    s.Self(var::fline) = 0;
    for (int page = 0; page < kOnScreenKeyboardPages; ++page) {
        for (int key = 0; key < kOnScreenKeyboardKeys; ++key) {
            if (page == kKeyboardLetterPage && key == kKeyboardLastKey) continue;
            s.Self(var::keymap).SetElement(KeyCell(page, key), kOnScreenKeyboardTable[page][key]);
        }
    }
}

void OnScreenKeyboard_Slide(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_adjust_view);
    s.Self(var::y_offset) = s.Global(var::display_h);
    s.Self(var::height) = KeyboardHeight(s);
    const Value to = s.Self(var::to);
    if (to != 0) {
        s.Self(var::fase) = Value(s.Self(var::fase)) + to * kKeyboardSlideStep;
        s.Self(var::ease_fase) = kzl::CallScript(s, kzl_Script_get_ease, s.Self(var::fase), to * kKeyboardSlideCurve);
        s.Self(var::y_offset) = SlidOffset(s);
    }
    if (Value(s.Self(var::fase)) > 1 && to == 1) {
        s.Self(var::to) = 0;
        s.Self(var::fase) = 1;
        s.Self(var::ease_fase) = 1;
        s.Self(var::y_offset) = SlidOffset(s);
    }
}

void OnScreenKeyboard_RefreshScale(kzl::Scope& s) {
    s.Self(var::global_dpi) = kzl::CallScript(s, kzl_Script_dpi);
    s.SetVar(builtin_var::alarm, kKeyboardScaleRefreshSteps, 0);
}

void OnScreenKeyboard_Draw(kzl::Scope& s) {
    fn::draw_set_font(s, kKeyboardFont);
    fn::draw_set_alpha(s, s.Self(var::ease_fase));
    fn::draw_set_halign(s, kKeyboardAlignCentre);
    fn::draw_set_valign(s, kKeyboardAlignMiddle);
    s.Self(var::key_grad_a) = fn::make_colour_rgb(s, 100, 100, 100);
    s.Self(var::key_grad_b) = fn::make_colour_rgb(s, 70, 70, 70);
    s.Self(var::gradient_a) = fn::make_colour_rgb(s, 40, 40, 40);
    s.Self(var::gradient_b) = 0;
    const Value height = s.Self(var::height);
    const Value bottom = s.Self(var::y_offset);
    const Value displayW = s.Global(var::display_w);
    fn::draw_rectangle_color(s, -2, bottom - height, displayW + Value(2), bottom + Value(2), s.Self(var::gradient_a),
                             s.Self(var::gradient_a), s.Self(var::gradient_b), s.Self(var::gradient_b), false);
    const KeyboardCells cells{displayW / 10, height / 4, bottom - height};
    const Value page = s.Self(var::shown_keys);
    const bool letters = page == kKeyboardLetterPage;
    const int lastKey = letters ? kKeyboardLastLetterKey : kKeyboardLastKey;
    Value x = 0;
    Value y = cells.top;
    for (int key = 0; key <= kKeyboardLastKey; ++key) {
        const RowColours row = ColoursAt(s, cells, y);
        if (key <= lastKey) {
            DrawTableKey(s, cells, x, y, row, KeyText(s, page, key));
            if (letters && key < kKeyboardDigitKeys) DrawDigitHint(s, cells, x, y, key);
        }
        if (Value(s.Self(var::fline)) == 1) DrawThirdRowSides(s, cells, page, y);
        s.Self(var::fline) = 0;
        if (key == kKeyboardDigitKeys - 1) {
            y = y + cells.keyH;
            x = letters ? cells.keyW / 2 : Value(0);
        } else if (key == (letters ? kKeyboardLetterRowTwoEnd : kKeyboardSymbolRowTwoEnd)) {
            y = y + cells.keyH;
            x = cells.keyW * 1.5;
            s.Self(var::fline) = 1;
        } else {
            x = x + cells.keyW;
        }
        if (key == kKeyboardLastKey) {
            y = y + cells.keyH;
            DrawFourthRow(s, cells, page, y, ColoursAt(s, cells, y));
        }
    }
    ApplyShiftAndPage(s);
}
