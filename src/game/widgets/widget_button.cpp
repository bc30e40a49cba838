#include "game/widgets/widget_button.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/utility/sound_channels.h"
#include "game/utility/time_helpers.h"
#include "game/widgets/widget_callback.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kButtonTouchScreen = 2;  // UnivMouseType
constexpr int kButtonTooltipAlarm = 0;
constexpr double kButtonTooltipDelaySeconds = 1.5;
constexpr int kButtonClickInterval = 0;  // no shortest time between two clicks

bool ButtonHasCallback(kzl::Scope& s) { return Value(s.Self(var::_cb)) >= 0; }

// Restarts the timer whenever it has run out while the pointer rests on a button with a tooltip; anything else
// hides the tooltip. An alarm that fires once the pointer has gone is undone here before anything is drawn.
void ButtonTooltipTimer(kzl::Scope& s) {
    if (Value(s.Self(var::_hover)) && Value(s.Self(var::_tooltipText)) != "") {
        kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, kButtonTooltipAlarm,
                        s.Var(builtin_var::room_speed) * kButtonTooltipDelaySeconds);
    } else {
        s.Self(var::_tooltipShow) = 0;
    }
}

// Only releases count: a touch has no hover before it lands.
void ButtonStepTouch(kzl::Scope& s) {
    if (!Value(s.Global(var::UnivReleased))) return;
    if (static_cast<bool>(s.Var(builtin_var::visible)) && Value(s.Self(var::_active)) && Value(s.Self(var::_hover)) &&
        ButtonHasCallback(s)) {
        WidgetCallback_Run(s);
    }
    s.Self(var::_pressed) = 0;
}

// The release does not look at _active: a button made inactive after the press still calls back.
void ButtonStepMouse(kzl::Scope& s) {
    if (Value(s.Global(var::UnivPressed)) && Value(s.Self(var::_active)) && Value(s.Self(var::_hover)) &&
        static_cast<bool>(s.Var(builtin_var::visible))) {
        s.Self(var::_pressed) = 1;
        kzl::CallScript(s, kzl_Script_PlaySoundLo, sounds::snd_16_button_press_click, kButtonClickInterval);
    }
    if (!Value(s.Global(var::UnivReleased))) return;
    if (static_cast<bool>(s.Var(builtin_var::visible)) && Value(s.Self(var::_pressed)) && Value(s.Self(var::_hover)) &&
        ButtonHasCallback(s)) {
        WidgetCallback_Run(s);
    }
    s.Self(var::_pressed) = 0;
}

}  // namespace

void WidgetButton_Step(kzl::Scope& s, ButtonTooltip tooltip) {
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
    kzl::CallScript(s, kzl_Script_lightui_object_hover);
    if (Value(s.Self(var::_active))) kzl::CallScript(s, kzl_Script_lightuiHighLight);
    if (tooltip == ButtonTooltip::kTimed) ButtonTooltipTimer(s);
    if (Value(s.Global(var::UnivMouseType)) == kButtonTouchScreen) {
        ButtonStepTouch(s);
    } else {
        ButtonStepMouse(s);
    }
}

void WidgetButton_TooltipDue(kzl::Scope& s) { s.Self(var::_tooltipShow) = 1; }

void WidgetButton_DrawTooltip(kzl::Scope& s) {
    if (Value(s.Self(var::_visible)) && Value(s.Self(var::_tooltipShow))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, Value(s.Global(var::UnivX)), Value(s.Global(var::UnivY)),
                        Value(s.Self(var::_tooltipText)));
    }
}
