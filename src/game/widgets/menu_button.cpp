/*
 * Keeps the state of a wide caption button in instance variables and draws the button from them.
 * Create fills in the defaults, the shared widget button code handles the pointer and the timed
 * tooltip, and Draw turns _hover and _pressed into a vertical offset for the whole button. Create
 * does not set button_x and button_y, which Draw reads, so the button must be placed before its
 * first Draw.
 */
#include "game/widgets/menu_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/widgets/panel_drawing.h"
#include "game/widgets/widget_button.h"

using kzl::Value;

namespace {

// A lower depth is drawn in front, so this puts the button over the grouping widgets at -99999.
constexpr int kMenuButtonLayer = -100000;
constexpr int kMenuButtonWidth = 200;
constexpr int kMenuButtonFont = 1;
constexpr int kMenuButtonDrop = 4;  // pixels the button drops under a resting pointer
constexpr int kMenuButtonBarCap = 35;
constexpr int kMenuButtonIconX = 4;
constexpr int kMenuButtonIconY = 2;
constexpr int kMenuButtonShadowDrop = 2;

}  // namespace

void kzl_Object_obj_lightui_menu_button_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_menu_button_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kMenuButtonLayer);
    s.Self(var::_Sprite) = s.Var(builtin_var::sprite_index);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = kMenuButtonWidth;
    // Reads _Sprite back, so the copy from sprite_index has to come first.
    s.Self(var::_h) = fn::sprite_get_height(s, s.Self(var::_Sprite));
    s.Self(var::_t) = "";
    s.Self(var::_id) = kNoone;
    s.Self(var::_cb) = kNoone;
    s.Self(var::_parent) = kNoone;
    // Draw compares both icon variables with kNoone rather than testing for zero, because 0 is a
    // valid frame.
    s.Self(var::_SprIcon) = kNoone;
    s.Self(var::_ImgIcon) = kNoone;
    s.Self(var::_hover) = 0;
    s.Self(var::_pressed) = 0;
    s.Self(var::_active) = 1;
    s.Self(var::_visible) = 1;
    s.Self(var::_color) = fn::make_colour_rgb(s, 255, 255, 255);
    s.Self(var::_font) = kMenuButtonFont;
    s.Self(var::_tooltipText) = "";
    s.Self(var::_tooltipShow) = 0;
    s.Self(var::_shadow_alpha) = 0.45;
    s.Self(var::_color_shadow) = fn::make_colour_rgb(s, 120, 18, 21);
}

void kzl_Object_obj_lightui_menu_button_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_menu_button_Step_0");
    WidgetButton_Step(s, ButtonTooltip::kTimed);
}

void kzl_Object_obj_lightui_menu_button_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_menu_button_Alarm_0");
    WidgetButton_TooltipDue(s);
}

// The reverse of the icon button: down under a resting pointer, back in place while held. The text keeps whatever
// alignment is current, and the halves are not rounded.
void kzl_Object_obj_lightui_menu_button_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_menu_button_Draw_0");
    if (!Value(s.Self(var::_visible))) return;
    fn::draw_set_font(s, Value(s.Self(var::_font)));
    // The converted caption is both measured and drawn, so a # counts as a line break in the
    // centring too. The font is set before this because the measures depend on it.
    const Value caption = fn::string_hash_to_newline(s, Value(s.Self(var::_t)));
    s.Self(var::text_width) = fn::string_width(s, caption);
    s.Self(var::text_height) = fn::string_height(s, caption);
    const bool resting = Value(s.Self(var::_hover)) && !Value(s.Self(var::_pressed));
    s.Self(var::press_offset) = resting ? kMenuButtonDrop : 0;
    // Bar, icon and text are all placed from top, so they drop together. button_y itself stays
    // unchanged, so the drop cannot add up over frames: 80 gives 84 in each frame at rest.
    const Value x = s.Self(var::button_x);
    const Value top = Value(s.Self(var::button_y)) + Value(s.Self(var::press_offset));
    kzl::CallScript(s, kzl_Script_lightui_draw_sprite_repeat_x, Value(s.Self(var::_Sprite)), 0, x, top,
                    Value(s.Self(var::_w)), kMenuButtonBarCap);
    if (Value(s.Self(var::_SprIcon)) != kNoone && Value(s.Self(var::_ImgIcon)) != kNoone) {
        fn::draw_sprite_ext(s, Value(s.Self(var::_SprIcon)), Value(s.Self(var::_ImgIcon)), x + kMenuButtonIconX,
                            top + kMenuButtonIconY, 1, 1, 0, kWhite, 1);
    }
    // At x 120, a 100 pixel caption on a 200 pixel button starts at 120 + (200 - 100) / 2 = 170.
    const Value textX = x + (Value(s.Self(var::_w)) - Value(s.Self(var::text_width))) / 2;
    const Value textY = top + (Value(s.Self(var::_h)) - Value(s.Self(var::text_height))) / 2;
    fn::draw_set_alpha(s, Value(s.Self(var::_shadow_alpha)));
    fn::draw_set_colour(s, Value(s.Self(var::_color_shadow)));
    fn::draw_text(s, textX, textY + kMenuButtonShadowDrop, caption);
    // The shadow goes first so that the caption covers it; without this reset the caption would be
    // drawn at the shadow's alpha as well.
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, Value(s.Self(var::_color)));
    fn::draw_text(s, textX, textY, caption);
}

void kzl_Object_obj_lightui_menu_button_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_menu_button_Draw_73");
    WidgetButton_DrawTooltip(s);
}
