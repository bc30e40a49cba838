#include "game/widgets/input_box_editing.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/config_file.h"
#include "game/shell/player_settings.h"
#include "game/utility/pointer_input.h"
#include "game/widgets/input_box.h"
#include "game/widgets/interface_helpers.h"
#include "game/widgets/text_positions.h"

using kzl::Value;

namespace {

constexpr int kInputBoxLayer = -100000;
// A history holding more texts than this is started again from the current text.
constexpr int kInputBoxHistoryLimit = 30;
constexpr int kStackKind = 3;  // ds_type_stack

// The virtual-key codes the box reacts to, as keyboard_lastkey reports them.
constexpr int kNoKey = -1;
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;
constexpr int kKeyA = 65;
constexpr int kKeyC = 67;
constexpr int kKeyV = 86;
constexpr int kKeyX = 88;
constexpr int kKeyY = 89;
constexpr int kKeyZ = 90;
// Keys above this (the punctuation keys on common layouts) type nothing.
constexpr int kLastTypingKey = 122;

// The modifier state: Shift minus Ctrl, or none.
constexpr int kShiftOnly = 1;
constexpr int kCtrlOnly = -1;
constexpr int kNoModifier = -2;

// Characters below the space and Delete are control characters; they never go into the text.
constexpr int kFirstPrintable = 32;
constexpr int kDeleteCharacter = 127;

Value Text(kzl::Scope& s) { return s.Self(var::InputBoxText); }
Value TextLength(kzl::Scope& s) { return fn::string_length(s, Text(s)); }
Value Caret(kzl::Scope& s) { return s.Self(var::InputBoxCursorPosition); }
Value Secondary(kzl::Scope& s) { return s.Self(var::InputBoxCursorSecondaryPosition); }

void PlaceCarets(kzl::Scope& s, const Value& caret, const Value& secondary) {
    s.Self(var::InputBoxCursorPosition) = caret;
    s.Self(var::InputBoxCursorSecondaryPosition) = secondary;
}

void ResetBlink(kzl::Scope& s) {
    s.Self(var::InputBoxCursorAlarm) = s.Self(var::InputBoxCursorFlashSpeed);
    s.Self(var::InputBoxCursorFlash) = true;
}

// The text becomes the newest undo record, and nothing is left to redo.
void PushText(kzl::Scope& s) {
    fn::ds_stack_push(s, s.Self(var::InputBoxHistory0), Text(s));
    fn::ds_stack_clear(s, s.Self(var::InputBoxHistory1));
}

void DeleteSelection(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_inputbox_delete_selection, s.Var(builtin_var::id));
}

Value SelectedText(kzl::Scope& s) {
    const Value lo = fn::min(s, Caret(s), Secondary(s));
    const Value hi = fn::max(s, Caret(s), Secondary(s));
    return fn::string_copy(s, Text(s), lo + 1, hi - lo);
}

// The run of like characters around a position: [start, end].
Value WordAround(kzl::Scope& s, const Value& position) {
    return kzl::CallScript(s, kzl_Script_string_find_word_endpoints, Text(s), position);
}

// The character boundary nearest to the pointer, the text drawn from the left margin at the box's scroll.
Value BoundaryAtPointer(kzl::Scope& s) {
    return kzl::CallScript(s, kzl_Script_string_find_position_x, Text(s),
                           Value(s.Var(builtin_var::x)) + Value(s.Self(var::InputBoxOffsetX)),
                           Value(s.Global(var::UnivX)) + Value(s.Self(var::InputBoxScroll)), 0);
}

// Focus and caret by a press, the drag, the double-click window and the caret's blink.
void FollowPointer(kzl::Scope& s) {
    const Value left = s.Var(builtin_var::x);
    const Value top = s.Var(builtin_var::y);
    const bool inside = static_cast<bool>(
        kzl::CallScript(s, kzl_Script_in_bounds, s.Global(var::UnivX), s.Global(var::UnivY), left, top,
                        left + Value(s.Self(var::InputBoxWidth)), top + Value(s.Self(var::InputBoxHeight))));
    const bool pressed = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsInputPressed));
    if (inside && pressed) {
        s.Self(var::InputBoxActive) = true;
        s.Self(var::InputBoxCursorDrag) = true;
        const Value boundary = BoundaryAtPointer(s);
        PlaceCarets(s, boundary, boundary);
        ResetBlink(s);
        if (Value(s.Self(var::InputBoxDoubleClickTimer)) == -1) {
            s.Self(var::InputBoxDoubleClickTimer) = s.Self(var::InputBoxDoubleClickDelay);
            s.Self(var::InputBoxDoubleClickX) = s.Global(var::UnivX);
        } else {
            const Value word = WordAround(s, Caret(s));
            PlaceCarets(s, kzl::Element(word, 0), kzl::Element(word, 1));
            s.Self(var::InputBoxCursorDrag) = false;
            s.Self(var::InputBoxDoubleClickTimer) = -1;
        }
    } else if (pressed) {
        s.Self(var::InputBoxActive) = false;
    }

    if (Value(s.Self(var::InputBoxCursorDrag)) && Value(s.Global(var::UnivPressing))) {
        s.Self(var::InputBoxCursorSecondaryPosition) = BoundaryAtPointer(s);
    } else {
        s.Self(var::InputBoxCursorDrag) = false;
    }

    // Any move across after a first press cancels the double click.
    if (Value(s.Self(var::InputBoxDoubleClickTimer)) > -1) {
        s.Self(var::InputBoxDoubleClickTimer) = Value(s.Self(var::InputBoxDoubleClickTimer)) - 1;
    }
    if (Value(s.Self(var::InputBoxDoubleClickX)) != Value(s.Global(var::UnivX))) {
        s.Self(var::InputBoxDoubleClickTimer) = -1;
    }

    s.Self(var::InputBoxCursorAlarm) = Value(s.Self(var::InputBoxCursorAlarm)) - 1;
    if (Value(s.Self(var::InputBoxCursorAlarm)) == 0) {
        s.Self(var::InputBoxCursorFlash) = !Value(s.Self(var::InputBoxCursorFlash));
        s.Self(var::InputBoxCursorAlarm) = s.Self(var::InputBoxCursorFlashSpeed);
    }
}

// Shift 1, Ctrl -1, both 0, neither -2.
int ModifierState(kzl::Scope& s) {
    const bool shift = static_cast<bool>(fn::keyboard_check(s, kKeyShift));
    const bool ctrl = static_cast<bool>(fn::keyboard_check(s, kKeyCtrl));
    if (!shift && !ctrl) return kNoModifier;
    return (shift ? 1 : 0) - (ctrl ? 1 : 0);
}

// Left (direction -1) or Right (1): collapses a selection to its nearer end, or moves the moving end by a word with
// Ctrl or by a character, the caret following unless Shift alone is held.
void MoveCaret(kzl::Scope& s, int direction, bool selection, int modifier) {
    if (selection && modifier == kNoModifier) {
        const Value end = direction < 0 ? fn::min(s, Caret(s), Secondary(s)) : fn::max(s, Caret(s), Secondary(s));
        PlaceCarets(s, end, end);
    } else {
        if (modifier == kCtrlOnly) {
            s.Self(var::InputBoxCursorSecondaryPosition) = kzl::Element(WordAround(s, Caret(s)), direction < 0 ? 0 : 1);
        } else {
            s.Self(var::InputBoxCursorSecondaryPosition) = fn::clamp(s, Secondary(s) + direction, 0, TextLength(s));
        }
        if (modifier != kShiftOnly) s.Self(var::InputBoxCursorPosition) = Secondary(s);
    }
    ResetBlink(s);
}

void Backspace(kzl::Scope& s, bool selection, int modifier) {
    if (selection) {
        DeleteSelection(s);
    } else if (modifier == kCtrlOnly) {
        const Value start = kzl::Element(WordAround(s, Secondary(s)), 0);
        s.Self(var::InputBoxText) = fn::string_delete(s, Text(s), start + 1, Secondary(s) - start);
        PlaceCarets(s, start, start);
    } else {
        s.Self(var::InputBoxText) = fn::string_delete(s, Text(s), Caret(s), 1);
        const Value before = Caret(s) - 1;
        PlaceCarets(s, before, before);
    }
    ResetBlink(s);
    PushText(s);
}

void Delete(kzl::Scope& s, bool selection, int modifier) {
    if (selection) {
        DeleteSelection(s);
    } else if (modifier == kCtrlOnly) {
        const Value end = kzl::Element(WordAround(s, Secondary(s)), 1);
        s.Self(var::InputBoxText) = fn::string_delete(s, Text(s), Secondary(s) + 1, end - Secondary(s));
        s.Self(var::InputBoxCursorPosition) = Secondary(s);
    } else {
        s.Self(var::InputBoxText) = fn::string_delete(s, Text(s), Caret(s) + 1, 1);
    }
    PushText(s);
    ResetBlink(s);
}

// The typed text goes in at the caret, over the selection.
void Insert(kzl::Scope& s, bool selection, const Value& typed, const Value& advance) {
    if (selection) DeleteSelection(s);
    s.Self(var::InputBoxText) = fn::string_insert(s, typed, Text(s), Caret(s) + 1);
    const Value after = Caret(s) + advance;
    PlaceCarets(s, after, after);
    PushText(s);
    ResetBlink(s);
}

// The Ctrl shortcuts, then the typed character when no shortcut acted. A control character (one a shortcut that
// could not act reports, Tab or Escape) types nothing: it must never reach a player's name.
void LetterKey(kzl::Scope& s, const Value& key, bool selection, int modifier) {
    const bool ctrl = modifier == kCtrlOnly;
    const Value undo = s.Self(var::InputBoxHistory0);
    const Value redo = s.Self(var::InputBoxHistory1);
    bool acted = false;
    if (key == kKeyA && ctrl) {
        PlaceCarets(s, 0, TextLength(s));
        selection = true;
        PushText(s);
        acted = true;
    }
    if (key == kKeyC && ctrl && selection) {
        fn::clipboard_set_text(s, SelectedText(s));
        ResetBlink(s);
        acted = true;
    }
    if (key == kKeyV && ctrl && static_cast<bool>(fn::clipboard_has_text(s))) {
        const Value pasted = fn::clipboard_get_text(s);
        Insert(s, selection, pasted, fn::string_length(s, pasted));
        acted = true;
    }
    if (key == kKeyX && ctrl && selection) {
        fn::clipboard_set_text(s, SelectedText(s));
        DeleteSelection(s);
        PushText(s);
        ResetBlink(s);
        acted = true;
    }
    if (key == kKeyZ && ctrl && fn::ds_stack_size(s, undo) > 1) {
        fn::ds_stack_push(s, redo, fn::ds_stack_top(s, undo));
        fn::ds_stack_pop(s, undo);
        s.Self(var::InputBoxText) = fn::ds_stack_top(s, undo);
        ResetBlink(s);
        acted = true;
    }
    if (key == kKeyY && ctrl && fn::ds_stack_size(s, redo) > 0) {
        const Value restored = fn::ds_stack_pop(s, redo);
        fn::ds_stack_push(s, undo, restored);
        s.Self(var::InputBoxText) = restored;
        acted = true;
    }
    const Value typed = s.Var(builtin_var::keyboard_lastchar);
    if (acted || typed == "") return;
    const Value code = fn::ord(s, typed);
    if (code < kFirstPrintable || code == kDeleteCharacter) return;
    Insert(s, selection, typed, 1);
}

void HandleKey(kzl::Scope& s, const Value& key) {
    const bool selection = Caret(s) != Secondary(s);
    const int modifier = ModifierState(s);
    if (key == kKeyHome) {
        PlaceCarets(s, 0, 0);
        ResetBlink(s);
    } else if (key == kKeyEnd) {
        const Value length = TextLength(s);
        PlaceCarets(s, length, length);
        ResetBlink(s);
    } else if (key == kKeyLeft) {
        MoveCaret(s, -1, selection, modifier);
    } else if (key == kKeyRight) {
        MoveCaret(s, 1, selection, modifier);
    } else if (key == kKeyBackspace) {
        Backspace(s, selection, modifier);
    } else if (key == kKeyDelete) {
        Delete(s, selection, modifier);
    } else if (key <= kLastTypingKey) {
        LetterKey(s, key, selection, modifier);
    }
}

// Keeps the moving end of the selection between the margins, touching the edge it crossed; a text that fits does
// not scroll. Measured in the current drawing font.
void ScrollToSecondary(kzl::Scope& s) {
    const Value full = fn::string_width(s, fn::string_hash_to_newline(s, Text(s)));
    const Value margin = s.Self(var::InputBoxOffsetX);
    const Value inner = Value(s.Self(var::InputBoxWidth)) - margin * 2;
    if (full > inner) {
        s.Self(var::InputBoxScrollMaximum) = full - inner;
    } else {
        s.Self(var::InputBoxScrollMaximum) = 0;
        s.Self(var::InputBoxScroll) = 0;
    }
    if (Value(s.Self(var::InputBoxScrollMaximum)) == 0) return;
    const Value before = fn::string_hash_to_newline(s, fn::string_copy(s, Text(s), 0, Secondary(s)));
    const Value left = Value(s.Var(builtin_var::x)) + margin;
    const Value right = Value(s.Var(builtin_var::x)) + Value(s.Self(var::InputBoxWidth)) - margin;
    const Value end = left + fn::string_width(s, before) - Value(s.Self(var::InputBoxScroll));
    if (end < left) s.Self(var::InputBoxScroll) = Value(s.Self(var::InputBoxScroll)) - (left - end);
    if (end > right) s.Self(var::InputBoxScroll) = Value(s.Self(var::InputBoxScroll)) + (end - right);
    s.Self(var::InputBoxScroll) = fn::clamp(s, s.Self(var::InputBoxScroll), 0, s.Self(var::InputBoxScrollMaximum));
}

// One line: no line breaks, no '#' (which draws as one) and no character 15.
void KeepOneLine(kzl::Scope& s) {
    const Value removed[] = {"\r\n", "#", "\r\n", fn::chr(s, 13), fn::chr(s, 15), fn::chr(s, 10)};
    for (const Value& part : removed) s.Self(var::InputBoxText) = fn::string_replace_all(s, Text(s), part, "");
}

// The game's one input box takes a player's name: it holds no more than the configuration stores of one, so that
// what the player sees is what is kept (and the box's drawing, which measures the text, stays cheap).
void KeepStorableLength(kzl::Scope& s) {
    if (TextLength(s) > kStoredNameLength) {
        s.Self(var::InputBoxText) = fn::string_copy(s, Text(s), 1, kStoredNameLength);
    }
}

void BoundHistories(kzl::Scope& s) {
    const Value undo = s.Self(var::InputBoxHistory0);
    const Value redo = s.Self(var::InputBoxHistory1);
    if (fn::ds_stack_size(s, undo) > kInputBoxHistoryLimit || fn::ds_stack_size(s, redo) > kInputBoxHistoryLimit) {
        fn::ds_stack_clear(s, undo);
        fn::ds_stack_clear(s, redo);
        fn::ds_stack_push(s, undo, Text(s));
    }
}

// Game End and Clean Up both reach a box that is still there when the game ends: each stack is destroyed once, and
// its slot no longer names it, since a new structure may take its index.
void DestroyHistories(kzl::Scope& s) {
    for (const var::Slot history : {var::InputBoxHistory0, var::InputBoxHistory1}) {
        const Value stack = s.Self(history);
        if (stack >= 0 && fn::ds_exists(s, stack, kStackKind)) fn::ds_stack_destroy(s, stack);
        s.Self(history) = kNoone;
    }
}

}  // namespace

void kzl_Object_ObjInputBoxNoSurface_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjInputBoxNoSurface_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kInputBoxLayer);
    s.Self(var::InputBoxFillColour) = kWhite;
    s.Self(var::InputBoxFillAlpha) = 0.6;
    s.Self(var::InputBoxStrokeColour) = kWhite;
    s.Self(var::InputBoxStrokeAlpha) = 1;
    s.Self(var::InputBoxStrokeWidth) = 2;
    s.Self(var::InputBoxFont) = 0;
    s.Self(var::InputBoxFontColour) = kBlack;
    s.Self(var::InputBoxFontAlpha) = 1;
    s.Self(var::InputBoxOffsetX) = 5;
    s.Self(var::InputBoxOffsetY) = 5;
    s.Self(var::InputBoxCursorColour) = kBlack;
    s.Self(var::InputBoxCursorAlpha) = 1;
    s.Self(var::InputBoxCursorWidth) = 2;
    s.Self(var::InputBoxCursorFlashSpeed) = 24;
    s.Self(var::InputBoxCursorAlarm) = s.Self(var::InputBoxCursorFlashSpeed);
    s.Self(var::InputBoxCursorFlash) = false;
    s.Self(var::InputBoxCursorSelectColour) = kBlack;
    s.Self(var::InputBoxCursorSelectAlpha) = 1;
    s.Self(var::InputBoxCursorSelectTextColour) = kWhite;
    s.Self(var::InputBoxCursorSelectTextAlpha) = 1;
    s.Self(var::InputBoxWidth) =
        fn::sprite_get_width(s, s.Var(builtin_var::sprite_index)) * s.Var(builtin_var::image_xscale);
    s.Self(var::InputBoxHeight) =
        fn::sprite_get_height(s, s.Var(builtin_var::sprite_index)) * s.Var(builtin_var::image_yscale);
    s.Self(var::InputBoxActive) = false;
    s.Self(var::InputBoxText) = "";
    s.Self(var::InputBoxCursorPosition) = TextLength(s);
    s.Self(var::InputBoxCursorSecondaryPosition) = Caret(s);
    s.Self(var::InputBoxCursorDrag) = false;
    s.Self(var::InputBoxDoubleClickTimer) = -1;
    s.Self(var::InputBoxDoubleClickDelay) = 20;
    s.Self(var::InputBoxDoubleClickX) = s.Global(var::UnivX);
    s.Self(var::InputBoxScroll) = 0;
    s.Self(var::InputBoxScrollMaximum) = 0;
    s.Self(var::InputBoxHistory0) = fn::ds_stack_create(s);
    s.Self(var::InputBoxHistory1) = fn::ds_stack_create(s);
    fn::ds_stack_push(s, s.Self(var::InputBoxHistory0), Text(s));
}

void kzl_Object_ObjInputBoxNoSurface_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_Step_0");
    FollowPointer(s);
    if (!Value(s.Self(var::InputBoxActive))) return;
    // After Enter nothing is handled until another key is pressed.
    const Value key = s.Var(builtin_var::keyboard_lastkey);
    if (key == kNoKey || key == kKeyEnter) return;
    HandleKey(s, key);
    s.SetVar(builtin_var::keyboard_lastkey, kNoKey);
    s.SetVar(builtin_var::keyboard_lastchar, "");
    ScrollToSecondary(s);
    KeepOneLine(s);
    KeepStorableLength(s);
    PlaceCarets(s, fn::clamp(s, Caret(s), 0, TextLength(s)), fn::clamp(s, Secondary(s), 0, TextLength(s)));
    BoundHistories(s);
    fn::draw_set_font(s, s.Self(var::InputBoxFont));
}

void kzl_Object_ObjInputBoxNoSurface_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_Other_3");
    DestroyHistories(s);
}

void kzl_Object_ObjInputBoxNoSurface_CleanUp_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_CleanUp_0");
    DestroyHistories(s);
}
