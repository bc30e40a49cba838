/*
 * Keeps the sprite's place as an offset from view 0's corner in _XStart and _YStart, and derives
 * the room position from it. Create must run first, since it sets that offset and starts alarm 0.
 * Each alarm then shifts only the offset, and Step writes x and y from it, overwriting any other
 * change to them.
 */
#include "game/effects/sparkle.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/utility/view_geometry.h"

using kzl::Value;

namespace {

constexpr int kSparkleLayer = -10032;
constexpr int kSparkleJumpsPerSecond = 6;
constexpr double kSparkleAnimation = 0.4;

// One jump on one axis: 2 or 4 pixels either way, all four alike.
Value SparkleJump(kzl::Scope& s) { return fn::choose(s, -4, -2, 2, 4); }

}  // namespace

void kzl_Object_ObjSparkle_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSparkle_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjSparkle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSparkle_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kSparkleLayer);
    // At a room_speed of 60 this gives 10 steps between jumps.
    s.Self(var::_SparkleDuration) = kzl::Div(s.Var(builtin_var::room_speed), kSparkleJumpsPerSecond);
    s.SetVar(builtin_var::alarm, s.Self(var::_SparkleDuration), 0);
    s.SetVar(builtin_var::image_speed, kSparkleAnimation);
    // With the view's left edge at 100 and the sparkle made at x 340, the offset is 240; once the
    // view reaches 130, Step puts x at 370.
    s.Self(var::_XStart) = s.Var(builtin_var::xstart) - kzl::CallScript(s, kzl_Script_VX, 0);
    s.Self(var::_YStart) = s.Var(builtin_var::ystart) - kzl::CallScript(s, kzl_Script_VY, 0);
}

// The two jumps are drawn one after the other, the horizontal first.
void kzl_Object_ObjSparkle_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSparkle_Alarm_0");
    if (!(s.Global(var::SparkleCountdown) > 0)) {
        fn::instance_destroy(s);
        // Destroying the instance does not end the event, so without this return the shared
        // countdown would still drop below zero.
        return;
    }
    s.Global(var::SparkleCountdown) = Value(s.Global(var::SparkleCountdown)) - 1;
    // An alarm fires once, so each jump has to set the next.
    s.SetVar(builtin_var::alarm, s.Self(var::_SparkleDuration), 0);
    s.Self(var::_XStart) = Value(s.Self(var::_XStart)) + SparkleJump(s);
    s.Self(var::_YStart) = Value(s.Self(var::_YStart)) + SparkleJump(s);
}

void kzl_Object_ObjSparkle_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSparkle_Step_0");
    s.SetVar(builtin_var::x, Value(s.Self(var::_XStart)) + kzl::CallScript(s, kzl_Script_VX, 0));
    s.SetVar(builtin_var::y, Value(s.Self(var::_YStart)) + kzl::CallScript(s, kzl_Script_VY, 0));
}

void kzl_Object_ObjSparkle_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSparkle_Draw_0");
    fn::draw_self(s);
}
