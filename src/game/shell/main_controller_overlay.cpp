/*
 * Runs the controller's Draw End work: the event calls the script, which reads the switches from
 * the globals on each draw and passes to one helper per aid. Both helpers hold positions as
 * offsets within the view and send them through the view scripts, so the overlay keeps its place
 * in the picture when the view moves. The globals are only read here. The draw colour set for the
 * pointer line stays set afterwards.
 */
#include "game/shell/main_controller_overlay.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kLeftButton = 1;          // mb_left
constexpr int kRightButton = 2;         // mb_right
constexpr int kLeftColour = 255;        // red (colours are 0xBBGGRR)
constexpr int kRightColour = 65280;     // green
constexpr int kNoButtonColour = 65535;  // yellow
constexpr int kStripBlend = 16777215;   // white: the picture as it is
constexpr int kOverlayMouse = 1;        // UnivMouseType of a mouse
// Offsets from the view's corner: with the view at (512, 40) the text lands at (562, 606).
constexpr int kPointerTextX = 50;
constexpr int kPointerTextY = 566;
constexpr int kStripSprite = sprites::spr_278_window_drag_strip;
constexpr double kStripAlpha = 0.8;

Value ViewLeftPlus(kzl::Scope& s, const Value& x) { return kzl::CallScript(s, kzl_Script_VX, x); }
Value ViewTopPlus(kzl::Scope& s, const Value& y) { return kzl::CallScript(s, kzl_Script_VY, y); }

// The universal, window and room coordinates of the pointer, tagged and coloured by the button held (the mouse's
// own buttons before those of mouse device 0, left before right).
void DrawPointerLine(kzl::Scope& s) {
    Value text = Value("XY: ") + fn::string(s, s.Global(var::UnivX)) + "," + fn::string(s, s.Global(var::UnivY));
    text += Value(" GUI XY:") + fn::string(s, fn::window_mouse_get_x(s)) + "," +
            fn::string(s, fn::window_mouse_get_y(s));
    text += Value(" STD XY:") + fn::string(s, s.Var(builtin_var::mouse_x)) + "," +
            fn::string(s, s.Var(builtin_var::mouse_y));
    int colour = kNoButtonColour;
    // The first branch that matches ends the search, so one tag is added at most. Braces mark the
    // mouse's own buttons and square brackets those of device 0.
    if (fn::mouse_check_button(s, kLeftButton)) {
        text += " {l}";
        colour = kLeftColour;
    } else if (fn::mouse_check_button(s, kRightButton)) {
        text += " {r}";
        colour = kRightColour;
    } else if (fn::device_mouse_check_button(s, 0, kLeftButton)) {
        text += " [L]";
        colour = kLeftColour;
    } else if (fn::device_mouse_check_button(s, 0, kRightButton)) {
        text += " [R]";
        colour = kRightColour;
    }
    fn::draw_set_colour(s, colour);
    // The text goes through the conversion that turns # into a line break; the labels and tags
    // here hold none.
    fn::draw_text(s, ViewLeftPlus(s, kPointerTextX), ViewTopPlus(s, kPointerTextY),
                  fn::string_hash_to_newline(s, text));
}

// The strip's picture at the view's corner while the pointer is over it, edges included.
void DrawDragStrip(kzl::Scope& s) {
    // With the view's left edge at 512 and a strip 200 wide, 512 to 712 counts as over it and 713
    // does not.
    const Value overX = kzl::CallScript(s, kzl_Script_IsWithinRange, s.Global(var::UnivX), ViewLeftPlus(s, 0),
                                        ViewLeftPlus(s, fn::sprite_get_width(s, kStripSprite)));
    if (!overX) return;
    const Value overY = kzl::CallScript(s, kzl_Script_IsWithinRange, s.Global(var::UnivY), ViewTopPlus(s, 0),
                                        ViewTopPlus(s, fn::sprite_get_height(s, kStripSprite)));
    if (overY) {
        fn::draw_sprite_ext(s, kStripSprite, 0, ViewLeftPlus(s, 0), ViewTopPlus(s, 0), 1, 1, 0, kStripBlend,
                            kStripAlpha);
    }
}

}  // namespace

TaggedValue& kzl_Script_MainDrawEnd(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainDrawEnd");
    if (Value(s.Global(var::DebugMouse))) DrawPointerLine(s);
    // The tests run left to right, so the window is asked for its state only while the borderless
    // switch is on.
    if (Value(s.Global(var::BorderlessWindow)) && fn::window_get_fullscreen(s) == 0 &&
        Value(s.Global(var::UnivMouseType)).Int64() == kOverlayMouse) {
        DrawDragStrip(s);
    }
    return Return(result, 0);
}

void kzl_Object_ObjMain_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Draw_73");
    kzl::CallScript(s, kzl_Script_MainDrawEnd);
}
