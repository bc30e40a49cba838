#include "game/widgets/slider.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/widgets/panel_drawing.h"
#include "game/widgets/widget_callback.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kSliderLayer = -100000;
constexpr int kSliderWidth = 200;
constexpr int kSliderMaxValue = 100;
constexpr int kSliderBandMargin = 2;  // the pointer drags the handle this far above and below it
constexpr int kSliderTrackCap = 35;
constexpr int kSliderFillInset = 5;
constexpr int kSliderFillHeight = 40;
constexpr int kSliderHandleRise = 6;
constexpr int kSliderHandleAtZeroFrame = 1;

// The handle's size, and the range its left edge moves in, from this step's place.
void SliderGeometry(kzl::Scope& s) {
    s.Self(var::handle_width) = fn::sprite_get_width(s, sprites::spr_264_slider_handle);
    s.Self(var::handle_height) = fn::sprite_get_height(s, sprites::spr_264_slider_handle);
    s.Self(var::slider_max_x) =
        Value(s.Self(var::button_x)) + Value(s.Self(var::_w)) - Value(s.Self(var::handle_width));
    s.Self(var::slider_min_x) = s.Self(var::button_x);
    s.Self(var::slider_range) = Value(s.Self(var::slider_max_x)) - Value(s.Self(var::slider_min_x));
}

// Only a handle outside its range is placed from the value; inside it, the handle stays where it was dragged.
void SliderPlaceHandle(kzl::Scope& s) {
    const Value x = s.Self(var::slider_x);
    if (x > Value(s.Self(var::slider_max_x)) || x < Value(s.Self(var::slider_min_x))) {
        s.Self(var::slider_x) = Value(s.Self(var::slider_min_x)) +
                                Value(s.Self(var::_value)) / kSliderMaxValue * Value(s.Self(var::slider_range));
    }
}

// A held handle is centred under the pointer while the pointer is within its band; outside it the handle waits.
void SliderDrag(kzl::Scope& s) {
    if (!Value(s.Self(var::_pressed))) return;
    const Value pointerY = s.Global(var::UnivY);
    const Value top = s.Self(var::button_y);
    if (pointerY >= top - kSliderBandMargin &&
        pointerY <= top + Value(s.Self(var::handle_height)) + kSliderBandMargin) {
        s.Self(var::slider_x) = fn::clamp(s, Value(s.Global(var::UnivX)) - Value(s.Self(var::handle_width)) / 2,
                                          Value(s.Self(var::slider_min_x)), Value(s.Self(var::slider_max_x)));
    }
}

// Every release reads the value back from the handle, held or not. A track no wider than its handle leaves the
// handle no room to move: its value is 0 rather than a division by a range of nothing.
void SliderRelease(kzl::Scope& s) {
    const Value range = s.Self(var::slider_range);
    s.Self(var::new_value) = Value(s.Self(var::slider_x)) - Value(s.Self(var::slider_min_x));
    if (range > 0) {
        s.Self(var::new_value) =
            fn::clamp(s, fn::round(s, Value(s.Self(var::new_value)) / range * kSliderMaxValue), 0, kSliderMaxValue);
    } else {
        s.Self(var::new_value) = 0;
    }
    if (Value(s.Self(var::new_value)) != Value(s.Self(var::_value))) {
        s.Self(var::_value) = s.Self(var::new_value);
        if (Value(s.Self(var::_cb)) >= 0) WidgetCallback_Run(s, Value(s.Self(var::_value)));
    }
    s.Self(var::_pressed) = 0;
}

}  // namespace

void kzl_Object_obj_lightui_slider_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_slider_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kSliderLayer);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = kSliderWidth;
    s.Self(var::_h) = fn::sprite_get_height(s, sprites::spr_263_slider_track);
    s.Self(var::_t) = "";
    s.Self(var::_id) = kNoone;
    s.Self(var::_cb) = kNoone;
    s.Self(var::_parent) = kNoone;
    s.Self(var::button_x) = 0;
    s.Self(var::button_y) = 0;
    s.Self(var::_hover) = 0;
    s.Self(var::_pressed) = 0;
    s.Self(var::_active) = 1;
    s.Self(var::_value) = 0;
    s.Self(var::slider_x) = 0;
    s.Self(var::slider_min_x) = 0;
    s.Self(var::slider_max_x) = kSliderMaxValue;
    s.Self(var::slider_min_y) = 0;
    s.Self(var::slider_max_y) = kSliderMaxValue;
}

// The grab comes after the drag: a press does not move the handle in its own step.
void kzl_Object_obj_lightui_slider_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_slider_Step_0");
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
    kzl::CallScript(s, kzl_Script_lightui_object_hover);
    if (Value(s.Self(var::_active))) kzl::CallScript(s, kzl_Script_lightuiHighLight);
    SliderGeometry(s);
    SliderPlaceHandle(s);
    SliderDrag(s);
    if (Value(s.Global(var::UnivPressed)) && Value(s.Self(var::_active)) && Value(s.Self(var::_hover))) {
        s.Self(var::_pressed) = 1;
    }
    if (Value(s.Global(var::UnivReleased))) SliderRelease(s);
}

void kzl_Object_obj_lightui_slider_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_slider_Draw_0");
    const Value x = s.Self(var::button_x);
    const Value y = s.Self(var::button_y);
    kzl::CallScript(s, kzl_Script_lightui_draw_sprite_repeat_x, sprites::spr_263_slider_track, 0, x, y,
                    Value(s.Self(var::_w)), kSliderTrackCap);
    fn::draw_sprite_part(s, sprites::spr_263_slider_track, 1, 0, 0, Value(s.Self(var::slider_x)) - x, kSliderFillHeight,
                         x + kSliderFillInset, y);
    const Value frame = Value(s.Self(var::_value)) == 0 ? kSliderHandleAtZeroFrame : 0;
    fn::draw_sprite_ext(s, sprites::spr_264_slider_handle, frame, Value(s.Self(var::slider_x)), y - kSliderHandleRise,
                        s.Var(builtin_var::image_xscale), s.Var(builtin_var::image_yscale), 0,
                        s.Var(builtin_var::image_blend), s.Var(builtin_var::image_alpha));
}
