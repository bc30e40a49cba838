/*
 * Gives on-screen buttons their shared state and events: Create sets the defaults, Step settles
 * hover, and alarm 0 raises the tooltip flag that HudButton_DrawTooltip reads. Step lowers that
 * flag as soon as the button is hidden, is no longer hovered or has an empty caption, so the flag
 * needs Step to run before drawing. The value in `_view` picks the hover test and also tells
 * HudButton_ParkView which view to save and reset.
 */
#include "game/hud/hud_button_base.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/legacy/legacy_views.h"
#include "game/shell/player_settings.h"
#include "game/utility/time_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Value;

namespace {

constexpr int kHudButtonLayer = 999000;
constexpr int kHudButtonTooltipAlarm = 0;
constexpr int kHudButtonTooltipSeconds = 3;
// The older interface's view properties a button saves and parks.
constexpr int kHudButtonViewX = 0;
constexpr int kHudButtonViewY = 1;
constexpr int kHudButtonViewFollowed = 9;
constexpr int kHudButtonEscapeKey = 27;
// keyboard_check_pressed answers a number; above a half counts as pressed.
constexpr double kHudButtonKeyPressed = 0.5;

// The view-relative rectangle is open on all four sides: a pointer on an edge is outside. The comparisons carry
// the run-wide epsilon, so a pointer within it of an edge is on that edge.
bool PointerOverViewRectangle(kzl::Scope& s) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value pointerX = s.Global(var::UnivX);
    const Value pointerY = s.Global(var::UnivY);
    // The view's corner is added once per edge, inside the call: with view 0 at x 100, a button at
    // x 300 and 48 wide ends at 300 + (100 + 48) = 448.
    return pointerX > kzl::CallScript(s, kzl_Script_VX, x) &&
           pointerX < x + kzl::CallScript(s, kzl_Script_VX, s.Var(builtin_var::sprite_width)) &&
           pointerY > kzl::CallScript(s, kzl_Script_VY, y) &&
           pointerY < y + kzl::CallScript(s, kzl_Script_VY, s.Var(builtin_var::sprite_height));
}

}  // namespace

void kzl_Object_ObjButtonParent_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonParent_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjButtonParent_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonParent_Create_0");
    // This sets the instance's depth to 999000 as well as `_LayerId`.
    kzl::CallScript(s, kzl_Script_SetLayerId, kHudButtonLayer);
    s.Self(var::_hover) = 0;
    s.Self(var::_active) = 1;
    s.Self(var::_tooltipText) = "";
    s.Self(var::_tooltipShow) = 0;
    s.Self(var::_view) = kNoone;
    s.Self(var::_viewSaveX) = 0;
    s.Self(var::_viewSaveY) = 0;
    s.Self(var::_viewSaveObj) = kNoone;
    s.Self(var::_text) = "";
    s.Self(var::_alphaMin) = 0.5;
    s.Self(var::_alphaMax) = 1;
    s.Self(var::_alphaStep) = -0.012;
    s.SetVar(builtin_var::image_speed, 0);
}

void kzl_Object_ObjButtonParent_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonParent_Alarm_0");
    // Alarms run before Step within a frame, so if the delay ends while the pointer is away, Step
    // lowers this flag again before anything is drawn.
    s.Self(var::_tooltipShow) = 1;
}

void kzl_Object_ObjButtonParent_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonParent_Step_0");
    if (!static_cast<bool>(s.Var(builtin_var::visible))) {
        s.Self(var::_hover) = 0;
        s.Self(var::_tooltipShow) = 0;
        return;
    }
    if (Value(s.Self(var::_view)) == kNoone) {
        // Passing the button's own id limits the mask test to this instance, so an overlapping
        // button cannot answer for it.
        s.Self(var::_hover) =
            fn::position_meeting(s, s.Global(var::UnivX), s.Global(var::UnivY), s.Var(builtin_var::id));
    } else {
        s.Self(var::_hover) = PointerOverViewRectangle(s) ? 1 : 0;
    }
    // A running delay is left alone, so coming back before it ends shows the tooltip when it ends.
    if (Value(s.Self(var::_hover)) && Value(s.Self(var::_tooltipText)) != "") {
        // This runs on every hovered step, so an unconditional restart would keep pushing the
        // alarm back and the tooltip would never show. At 50 steps a second the delay is 150
        // steps.
        kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, kHudButtonTooltipAlarm,
                        s.Var(builtin_var::room_speed) * kHudButtonTooltipSeconds);
    } else {
        s.Self(var::_tooltipShow) = 0;
    }
}

void kzl_Object_ObjButtonParent_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonParent_Other_3");
    fn::instance_destroy(s);
}

void HudButton_ParkView(kzl::Scope& s) {
    const Value view = s.Self(var::_view);
    if (view == kNoone) return;
    // All three values must be read before the writes below replace them. Parking again before the
    // view is put back would save the parked 0, 0 and -4 over the real ones.
    s.Self(var::_viewSaveX) = kzl::CallScript(s, kzl_Script___view_get, kHudButtonViewX, view);
    s.Self(var::_viewSaveY) = kzl::CallScript(s, kzl_Script___view_get, kHudButtonViewY, view);
    s.Self(var::_viewSaveObj) = kzl::CallScript(s, kzl_Script___view_get, kHudButtonViewFollowed, view);
    kzl::CallScript(s, kzl_Script___view_set, kHudButtonViewX, view, 0);
    kzl::CallScript(s, kzl_Script___view_set, kHudButtonViewY, view, 0);
    // A view that still followed an instance would be moved off the corner again.
    kzl::CallScript(s, kzl_Script___view_set, kHudButtonViewFollowed, view, kNoone);
}

void HudButton_DrawTooltip(kzl::Scope& s) {
    if (!Value(s.Self(var::_tooltipShow))) return;
    kzl::CallScript(s, kzl_Script_ShowTooltip, Value(s.Global(var::UnivX)), Value(s.Global(var::UnivY)),
                    Value(s.Self(var::_tooltipText)));
}

bool HudButton_EscapePressed(kzl::Scope& s) {
    return fn::keyboard_check_pressed(s, kHudButtonEscapeKey) > kHudButtonKeyPressed;
}
