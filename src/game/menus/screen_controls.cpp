/*
 * Builds the menu screens' shared widgets in two moves, a creation script run in the parent's
 * scope and then a WithEach pass over the value it returned, and tests the shared way out without
 * keeping any state.
 */
#include "game/menus/screen_controls.h"

#include "game/game_builtins.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kScreenLabelFont = 1;
constexpr int kScreenCloseFrame = 0;
constexpr int kScreenLeaveKey = 27;  // Escape
// keyboard_check_pressed answers a number; above a half counts as pressed.
constexpr double kScreenKeyPressed = 0.5;

}  // namespace

void AddScreenLabel(kzl::Scope& parent, const char* name, const Value& x, const Value& y, const Value& text,
                    const Value& colour) {
    const Value label = kzl::CallScript(parent, kzl_Script_lightui_create_label, x, y, text, kScreenLabelFont);
    // The colour script takes no label argument and works on the scope it is called in, so it must
    // run as the label, not as the parent.
    WithEach(parent, label, name,
             [&](kzl::Scope& l) { kzl::CallScript(l, kzl_Script_lightui_set_font_color, colour); });
}

void AddScreenCloseButton(kzl::Scope& window, const char* name, const Value& x, const Value& y, const char* id,
                          int callback, var::Slot tooltip) {
    const Value close = kzl::CallScript(window, kzl_Script_lightui_create_icon_button, x, y,
                                        sprites::spr_255_icon_button_sheet, kScreenCloseFrame, id, callback);
    WithEach(window, close, name, [&](kzl::Scope& c) { c.Self(var::_tooltipText) = c.Global(tooltip); });
}

bool ScreenLeavePressed(kzl::Scope& s) {
    // Escape counts only in the step it goes down, but the global counts for as long as it holds
    // true, so this can answer true in several steps running.
    return fn::keyboard_check_pressed(s, kScreenLeaveKey) > kScreenKeyPressed ||
           static_cast<bool>(Value(s.Global(var::UnivConfirm)));
}
