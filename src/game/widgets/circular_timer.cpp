/*
 * Fills a ring by a fixed percentage at each begin step and destroys its instance once the ring is
 * full. Create puts the whole state into instance variables, Step_1 advances _Percent, and Draw_0
 * moves the centre to the player and hands the state to the circular health bar script. The fill
 * goes on whether or not the ring can be drawn.
 */
#include "game/widgets/circular_timer.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/shape_drawing.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kTimerRingRadius = 50;
constexpr int kTimerFull = 100;
constexpr int kTimerAbovePlayer = 32;
constexpr int kTimerAlarmOff = -1;

}  // namespace

void kzl_Object_ObjCircularTimer_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCircularTimer_PreCreate_0");
    fn::event_inherited(s);
}

// With no time set the step is 100 / 0: infinite, so the first begin step fills the ring.
void kzl_Object_ObjCircularTimer_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCircularTimer_Create_0");
    s.Self(var::_Sprite) = sprites::spr_224_circular_timer_ring_texture;
    // A starting centre only: the first draw that finds the player overwrites it.
    s.Self(var::_CenterX) = s.Var(builtin_var::x);
    s.Self(var::_CenterY) = s.Var(builtin_var::y);
    s.Self(var::_CircRadius) = kTimerRingRadius;
    s.Self(var::_StartAngle) = 0;
    s.Self(var::_TimeSec) = 0;
    s.Self(var::_Percent) = 0;
    // Percent per step, worked out once from the _TimeSec assigned above: 4 seconds at room speed
    // 50 would give 100 / 4 / 50 = 0.5, a full ring after 200 steps.
    s.Self(var::_Step) = Value(kTimerFull) / s.Self(var::_TimeSec) / s.Var(builtin_var::room_speed);
}

void kzl_Object_ObjCircularTimer_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCircularTimer_Alarm_0");
}

void kzl_Object_ObjCircularTimer_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCircularTimer_Step_1");
    // The clamp stops the fill at exactly 100, even from an infinite step, which is what lets the
    // next line test for equality.
    s.Self(var::_Percent) = fn::clamp(s, Value(s.Self(var::_Percent)) + s.Self(var::_Step), 0, kTimerFull);
    // A full ring is tested again at each begin step, so a timer held by its alarm goes once the
    // alarm reads -1; a reading of 0 still holds it.
    if (s.Self(var::_Percent) == kTimerFull && s.Var(builtin_var::alarm, 0) == kTimerAlarmOff) fn::instance_destroy(s);
}

// The ring follows the player's animal, 32 pixels above its origin; without the player nothing is drawn.
void kzl_Object_ObjCircularTimer_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCircularTimer_Draw_0");
    // Leaving here also keeps the last centre.
    if (!fn::instance_exists(s, s.Global(var::PlayerInst))) return;
    const Value player = s.Global(var::PlayerInst);
    s.Self(var::_CenterX) = kzl::TargetVar(player, builtin_var::x);
    s.Self(var::_CenterY) = kzl::TargetVar(player, builtin_var::y) - kTimerAbovePlayer;
    kzl::CallScript(s, kzl_Script_DrawHealthbarCircular, Value(s.Self(var::_CenterX)), Value(s.Self(var::_CenterY)),
                    Value(s.Self(var::_CircRadius)), Value(s.Self(var::_StartAngle)), Value(s.Self(var::_Percent)),
                    Value(s.Self(var::_Sprite)));
}
