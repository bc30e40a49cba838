#include "game/widgets/widgets_stand_ins.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"

// The inventory token's creation values, and its two timers, until its own handlers (slot, drawing, pointer) are
// written.
void kzl_Object_ObjInvToken_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Create_0");
    constexpr int kTokenFallbackSpec = 242;
    constexpr double kTokenTimeoutSeconds = 1.75;
    s.Self(var::_TokenSpec) = kTokenFallbackSpec;
    s.Self(var::_TokenIndex) = 0;
    s.Self(var::_TokenDuration) = 0;
    s.Self(var::_TokenColor) = kNoone;
    s.Self(var::_TokenCount) = 1;
    s.Self(var::_TokenConsumeEnable) = 1;
    s.Self(var::_TokenTimeout) = fn::round(s, s.Var(builtin_var::room_speed) * kTokenTimeoutSeconds);
    s.Self(var::_TokenFlashing) = 1;
    s.Self(var::_TokenAlpha) = 1;
}

void kzl_Object_ObjInvToken_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_0");
    s.Self(var::_TokenConsumeEnable) = 1;
}

void kzl_Object_ObjInvToken_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_1");
    s.Self(var::_TokenFlashing) = 0;
}
