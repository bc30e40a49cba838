#include "game/shell/frame_rate_display.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/utility/logic_helpers.h"

using kzl::Value;

namespace {

// The ring holds one second of samples at the room speed, within these bounds.
constexpr int kFpsRingMin = 5;
constexpr int kFpsRingMax = 100;
// Colours of the line (0xBBGGRR), chosen by DisplayFps: at speed, below speed, at speed with a crowded room.
constexpr int kFpsGreen = 65280;
constexpr int kFpsRed = 255;
constexpr int kFpsYellow = 65535;
constexpr int kFpsLineX = 512;
constexpr int kFpsLineY = 2;

}  // namespace

void kzl_Object_ObjFps_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_PreCreate_0");
    fn::event_inherited(s);
}

// The ring's length is fixed here: a later change of room speed does not resize it.
void kzl_Object_ObjFps_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_Create_0");
    const Value n = fn::clamp(s, s.Var(builtin_var::room_speed), kFpsRingMin, kFpsRingMax);
    s.Self(var::_FpsArr) = 0;
    s.Self(var::_FpsArr).SetElement(static_cast<int32_t>((n - 1).Int64()), 0);
    s.Self(var::_FpsIx) = n;  // past the end, so the first sample goes to index 0
    s.Self(var::_FpsHeartbeat) = 0;
    s.Self(var::_FpsAverage) = 0;
    s.Self(var::_FpsColorFast) = kFpsGreen;
    s.Self(var::_FpsColorSlow) = kFpsRed;
    s.Self(var::_FpsColorHeavy) = kFpsYellow;
    s.Self(var::_FpsX) = kFpsLineX;
    s.Self(var::_FpsY) = kFpsLineY;
}

// The first average comes at the (n - 1)-th sample, while the ring's last slot still holds its start value 0; then
// one every n samples. With DebugFPS off the samples and the average keep their values.
void kzl_Object_ObjFps_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_Step_1");
    if (!Value(s.Global(var::DebugFPS))) return;
    s.Self(var::_FpsHeartbeat) = Value(s.Self(var::_FpsHeartbeat)) + 1;
    const Value n = fn::array_length_1d(s, s.Self(var::_FpsArr));
    s.Self(var::_FpsIx) = Value(s.Self(var::_FpsIx)) + 1;
    if (Value(s.Self(var::_FpsIx)) >= n) s.Self(var::_FpsIx) = 0;
    s.Self(var::_FpsArr).SetElement(static_cast<int32_t>(Value(s.Self(var::_FpsIx)).Int64()),
                                    s.Var(builtin_var::fps_real));
    if (kzl::CallScript(s, kzl_Script_GetMod, Value(s.Self(var::_FpsHeartbeat)), n) != n - 1) return;
    Value sum = 0;
    const Value ring = s.Self(var::_FpsArr);
    for (int32_t i = 0; Value(i) < n; ++i) sum += kzl::Element(ring, i);
    s.Self(var::_FpsAverage) = sum;
    if (n > 0) s.Self(var::_FpsAverage) = fn::round(s, sum / n);
}

void kzl_Object_ObjFps_Draw_0(CInstance*, CInstance*) {}

void kzl_Object_ObjFps_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_Draw_73");
    kzl::CallScript(s, kzl_Script_DisplayFps);
}

void kzl_Object_ObjFps_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_Destroy_0");
    s.Self(var::_FpsArr) = 0;
}

void kzl_Object_ObjFps_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFps_Other_3");
    fn::instance_destroy(s);
}
