#include "game/widgets/state_widgets.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/utility/sound_channels.h"
#include "game/utility/time_helpers.h"
#include "game/utility/with_each.h"
#include "game/widgets/pointer_widget_defaults.h"
#include "game/widgets/widget_callback.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

enum class StateWidget { kCheckbox, kRadio, kToggle };

constexpr int kStateWidgetFont = 1;
constexpr int kStateWidgetTouchScreen = 2;  // UnivMouseType
constexpr int kStateWidgetClickInterval = 0;
constexpr int kStateTooltipAlarm = 0;
constexpr int kStateTooltipDelaySeconds = 2;
constexpr int kToggleOffFrame = 6;  // the switch runs from frame 0 (on) to this one (off)
constexpr int kCheckboxLabelX = 40, kCheckboxLabelY = -2;
constexpr int kRadioLabelX = 56, kRadioLabelY = 8;

bool StateWidgetOnTouchScreen(kzl::Scope& s) { return Value(s.Global(var::UnivMouseType)) == kStateWidgetTouchScreen; }

void StateWidgetClick(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_PlaySoundLo, sounds::snd_16_button_press_click, kStateWidgetClickInterval);
}

// A sprite frame from a state or switch position: the whole part of it.
Value StateWidgetFrame(const Value& position) { return Value::Int64(position.Int64()); }

// What a widget does when it is clicked. The callback runs before the other radios of the group are cleared, so it
// still sees their states as they were.
void StateWidgetAction(kzl::Scope& s, StateWidget kind) {
    const bool hasCallback = Value(s.Self(var::_cb)) >= 0;
    switch (kind) {
        case StateWidget::kCheckbox:
            s.Self(var::_state) = Value(s.Self(var::_state)) ? 0 : 1;
            if (hasCallback) WidgetCallback_Run(s, Value(s.Self(var::_state)));
            return;
        case StateWidget::kRadio: {
            s.Self(var::_state) = 1;
            if (hasCallback) WidgetCallback_Run(s, Value(s.Self(var::_value)));
            const Value group = s.Self(var::_id);
            const Value selected = s.Var(builtin_var::id);
            WithEach(s, objects::obj_lightui_radio, "kzl_Object_obj_lightui_radio_Step_0", [&](kzl::Scope& radio) {
                if (Value(radio.Self(var::_id)) == group && radio.Var(builtin_var::id) != selected)
                    radio.Self(var::_state) = 0;
            });
            return;
        }
        case StateWidget::kToggle:
            s.Self(var::_state) = Value(s.Self(var::_state)) != 0 ? 0 : 1;
            if (!hasCallback) return;
            if (StateWidgetOnTouchScreen(s)) StateWidgetClick(s);
            WidgetCallback_Run(s, Value(s.Self(var::_state)));
            return;
    }
}

// A press on an active widget arms it with the click; the next release disarms it, acting only over the widget.
void StateWidgetMouse(kzl::Scope& s, StateWidget kind) {
    if (Value(s.Global(var::UnivPressed)) && Value(s.Self(var::_active)) && Value(s.Self(var::_hover))) {
        s.Self(var::_pressed) = 1;
        StateWidgetClick(s);
    }
    if (!Value(s.Global(var::UnivReleased))) return;
    if (Value(s.Self(var::_pressed)) && Value(s.Self(var::_hover))) StateWidgetAction(s, kind);
    s.Self(var::_pressed) = 0;
}

// Every release over the widget acts, whether it is active or not; the toggle clicks only when it reports.
void StateWidgetTouch(kzl::Scope& s, StateWidget kind) {
    const bool released = static_cast<bool>(Value(s.Global(var::UnivReleased)));
    if (released && Value(s.Self(var::_hover))) {
        if (kind != StateWidget::kToggle) StateWidgetClick(s);
        StateWidgetAction(s, kind);
    }
    if (released || kind == StateWidget::kToggle) s.Self(var::_pressed) = 0;
}

// The switch follows its state one frame a step: to frame 0 while on, to the off frame while off.
void ToggleSlide(kzl::Scope& s) {
    const Value frame = s.Self(var::_frame);
    if (Value(s.Self(var::_state)) != 0) {
        if (frame > 0) s.Self(var::_frame) = frame - 1;
    } else if (frame < kToggleOffFrame) {
        s.Self(var::_frame) = frame + 1;
    }
}

// Restarts the timer whenever it has run out while the pointer rests on a widget with a tooltip; anything else
// hides the tooltip, and a hidden widget is not hovered.
void StateWidgetTooltipTimer(kzl::Scope& s) {
    if (!static_cast<bool>(s.Var(builtin_var::visible))) {
        s.Self(var::_hover) = 0;
        s.Self(var::_tooltipShow) = 0;
        return;
    }
    if (Value(s.Self(var::_hover)) && Value(s.Self(var::_tooltipText)) != "") {
        kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, kStateTooltipAlarm,
                        s.Var(builtin_var::room_speed) * kStateTooltipDelaySeconds);
    } else {
        s.Self(var::_tooltipShow) = 0;
    }
}

void StateWidgetStep(kzl::Scope& s, StateWidget kind) {
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
    kzl::CallScript(s, kzl_Script_lightui_object_hover);
    if (kind == StateWidget::kToggle) ToggleSlide(s);
    if (Value(s.Self(var::_active))) kzl::CallScript(s, kzl_Script_lightuiHighLight);
    if (StateWidgetOnTouchScreen(s)) {
        StateWidgetTouch(s, kind);
    } else {
        StateWidgetMouse(s, kind);
    }
    if (kind != StateWidget::kCheckbox) StateWidgetTooltipTimer(s);
}

// The check box's and radio's: on, with a white label in font 1.
void LabelledStateWidgetCreate(kzl::Scope& s) {
    PointerWidget_SetDefaults(s, sprites::spr_254_check_box_radio);
    s.Self(var::_state) = 1;
    s.Self(var::_color) = fn::make_colour_rgb(s, 255, 255, 255);
    s.Self(var::_font) = kStateWidgetFont;
}

// The box at the frame of its state, scaled and blended by the highlight, and the label beside it; the label's size
// is kept for the screens that line things up with it.
void LabelledStateWidgetDraw(kzl::Scope& s, int labelX, int labelY) {
    const Value x = s.Self(var::button_x);
    const Value y = s.Self(var::button_y);
    fn::draw_sprite_ext(s, sprites::spr_254_check_box_radio, StateWidgetFrame(s.Self(var::_state)), x, y,
                        s.Var(builtin_var::image_xscale), s.Var(builtin_var::image_yscale), 0,
                        s.Var(builtin_var::image_blend), s.Var(builtin_var::image_alpha));
    fn::draw_set_font(s, Value(s.Self(var::_font)));
    const Value label = fn::string_hash_to_newline(s, Value(s.Self(var::_t)));
    s.Self(var::text_width) = fn::string_width(s, label);
    s.Self(var::text_height) = fn::string_height(s, label);
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, Value(s.Self(var::_color)));
    fn::draw_text(s, x + labelX, y + labelY, label);
}

void StateWidgetDrawTooltip(kzl::Scope& s) {
    if (Value(s.Self(var::_tooltipShow))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, Value(s.Global(var::UnivX)), Value(s.Global(var::UnivY)),
                        Value(s.Self(var::_tooltipText)));
    }
}

}  // namespace

void kzl_Object_obj_lightui_checkbox_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_checkbox_Create_0");
    LabelledStateWidgetCreate(s);
    s.Self(var::button_x) = 0;
    s.Self(var::button_y) = 0;
}

void kzl_Object_obj_lightui_checkbox_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_checkbox_Step_0");
    StateWidgetStep(s, StateWidget::kCheckbox);
}

void kzl_Object_obj_lightui_checkbox_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_checkbox_Draw_0");
    LabelledStateWidgetDraw(s, kCheckboxLabelX, kCheckboxLabelY);
}

void kzl_Object_obj_lightui_radio_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_radio_Create_0");
    LabelledStateWidgetCreate(s);
    s.Self(var::_value) = "";
    s.Self(var::_tooltipText) = "";
    s.Self(var::_tooltipShow) = 0;
}

void kzl_Object_obj_lightui_radio_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_radio_Step_0");
    StateWidgetStep(s, StateWidget::kRadio);
}

void kzl_Object_obj_lightui_radio_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_radio_Alarm_0");
    s.Self(var::_tooltipShow) = 1;
}

void kzl_Object_obj_lightui_radio_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_radio_Draw_0");
    LabelledStateWidgetDraw(s, kRadioLabelX, kRadioLabelY);
    StateWidgetDrawTooltip(s);
}

void kzl_Object_obj_lightui_toggle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_toggle_Create_0");
    PointerWidget_SetDefaults(s, sprites::spr_265_toggle_switch);
    s.Self(var::_tooltipText) = "";
    s.Self(var::_tooltipShow) = 0;
    s.Self(var::_frame) = 0;
    s.SetVar(builtin_var::image_speed, 0);
}

void kzl_Object_obj_lightui_toggle_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_toggle_Step_0");
    StateWidgetStep(s, StateWidget::kToggle);
}

void kzl_Object_obj_lightui_toggle_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_toggle_Alarm_0");
    s.Self(var::_tooltipShow) = 1;
}

void kzl_Object_obj_lightui_toggle_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_toggle_Draw_0");
    fn::draw_sprite(s, sprites::spr_265_toggle_switch, StateWidgetFrame(s.Self(var::_frame)),
                    Value(s.Self(var::button_x)), Value(s.Self(var::button_y)));
    StateWidgetDrawTooltip(s);
}
