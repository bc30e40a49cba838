#include "game/units/player_state_machine.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/shell/game_log.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_view.h"
#include "game/units/player_auto_move.h"
#include "game/units/player_control.h"
#include "game/units/player_path_step.h"
#include "game/units/powerup_triggers.h"
#include "game/units/predator_prey_signals.h"
#include "game/units/random_move_targets.h"
#include "game/units/state_executors.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_stats.h"
#include "game/units/weighted_grid.h"
#include "game/units/weighted_move.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kGroundMarker = objects::ObjAnimatedTrackTarget;
constexpr int kUnitMarker = objects::ObjAnimatedUnitTarget;
constexpr int kTokenObject = objects::ObjInvToken;
// The state SetUState answers with REST and an error line of its own.
constexpr int kUndefinedState = 32;
// Vitals at or below these let tokens be used: while the animal plays by itself, and under the player's control.
constexpr int kAutoTokenVitals = 22;
constexpr double kPlayerTokenVitals = 13.2;
// The self-moving animal with nobody around pauses for the first 150 of every 1000 steps.
constexpr int kPausePeriod = 1000;
constexpr int kPauseSteps = 150;
// A food source moving this close on both axes (pixels) is reached.
constexpr int kReachedSource = 64;
// The alarm that ends a unit's life on the board.
constexpr int kEndAlarm = 11;
// Steps the animal's own target choice is bypassed after it was caught going back and forth.
constexpr int kOscillationSteps = 24;

bool Unset(const Value& v) { return v == unit::kNotSet; }

// The step's target from a waiting input request, marked as taken.
void TakeRequest(kzl::Scope& s, var::Slot request) {
    const Value r = s.Self(request);
    s.Self(var::_SignalTargX) = kzl::Element(r, 0);
    s.Self(var::_SignalTargY) = kzl::Element(r, 1);
    s.Self(request).SetElement(2, player_control::kTakenRequest);
}

// The pointer's request, else the keyboard's; whether one was taken.
bool TakeInput(kzl::Scope& s) {
    if (Value(s.Self(var::_SignalMousePressed))) {
        TakeRequest(s, var::_PlayerMouseArr);
        return true;
    }
    if (Value(s.Self(var::_SignalKeyboardPressed))) {
        TakeRequest(s, var::_PlayerKbArr);
        return true;
    }
    return false;
}

bool AlarmRunning(kzl::Scope& s, const Value& unit, int alarm) {
    bool running = false;
    WithEach(s, unit, "kzl_Script_UnitStepPlayer",
             [&](kzl::Scope& u) { running = u.Var(builtin_var::alarm, alarm) != -1; });
    return running;
}

void ChaseUnit(kzl::Scope& s, const Value& target) {
    s.Self(var::_SignalTargX) = kzl::TargetVar(target, builtin_var::x);
    s.Self(var::_SignalTargY) = kzl::TargetVar(target, builtin_var::y);
    s.Self(var::_SignalMousePressed) = 1;
}

// What to do about the targeted unit.
enum class Targeted { kFollow, kDrop, kRest };

// The targeted unit and its marker must both be there; the self-moving animal gives it up for a predator, and for
// a unit too strong for it. A food source is reached once it is close and moving, and given up while it sleeps; any
// other unit is given up once its end has begun or it stands on the animal at its nest.
Targeted JudgeTargetedUnit(kzl::Scope& s, bool automatic) {
    const Value target = s.Self(var::_TargInst);
    if (automatic && s.Self(var::_SignalNearPredInst) != unit::kNoone) return Targeted::kDrop;
    if (!fn::instance_exists(s, kUnitMarker) || !fn::instance_exists(s, target)) return Targeted::kDrop;
    const bool source = unit::HasBit(kzl::Member(target, var::_Cat), unit::kImmobileFood);
    if (automatic && !source && kzl::CallScript(s, kzl_Script_GetTooWeakToFight, target)) return Targeted::kDrop;
    const Value tx = kzl::TargetVar(target, builtin_var::x);
    const Value ty = kzl::TargetVar(target, builtin_var::y);
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value state = kzl::Member(target, var::_UState);
    if (source) {
        if (state == unit::kMove && fn::abs(s, tx - x) <= kReachedSource && fn::abs(s, ty - y) <= kReachedSource) {
            s.SetVar(builtin_var::speed, 0);
            return Targeted::kRest;
        }
        if (state == unit::kSleep) return Targeted::kDrop;
    } else if (AlarmRunning(s, target, kEndAlarm)) {
        return Targeted::kDrop;
    } else if (tx == x && ty == y) {
        return kzl::Member(target, var::_SignalNPCAtNest) ? Targeted::kDrop : Targeted::kRest;
    }
    ChaseUnit(s, target);
    return Targeted::kFollow;
}

// The self-moving animal's own target: the auto-move's choice, or, while it is caught going back and forth or when
// the auto-move chose nothing, a random one that becomes its long target.
void ChooseOwnTarget(kzl::Scope& s) {
    if (s.Self(var::_OscillationCountdown) == 0 &&
        kzl::CallScript(s, kzl_Script_IsUnitOscillating, s.Var(builtin_var::x), s.Var(builtin_var::y))) {
        s.Self(var::_OscillationCountdown) = kOscillationSteps;
        kzl::CallScript(s, kzl_Script_SetThreatProcess, 0);
        kzl::CallScript(s, kzl_Script_SetChaseProcess, 0);
    }
    const Value a = kzl::CallScript(s, kzl_Script_UnitStepPlayerAutoMove);
    if (s.Self(var::_OscillationCountdown) == 0 && !Unset(kzl::Element(a, 0))) {
        s.Self(var::_SignalTargX) = kzl::Element(a, 0);
        s.Self(var::_SignalTargY) = kzl::Element(a, 1);
        s.Self(var::_SignalMousePressed) = kzl::Element(a, 2);
        s.Self(var::_SignalKeyboardPressed) = kzl::Element(a, 3);
        return;
    }
    kzl::CallScript(s, kzl_Script_UnitStepNPCMoveRandom);
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, s.Self(var::_SignalTargX), s.Self(var::_SignalTargY));
    s.Global(var::AutoPlayArr).SetElement(0, s.Self(var::_SignalTargX));
    s.Global(var::AutoPlayArr).SetElement(1, s.Self(var::_SignalTargY));
    s.Self(var::_SignalMousePressed) = 1;
}

void UseTokensWhenLow(kzl::Scope& s, bool automatic) {
    if (!(Value(s.Global(var::OneSecondTask1)) || Value(s.Global(var::OneSecondTask2)) ||
          Value(s.Global(var::OneSecondTask3))) ||
        !fn::instance_exists(s, kTokenObject) || s.Self(var::_PlayerIsDoomed) != 0) {
        return;
    }
    const Value limit = automatic ? Value(kAutoTokenVitals) : Value(kPlayerTokenVitals);
    if (kzl::CallScript(s, kzl_Script_IsLowVitals, s.Var(builtin_var::id), limit)) {
        kzl::CallScript(s, kzl_Script_UnitStepPlayerPowerupTrig, automatic ? 1 : 0);
    }
}

// The state's own rules: a state to answer at once, or none (0) to go on with the common part.
Value ExecState(kzl::Scope& s, const Value& prefix, bool automatic) {
    const Value state = s.Self(var::_UState);
    const bool snapped = static_cast<bool>(Value(s.Self(var::_SignalSnapped)));
    if (state == unit::kRest) {
        if (snapped) {
            if (TakeInput(s)) {
                s.Self(var::_SignalNewTurn) = 1;
            } else if (automatic && s.Var(builtin_var::speed) == 0 &&
                       Value(s.Global(var::HeartBeat)) % kPausePeriod < kPauseSteps &&
                       Value(s.Self(var::_PlayerPredCount)) + s.Self(var::_PlayerEnemyCount) == 0) {
                return unit::kRest;
            }
        }
        if (!Value(s.Self(var::_SignalNewTurn)) && !Value(s.Self(var::_SignalMousePressed)) &&
            !Value(s.Self(var::_SignalKeyboardPressed)) && !fn::instance_exists(s, kGroundMarker) &&
            !fn::instance_exists(s, kUnitMarker)) {
            return unit::kRest;
        }
    } else if (state == unit::kMove) {
        s.Self(var::_NPCIdleCount) = 0;
        s.Self(var::_SignalNewTurn) = 1;
        kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
        if (snapped) {
            TakeInput(s);
        } else if (s.Var(builtin_var::speed) != 0) {
            return unit::kMove;
        } else if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_ELog,
                            prefix + "Error Trap: Exec State MOVE=>REST _SignalSnapped != 0 But speed ==0)");
        }
    } else if (state == unit::kSleep) {
        if (Value(s.Self(var::_PlayerIsDoomed))) return unit::kSleep;
    } else if (state == kUndefinedState) {
        return kUndefinedState;
    } else if (state != unit::kInactive) {
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_ELog, prefix + "DIAGN: INVALID Execute State: ", state,
                            " Forced Exec State to=>REST");
        }
        return unit::kRest;
    }
    return 0;
}

}  // namespace

TaggedValue& kzl_Script_UnitStepPlayer(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepPlayer");
    const Value prefix = Value("@UnitStepPlayer ") + s.Self(var::_Tag) + ", State:" +
                         kzl::CallScript(s, kzl_Script_UStateToStr, s.Self(var::_UState)) + "," +
                         kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y)) + " ";
    s.Self(var::_SignalThreatNow) = 0;
    s.Self(var::_SignalChaseNow) = 0;
    s.Self(var::_SignalNearPredInst) = unit::kNoone;
    s.Self(var::_SignalNearPreyInst) = unit::kNoone;
    s.Self(var::_SignalBestX) = unit::kNotSet;
    s.Self(var::_SignalBestY) = unit::kNotSet;

    s.Self(var::_SignalMousePressed) = kzl::CallScript(s, kzl_Script_GetPlayerMouse);
    s.Self(var::_SignalKeyboardPressed) = kzl::CallScript(s, kzl_Script_GetPlayerKbGamepad);
    s.Self(var::_SignalTargX) = unit::kNotSet;
    s.Self(var::_SignalTargY) = unit::kNotSet;

    if (Value(s.Self(var::_SignalSnapped))) {
        const Value inactive = kzl::CallScript(s, kzl_Script_ExecINACTIVEState);
        if (inactive != 0) return Return(result, inactive);
    }
    const bool automatic = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsAutoPlayer));
    UseTokensWhenLow(s, automatic);
    const Value decided = ExecState(s, prefix, automatic);
    if (decided != 0) return Return(result, decided);

    const Value next = s.Self(var::_UState);
    kzl::CallScript(s, kzl_Script_SetUnitWeightedGrid);
    kzl::CallScript(s, kzl_Script_SetUnitWeightedMove);
    if (automatic && Unset(s.Self(var::_SignalTargX))) kzl::CallScript(s, kzl_Script_GetSignalPlayerPredPrey);

    if (Unset(s.Self(var::_SignalTargX)) &&
        (fn::instance_exists(s, s.Self(var::_TargInst)) || fn::instance_exists(s, kUnitMarker))) {
        const Targeted judged = JudgeTargetedUnit(s, automatic);
        if (judged == Targeted::kRest) return Return(result, unit::kRest);
        if (judged == Targeted::kDrop) {
            kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 0, s.Self(var::_TargInst));
            kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
            return Return(result, unit::kRest);
        }
    }
    if (automatic && Unset(s.Self(var::_SignalTargX)) && s.Self(var::_UState) != unit::kSleep) ChooseOwnTarget(s);

    const Value lx = s.Self(var::_LTargetX);
    if (Unset(s.Self(var::_SignalTargX)) && !Unset(lx)) {
        const Value ly = s.Self(var::_LTargetY);
        if (lx == s.Var(builtin_var::x) && ly == s.Var(builtin_var::y)) {
            s.Self(var::_LTargetX) = unit::kNotSet;
            s.Self(var::_LTargetY) = unit::kNotSet;
            return Return(result, unit::kRest);
        }
        s.Self(var::_SignalTargX) = lx;
        s.Self(var::_SignalTargY) = ly;
        if (!Value(s.Self(var::_SignalNewTurn))) return Return(result, unit::kRest);
    }
    if (Unset(s.Self(var::_SignalTargX))) return Return(result, unit::kRest);
    kzl::CallScript(s, kzl_Script_UnitStepPlayerSpeed, s.Self(var::_SignalTargX), s.Self(var::_SignalTargY),
                    s.Self(var::_SignalKeyboardPressed));
    if (s.Var(builtin_var::speed) != 0) {
        kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
        return Return(result, unit::kMove);
    }
    return Return(result, next);
}
