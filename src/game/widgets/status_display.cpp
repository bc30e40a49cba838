/*
 * Keeps a timed status message alive and then removes it. Create fills in defaults, which the
 * maker can overwrite until the first begin step puts _timeout into alarm 0. After that the end
 * goes through the alarm: the step handler only shortens it to 1, and the alarm handler destroys
 * the instance. _StatusDisplaying is 1 from creation until the alarm or destroy handler clears it.
 */
#include "game/widgets/status_display.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/utility/pointer_input.h"
#include "game/utility/time_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kStatusLayer = -1000000;
// Blue is the high byte and red the low one, so full green and red give yellow.
constexpr int kStatusYellow = 0x00FFFF;
constexpr double kStatusAlpha = 0.5;
constexpr double kStatusAlphaStep = 0.0015;
constexpr int kStatusStatePause = 2;
constexpr int kStatusEndAlarm = 0;
constexpr int kStatusNextStep = 1;

}  // namespace

void kzl_Object_ObjDisplayStatus_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjDisplayStatus_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kStatusLayer);
    s.Self(var::_text) = "";
    s.Self(var::_bColor) = 0;
    s.Self(var::_fColor) = kStatusYellow;
    s.Self(var::_score) = 0;
    s.Self(var::_scoreStep) = 1;
    s.Self(var::_alpha0) = kStatusAlpha;
    s.Self(var::_alpha1) = kStatusAlpha;
    s.Self(var::_alphaStep) = kStatusAlphaStep;
    s.Self(var::_timeout) = 1;
    s.Self(var::_interrupt) = 0;
    s.Self(var::_StatusDisplaying) = 1;
    // Copied once: a later change to _alpha1 leaves image_alpha at 0.5.
    s.SetVar(builtin_var::image_alpha, Value(s.Self(var::_alpha1)));
}

// Arms the end at the first begin step; later ones find the alarm running.
void kzl_Object_ObjDisplayStatus_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Step_1");
    kzl::CallScript(s, kzl_Script_AlarmRestartIfExpired, kStatusEndAlarm, Value(s.Self(var::_timeout)));
}

void kzl_Object_ObjDisplayStatus_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Step_0");
    // The value comes before the alarm index here. Alarms count down before the step event, so
    // writing 1 again on each paused step can't postpone the end: 100 becomes 1 in this step and 0
    // in the next.
    if (s.Global(var::GState) == kStatusStatePause) s.SetVar(builtin_var::alarm, kStatusNextStep, kStatusEndAlarm);
    if (Value(s.Self(var::_interrupt)) && kzl::CallScript(s, kzl_Script_IsInputPressed)) {
        s.SetVar(builtin_var::alarm, kStatusNextStep, kStatusEndAlarm);
    }
}

// Goes through every status display and ends only itself.
void kzl_Object_ObjDisplayStatus_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Alarm_0");
    // Read before the loop, because inside it the scope is the visited display.
    const Value own = s.Var(builtin_var::id);
    WithEach(s, objects::ObjDisplayStatus, "kzl_Object_ObjDisplayStatus_Alarm_0", [&](kzl::Scope& w) {
        if (w.Var(builtin_var::id) != own) return;
        w.Self(var::_StatusDisplaying) = 0;
        fn::instance_destroy(w);
    });
}

void kzl_Object_ObjDisplayStatus_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Destroy_0");
    s.Self(var::_StatusDisplaying) = 0;
}

void kzl_Object_ObjDisplayStatus_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDisplayStatus_Draw_73");
}
