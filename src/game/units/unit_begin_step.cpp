#include "game/units/unit_begin_step.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_queries.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_processes.h"
#include "game/units/vitals.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDoneState = 4;
// The game states in which only the signals are refreshed: PAUSE (2) and NOT_READY (6).
constexpr int64_t kHeldStates = 2 | 4;
// Power-ups whose running cures poison.
constexpr int kCuringPowerups[] = {4, 7};
constexpr int kMostPowerupSeconds = 100;
constexpr double kMostSlowDown = 2147000000;
// Rain waters a unit by this fraction of its hydration loss rate.
constexpr int kRainShare = 4;

// Decreases a positive count by one; answers whether it has thereby reached 0.
bool CountDown(kzl::Scope& s, var::Slot count) {
    if (!(Value(s.Self(count)) > 0)) return false;
    s.Self(count) = Value(s.Self(count)) - 1;
    return Value(s.Self(count)) == 0;
}

void RefreshNestSignal(kzl::Scope& s) {
    const Value nest = s.Self(var::_NestInst);
    if (Value(s.Self(var::_NestObjectType)) == unit::kNoone || !fn::instance_exists(s, nest)) return;
    const bool atNest = s.Var(builtin_var::x) == kzl::TargetVar(nest, builtin_var::xstart) &&
                        s.Var(builtin_var::y) == kzl::TargetVar(nest, builtin_var::ystart);
    s.Self(var::_SignalNPCAtNest) = atNest ? 1 : 0;
}

// A still unit heals twice as fast and loses food and, in dry weather, water half as fast; rain waters every unit.
void ApplyVitalRates(kzl::Scope& s) {
    const Value rest = s.Var(builtin_var::speed) == 0 ? 2 : 1;
    kzl::CallScript(s, kzl_Script_SetUnitHealth,
                    Value(s.Self(var::_VitalHealth)) + Value(s.Self(var::_VitalRateHealthGain)) * rest);
    kzl::CallScript(s, kzl_Script_SetUnitFood,
                    Value(s.Self(var::_VitalFood)) - Value(s.Self(var::_VitalRateFoodLoss)) / rest);
    const Value hydrationLoss = s.Self(var::_VitalRateHydrationLoss);
    if (Value(s.Global(var::IsWetWeather))) {
        kzl::CallScript(s, kzl_Script_SetUnitHydration,
                        Value(s.Self(var::_VitalHydration)) + hydrationLoss / kRainShare);
    } else {
        kzl::CallScript(s, kzl_Script_SetUnitHydration, Value(s.Self(var::_VitalHydration)) - hydrationLoss / rest);
    }
}

void CountDownPowerups(kzl::Scope& s) {
    const int64_t kinds = fn::array_length_1d(s, s.Self(var::_PlayerPowerupCountArr)).Int64();
    for (int32_t i = 0; i < kinds; ++i) {
        const Value count = kzl::Element(s.Self(var::_PlayerPowerupCountArr), i);
        if (count > 0) {
            s.Self(var::_PlayerPowerupCountArr).SetElement(i, fn::clamp(s, count - 1, 0, kMostPowerupSeconds));
        }
    }
    for (int kind : kCuringPowerups) {
        if (kzl::Element(s.Self(var::_PlayerPowerupCountArr), kind) > 0) s.Self(var::_Poisoned) = 0;
    }
}

// A unit stays poisoned only while its slowed motion lasts.
void CountDownSlowDown(kzl::Scope& s) {
    const Value slowDown = s.Self(var::_SignalMotionSlowDown);
    if (slowDown > 0) {
        s.Self(var::_SignalMotionSlowDown) = fn::clamp(s, slowDown - 1, 0, kMostSlowDown);
    } else {
        s.Self(var::_Poisoned) = 0;
    }
}

}  // namespace

// A unit waiting to come back deactivates itself and still finishes this begin step; the level's region
// activation switches it on again each step until its time has come.
TaggedValue& kzl_Script_UnitBeginStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitBeginStep");
    const Value state = s.Global(var::GState);
    if (state == kDoneState) {
        s.SetVar(builtin_var::speed, 0);
        return Return(result, 0);
    }
    if (Value(s.Self(var::_TimeToResurrection)) > s.Global(var::HeartBeat)) {
        fn::instance_deactivate_object(s, s.Var(builtin_var::id));
    }
    s.Self(var::_SignalSnapped) = kzl::CallScript(s, kzl_Script_GetUnitSnapped);
    RefreshNestSignal(s);
    if ((state.Int64() & kHeldStates) != 0) return Return(result, 0);

    if (Value(s.Self(var::_BhvCountMax)) > 0 && Value(s.Self(var::_BhvCount)) > 0) {
        s.Self(var::_BhvCount) = Value(s.Self(var::_BhvCount)) - 1;
    }
    if (CountDown(s, var::_InactiveCount)) s.Self(var::_InactiveType) = Value::Int64(0);
    if (CountDown(s, var::_NPCThreatCountDown)) kzl::CallScript(s, kzl_Script_SetThreatProcess, false);
    if (CountDown(s, var::_NPCChaseCountDown)) kzl::CallScript(s, kzl_Script_SetChaseProcess, false);
    CountDown(s, var::_OscillationCountdown);

    if (!Value(s.Global(var::OneSecondTask2))) return Return(result, 0);
    ApplyVitalRates(s);
    if (Value(s.Self(var::_UnitType)) == unit::kPlayerKind) CountDownPowerups(s);
    CountDownSlowDown(s);
    return Return(result, 0);
}
