#include "game/units/state_executors.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/units/board_view.h"
#include "game/units/player_animal.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"

using kzl::Return;
using kzl::Value;

namespace {

// No state: the step's own logic decides.
constexpr int kNoState = 0;
// The game state's bit that play runs.
constexpr int64_t kGameReadyBit = 1;
// A food source moves again in the last seconds of its used-up period, and is removed then when its vitals are
// used up to this level.
constexpr int kSourceWakingSeconds = 3;
constexpr double kSourceSpentLevel = 0.999;
// Inactive periods: the type of a grabber's hold on its catch and of the freeze while the game is not running,
// the freeze's length (practically endless), and the animation code that ends a period.
constexpr int kGrabType = 1;
constexpr int kFreezeType = 3;
constexpr double kFreezeSteps = 2147000000;
constexpr int kPeriodEndAnim = 3;
// Category bits of a grabber and of a unit that has started flying off.
constexpr int64_t kGrabberBit = 0x1;
constexpr int64_t kFlyingOffBit = 0x2;
// The legacy view reader's code of a view's width.
constexpr int kViewWidthCode = 2;

Value OwnId(kzl::Scope& s) { return s.Var(builtin_var::id); }

void EndInactivePeriod(kzl::Scope& s) { kzl::CallScript(s, kzl_Script_SetUnitInactiveCount, 0, 0, kPeriodEndAnim); }

// The common start of a flight off the board, for the grabber and its catch: marked, out of any period, with no
// long target, not moving on its own and leaving.
void StartFlyingOff(kzl::Scope& s) {
    s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | kFlyingOffBit);
    EndInactivePeriod(s);
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
    s.SetVar(builtin_var::speed, 0);
    s.Self(var::_NPCIsExiting) = 1;
}

}  // namespace

TaggedValue& kzl_Script_ExecNPCSourceState(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ExecNPCSourceState");
    const Value count = s.Self(var::_InactiveCount);
    if (count == 0) return Return(result, unit::kRest);
    if (count < s.Var(builtin_var::room_speed) * kSourceWakingSeconds) {
        if (kzl::CallScript(s, kzl_Script_IsLowVitals, OwnId(s), kSourceSpentLevel)) fn::instance_destroy(s);
        return Return(result, unit::kMove);
    }
    return Return(result, unit::kSleep);
}

// While the game does not run, every unit is frozen in its first snapped step: an ordinary unit stops and forgets
// its long target, the player's animal is reset. A unit already inactive keeps its own period.
TaggedValue& kzl_Script_ExecINACTIVEState(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ExecINACTIVEState");
    if ((Value(s.Global(var::GState)).Int64() & kGameReadyBit) == 0) {
        if (s.Self(var::_UState) != unit::kInactive) {
            kzl::CallScript(s, kzl_Script_SetUnitInactiveCount, kFreezeSteps, kFreezeType, kPeriodEndAnim);
            if (s.Self(var::_UnitType) != unit::kPlayerKind) {
                s.SetVar(builtin_var::speed, 0);
                kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
            } else {
                kzl::CallScript(s, kzl_Script_ResetPlayer);
            }
        }
        return Return(result, unit::kInactive);
    }
    if (s.Self(var::_InactiveType) == kFreezeType) {
        EndInactivePeriod(s);
        return Return(result, unit::kRest);
    }
    const Value count = s.Self(var::_InactiveCount);
    if (count > 0) {
        if (count == 1) s.Self(var::_CollisionInst) = unit::kNoone;
        if (unit::HasBit(s.Self(var::_Cat), kGrabberBit) && s.Self(var::_InactiveType) == kGrabType &&
            kzl::CallScript(s, kzl_Script_ExecTriggerGrabberState) > 0.5) {
            return Return(result, unit::kFly);
        }
        return Return(result, unit::kInactive);
    }
    if (s.Self(var::_UState) == unit::kInactive) {
        EndInactivePeriod(s);
        return Return(result, unit::kRest);
    }
    return Return(result, kNoState);
}

// The catch's state is written directly: it keeps its previous state and no transition is checked. A grabber
// left of the view's middle flies up and to the right, any other up and to the left. The player's animal is never
// carried off; a room without one does not stop the flight.
TaggedValue& kzl_Script_ExecTriggerGrabberState(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ExecTriggerGrabberState");
    const Value grabbed = s.Self(var::_GrabbedInst);
    const Value player = s.Global(var::PlayerInst);
    if (s.Self(var::_IsNPCGrabberFlyAway) == 0 || s.Self(var::_UnitType) == unit::kPlayerKind ||
        unit::HasBit(s.Self(var::_Cat), kFlyingOffBit) || !fn::instance_exists(s, grabbed) ||
        (fn::instance_exists(s, player) &&
         kzl::TargetVar(grabbed, builtin_var::id) == kzl::TargetVar(player, builtin_var::id))) {
        return Return(result, 0);
    }
    const Value grabber = OwnId(s);
    const Value grabberState = s.Self(var::_UState);
    WithEach(s, player, "kzl_Script_ExecTriggerGrabberState", [&](kzl::Scope& p) {
        const Value target = p.Self(var::_TargInst);
        if (!fn::instance_exists(p, target)) return;
        const Value playersCatch = p.Self(var::_GrabbedInst);
        if ((target == grabber && grabberState != unit::kSleep) ||
            (fn::instance_exists(p, playersCatch) && target == kzl::TargetVar(playersCatch, builtin_var::id))) {
            kzl::CallScript(p, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
        }
    });
    StartFlyingOff(s);
    const Value halfWidth = Value::Int64(kzl::CallScript(s, kzl_Script___view_get, kViewWidthCode, 0).Int64() / 2);
    const Value walk = s.Global(var::SPEED_WALK);
    const Value middle = kzl::CallScript(s, kzl_Script_VX, halfWidth);
    s.Self(var::_NPCHSpeed) = s.Var(builtin_var::x) < middle ? walk : Value(0) - walk;
    s.Self(var::_NPCVSpeed) = Value(0) - walk;
    WithEach(s, grabbed, "kzl_Script_ExecTriggerGrabberState", [](kzl::Scope& c) {
        StartFlyingOff(c);
        c.Self(var::_ShadowScale) = 0;
        c.Self(var::_ImageSpeed) = 0;
        c.Self(var::_UState) = unit::kFly;
    });
    return Return(result, 1);
}
