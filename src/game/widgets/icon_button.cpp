/*
 * Handles the events of an icon button and draws it. Create sets the defaults, the step passes the
 * pointer handling to the shared widget button code, and Draw turns the resulting state (_pressed,
 * _active, _selected, _outlined and the image scales) into one sprite, with an outline or a marker
 * where the state calls for it. The events share nothing but the instance's variables. Create
 * gives no value to _sprite, _w or _h, which Draw and its marker read, so they have to be set
 * before the first draw.
 */
#include "game/widgets/icon_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/shell/player_settings.h"
#include "game/widgets/widget_button.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kIconButtonLayer = -100000;
constexpr int kIconButtonDrop = 4;              // pixels a pressed button with a callback drops
constexpr int kIconSelectedOutline = 0x00FFFF;  // yellow
constexpr int kIconSelectedOutlineOffset = 2;
constexpr int kIconOutlinedOffset = 3;
// The marker's left edge lies this far left of the button's middle, and a selected button's marker top this far
// above its bottom.
constexpr int kIconMarkerInset = 12;
constexpr int kIconInactiveMarkerRise = 16;
constexpr double kIconMarkerScale = 0.65;
constexpr int kIconSelectedMarkerFrame = 1;
constexpr int kIconInactiveMarkerFrame = 3;
constexpr double kIconInactiveMarkerAlpha = 0.9;

// The marker of a selected or inactive button, at its bottom middle.
void IconButtonMarker(kzl::Scope& s, const Value& top) {
    // For button_x 120 and _w 40 this is 120 + 20 - 12 = 128. The width is taken without the image
    // scale, so the marker stays put when hovering enlarges the button.
    const Value x = Value(s.Self(var::button_x)) + kzl::Div(s.Self(var::_w), 2) - kIconMarkerInset;
    // _active alone picks the look, so a button that is both selected and inactive gets the
    // inactive marker.
    if (Value(s.Self(var::_active))) {
        fn::draw_sprite_ext(s, sprites::spr_254_check_box_radio, kIconSelectedMarkerFrame, x,
                            top + Value(s.Self(var::_h)) - kIconMarkerInset, kIconMarkerScale, kIconMarkerScale, 0,
                            kWhite, 1);
    } else {
        fn::draw_sprite_ext(s, sprites::spr_254_check_box_radio, kIconInactiveMarkerFrame, x,
                            top + Value(s.Self(var::_h)) - kIconInactiveMarkerRise, kIconMarkerScale, kIconMarkerScale,
                            0, fn::make_colour_rgb(s, 238, 191, 145), kIconInactiveMarkerAlpha);
    }
}

}  // namespace

void kzl_Object_obj_lightui_icon_button_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_icon_button_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kIconButtonLayer);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_index) = 0;
    s.Self(var::_t) = "";
    s.Self(var::_id) = kNoone;
    // kNoone is negative, so it fails the _cb >= 0 test in Draw and a button without a callback
    // does not drop when pressed.
    s.Self(var::_cb) = kNoone;
    s.Self(var::_parent) = kNoone;
    s.Self(var::button_x) = 0;
    s.Self(var::button_y) = 0;
    s.Self(var::_hover) = 0;
    s.Self(var::_pressed) = 0;
    s.Self(var::_selected) = 0;
    s.Self(var::_outlined) = 0;
    s.Self(var::_active) = 1;
    s.Self(var::_visible) = 1;
    s.Self(var::_tooltipText) = "";
    s.Self(var::_tooltipShow) = 0;
}

void kzl_Object_obj_lightui_icon_button_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_icon_button_Step_0");
    WidgetButton_Step(s, ButtonTooltip::kTimed);
}

void kzl_Object_obj_lightui_icon_button_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_icon_button_Alarm_0");
    WidgetButton_TooltipDue(s);
}

// The body never takes image_blend: the step's highlight shows here only as the hovered button's enlargement.
void kzl_Object_obj_lightui_icon_button_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_icon_button_Draw_0");
    if (!Value(s.Self(var::_visible))) return;
    // Reset at each visible draw, so the drop ends as soon as _pressed is 0 or the callback is
    // gone.
    s.Self(var::press_offset) = 0;
    if (Value(s.Self(var::_cb)) >= 0) s.Self(var::press_offset) = Value(s.Self(var::_pressed)) * kIconButtonDrop;
    const bool active = static_cast<bool>(Value(s.Self(var::_active)));
    const Value colour = active ? Value(kWhite) : fn::make_colour_rgb(s, 64, 64, 64);
    // image_alpha counts for an active button only; an inactive one is drawn opaque. Both outlined
    // branches below pass 1 instead.
    const Value alpha = active ? s.Var(builtin_var::image_alpha) : Value(1);
    const Value sprite = s.Self(var::_sprite);
    const Value frame = s.Self(var::_index);
    const Value x = s.Self(var::button_x);
    const Value y = Value(s.Self(var::button_y)) + Value(s.Self(var::press_offset));
    const Value xscale = s.Var(builtin_var::image_xscale);
    const Value yscale = s.Var(builtin_var::image_yscale);
    // Selection is tested before activity: a selected button keeps its yellow outline and white
    // blend even when inactive, and colour and alpha go unused. The light outline, by contrast,
    // needs an active button.
    if (Value(s.Self(var::_selected))) {
        kzl::CallScript(s, kzl_Script_DrawSpriteOutline, sprite, frame, x, y, xscale, yscale, 0, kWhite, 1,
                        kIconSelectedOutline, kIconSelectedOutlineOffset);
    } else if (active && Value(s.Self(var::_outlined))) {
        kzl::CallScript(s, kzl_Script_DrawSpriteOutline, sprite, frame, x, y, xscale, yscale, 0, kWhite, 1,
                        fn::make_colour_rgb(s, 240, 240, 240), kIconOutlinedOffset);
    } else {
        fn::draw_sprite_ext(s, sprite, frame, x, y, xscale, yscale, 0, colour, alpha);
    }
    // y already holds the press offset, so the marker drops together with the button. It is drawn
    // after the body to lie on top of it.
    if (!active || Value(s.Self(var::_selected))) IconButtonMarker(s, y);
}

void kzl_Object_obj_lightui_icon_button_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_icon_button_Draw_73");
    WidgetButton_DrawTooltip(s);
}
