#include "game/widgets/window_widget.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/utility/with_each.h"
#include "game/widgets/panel_drawing.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kWindowLayer = -99998;  // behind the widgets in it, which draw at -100000
constexpr int kCentred = -4;
constexpr int kPanelOption = 1;    // _o bit values
constexpr int kCaptionBarOption = 2;
constexpr int kPanelCorner = 60;
constexpr int kCaptionBarCap = 100;
constexpr int kCaptionBarRise = 30;  // the caption bar's top above the panel's; without a bar the caption rises twice
constexpr int kShadowDrop = 2;

}  // namespace

void kzl_Object_obj_lightui_window_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_window_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kWindowLayer);
    const Value window = s.Var(builtin_var::id);
    WithEach(s, objects::obj_lightui_window, "kzl_Object_obj_lightui_window_Create_0", [&](kzl::Scope& w) {
        if (w.Var(builtin_var::id) != window) fn::instance_destroy(w);
    });
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = 200;
    s.Self(var::_h) = 200;
    s.Self(var::_t) = "";
    s.Self(var::_o) = 1;
    s.Self(var::_color) = fn::make_colour_rgb(s, 255, 255, 255);
    s.Self(var::_font) = 0;
    s.Self(var::_shadow_alpha) = 0.45;
    s.Self(var::_color_shadow) = fn::make_colour_rgb(s, 120, 18, 21);
    s.Self(var::_children) = 0;
}

void kzl_Object_obj_lightui_window_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_window_Draw_0");
    if (Value(s.Self(var::_x)) == kCentred) {
        s.Self(var::_x) = (fn::display_get_gui_width(s) - Value(s.Self(var::_w))) / 2;
    }
    fn::draw_set_colour(s, kWhite);
    const int64_t options = Value(s.Self(var::_o)).Int64();
    if ((options & kPanelOption) != 0) {
        kzl::CallScript(s, kzl_Script_lightui_draw_window_panel, sprites::spr_266_window_container_frame, 0,
                        kPanelCorner, Value(s.Self(var::_x)), Value(s.Self(var::_y)), Value(s.Self(var::_w)),
                        Value(s.Self(var::_h)));
    }
    if (Value(s.Self(var::_t)) == "") return;
    fn::draw_set_font(s, Value(s.Self(var::_font)));
    s.Self(var::text_width) = fn::string_width(s, fn::string_hash_to_newline(s, Value(s.Self(var::_t))));
    s.Self(var::text_height) = fn::string_height(s, fn::string_hash_to_newline(s, Value(s.Self(var::_t))));
    s.Self(var::caption_width) = s.Self(var::_w);
    s.Self(var::caption_x) = s.Self(var::_x);
    s.Self(var::caption_y) = Value(s.Self(var::_y)) - kCaptionBarRise;
    if ((options & kCaptionBarOption) != 0) {
        kzl::CallScript(s, kzl_Script_lightui_draw_sprite_repeat_x, sprites::spr_267_window_caption_bar, 0,
                        Value(s.Self(var::caption_x)), Value(s.Self(var::caption_y)),
                        Value(s.Self(var::caption_width)), kCaptionBarCap);
    } else {
        s.Self(var::caption_y) = Value(s.Self(var::caption_y)) - kCaptionBarRise;
    }
    const Value x =
        Value(s.Self(var::caption_x)) + (Value(s.Self(var::caption_width)) - Value(s.Self(var::text_width))) / 2;
    const Value y = Value(s.Self(var::caption_y)) +
                    (fn::sprite_get_height(s, sprites::spr_267_window_caption_bar) - Value(s.Self(var::text_height))) /
                        2;
    fn::draw_set_alpha(s, Value(s.Self(var::_shadow_alpha)));
    fn::draw_set_colour(s, Value(s.Self(var::_color_shadow)));
    fn::draw_text(s, x, y + kShadowDrop, fn::string_hash_to_newline(s, Value(s.Self(var::_t))));
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, Value(s.Self(var::_color)));
    fn::draw_text(s, x, y, fn::string_hash_to_newline(s, Value(s.Self(var::_t))));
}
