#include "game/units/npc_state_machine.h"

#include <cstdint>
#include <optional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/shell/game_log.h"
#include "game/units/behaviour_programme.h"
#include "game/units/food_web.h"
#include "game/units/move_targets.h"
#include "game/units/npc_forced_pause.h"
#include "game/units/npc_path_step.h"
#include "game/units/predator_prey_signals.h"
#include "game/units/random_move_targets.h"
#include "game/units/state_executors.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_resurrection.h"
#include "game/units/vitals.h"
#include "game/units/weighted_grid.h"
#include "game/units/weighted_move.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// A state that no unit should be in: it is handed back unchanged, and SetUState logs it and makes the unit rest.
constexpr int kRefusedState = 32;

// Category bits: carries what it grabs while flying; takes to the air from rest; hides from a predator.
constexpr int64_t kCarrierBit = 0x1;
constexpr int64_t kTakesOffBit = 0x2;
constexpr int64_t kHiderBit = 0x800;

// Idle turns above this mean the unit is stuck.
constexpr int kStuckIdleTurns = 8;
// A stuck unit looks for an open line this many cells long, and goes straight on for one cell fewer once it has one.
constexpr int kEscapeCells = 4;
// Per-cent chances: a hider hiding from an adjacent predator; a unit far from home turning back; a sleeper waking;
// a flier turning about (after its own reconsideration chance); a trapped unit resting.
constexpr int kAdjacentHideChance = 4;
constexpr int kStrayBackChance = 20;
constexpr int kWakeChance = 2;
constexpr int kFlierTurnChance = 10;
constexpr int kTrappedRestChance = 5;
// A unit strays when it is farther than this many view widths from its start column.
constexpr int kStrayViewWidths = 2;
// Slow-downs: at vitals this low; when the draw is below 25 and the player's animal, playing by itself, is the prey
// within this many pixels; when the draw is below 15 in the easiest mode.
constexpr int kSlowingVitalsLevel = 20;
constexpr int kAutoPlayerDraw = 25;
constexpr int kPlayerNearPixels = 96;
constexpr int kEasyModeDraw = 15;
constexpr int kEasyMode = 0;
// A flier above the stage climbs ever slower, but at least this much a step.
constexpr double kClimbFade = 0.98;
constexpr double kLeastClimb = 0.2;
// A flier leaves the board this far past its left and top edges, its right edge and the stage's bottom.
constexpr int kLeaveBeyondStart = -64;
constexpr int kLeaveBeyondRight = 32;
constexpr int kLeaveBeyondBottom = 64;
// A carried unit draws above the board.
constexpr int kCarriedLayer = -10000;
constexpr double kLargestCount = 2147000000;

// Each state's own handling either settles the next state or leaves it to the decision common to all (none).
using Settled = std::optional<Value>;

bool HasCat(kzl::Scope& s, int64_t bit) { return unit::HasBit(s.Self(var::_Cat), bit); }

bool ThreatOrChase(kzl::Scope& s) {
    return Value(s.Self(var::_SignalThreatRecently)) || Value(s.Self(var::_SignalChaseRecently));
}

// The message behind the unit's id, state and position, only while Diagn is on.
void Diagnose(kzl::Scope& s, const Value& message) {
    if (!Value(s.Global(var::Diagn))) return;
    const Value prefix = Value("]] NPC Step: ") + kzl::CallScript(s, kzl_Script_IdToStr, s.Var(builtin_var::id)) +
                         kzl::CallScript(s, kzl_Script_UStateToStr, s.Self(var::_UState)) + " " +
                         kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y)) +
                         " - ";
    kzl::CallScript(s, kzl_Script_ELog, prefix + message);
}

void ResetStepSignals(kzl::Scope& s) {
    s.Self(var::_SignalThreatNow) = 0;
    s.Self(var::_SignalChaseNow) = 0;
    s.Self(var::_SignalNearPredInst) = unit::kNoone;
    s.Self(var::_SignalNearPreyInst) = unit::kNoone;
    for (var::Slot slot : {var::_SignalBestX, var::_SignalBestY, var::_SignalTargX, var::_SignalTargY}) {
        s.Self(slot) = unit::kNotSet;
    }
}

void Stop(kzl::Scope& s) { s.SetVar(builtin_var::speed, 0); }

void ForgetLongTarget(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
}

void HoldPlace(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, s.Var(builtin_var::x), s.Var(builtin_var::y));
}

void RateCells(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitWeightedGrid);
    kzl::CallScript(s, kzl_Script_SetUnitWeightedMove);
}

bool PredatorSensed(kzl::Scope& s) { return s.Self(var::_SignalNearPredInst) != unit::kNoone; }

// Within a cell both ways, its edge included.
bool PredatorAdjacent(kzl::Scope& s) {
    return static_cast<bool>(
        kzl::CallScript(s, kzl_Script_IsUnitCloseby, s.Self(var::_SignalNearPredInst), unit::kCell, unit::kCell));
}

// Closer than a cell both ways, and still there.
bool PredatorOnTop(kzl::Scope& s) {
    const Value predator = s.Self(var::_SignalNearPredInst);
    if (!fn::instance_exists(s, predator)) return false;
    return fn::abs(s, s.Var(builtin_var::x) - kzl::TargetVar(predator, builtin_var::x)) < unit::kCell &&
           fn::abs(s, s.Var(builtin_var::y) - kzl::TargetVar(predator, builtin_var::y)) < unit::kCell;
}

// Drops into sleep where it stands, its next turn a whole period away.
Value Hide(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_ForceSynchCount, s.Self(var::_SynchCountMax));
    HoldPlace(s);
    kzl::CallScript(s, kzl_Script_ForceUnitBehavior, unit::kSleep);
    return unit::kSleep;
}

// The programme's sleep is kept only by a unit without a nest, with no predator sensed and the player's animal
// outside two thirds of its vision across and half of it down.
bool SleepsUndisturbed(kzl::Scope& s) {
    const Value vision = s.Self(var::_Vision);
    const Value dx = Value::Int64((vision * 2 / 3).Int64());
    const Value dy = Value::Int64((vision / 2).Int64());
    return s.Self(var::_NestObjectType) == unit::kNoone && !PredatorSensed(s) &&
           !kzl::CallScript(s, kzl_Script_IsUnitCloseby, s.Global(var::PlayerInst), dx, dy);
}

Settled RestStep(kzl::Scope& s) {
    if (s.Self(var::_SignalSnapped) == 0) Diagnose(s, "DIAGN: Error Trap: FSM: REST State _SignalSnapped != 0");
    if (HasCat(s, kTakesOffBit)) return Value(unit::kFly);
    if (s.Self(var::_SignalNewTurn) == 0) return Value(unit::kRest);
    kzl::CallScript(s, kzl_Script_GetSignalNPCPredPrey);
    if (HasCat(s, kHiderBit) && PredatorSensed(s)) {
        const bool staysInProgramme = PredatorAdjacent(s) && !Chance(s, kAdjacentHideChance);
        if (!staysInProgramme) return Hide(s);
    }
    RateCells(s);
    if (ThreatOrChase(s)) return std::nullopt;
    if (s.Self(var::_BhvCount) == 0) kzl::CallScript(s, kzl_Script_SetNextUnitBehavior);
    const Value wanted = s.Self(var::_BhvState);
    if (wanted == unit::kRest || wanted == unit::kMove) return wanted;
    if (wanted == unit::kSleep && SleepsUndisturbed(s)) return wanted;
    return std::nullopt;
}

bool Strayed(kzl::Scope& s) {
    return fn::abs(s, s.Var(builtin_var::x) - s.Var(builtin_var::xstart)) >
           Value(s.Global(var::ViewWidth)) * kStrayViewWidths;
}

// One more cell straight on in the current direction, while a forced straight move lasts.
Settled ForcedStraightMove(kzl::Scope& s) {
    if (!(s.Self(var::_NPCForcedMoveCount) > 0)) return std::nullopt;
    s.Self(var::_NPCForcedMoveCount) = fn::clamp(s, Value(s.Self(var::_NPCForcedMoveCount)) - 1, 0, kLargestCount);
    if (!(s.Var(builtin_var::speed) > 0)) return std::nullopt;
    return kzl::CallScript(s, kzl_Script_UnitStepNPCSpeed,
                           s.Var(builtin_var::x) + s.Var(builtin_var::hspeed) * unit::kCell,
                           s.Var(builtin_var::y) + s.Var(builtin_var::vspeed) * unit::kCell, 1);
}

// A moving unit takes a turn in every step, and decides only once it stands on a cell.
Settled MoveStep(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
    s.Self(var::_SignalNewTurn) = 1;
    if (s.Self(var::_SignalSnapped) == 0) {
        if (s.Var(builtin_var::speed) != 0) return Value(unit::kMove);
        Diagnose(s, "DIAGN: ERROR TRAP: State MOVE _SignalSnapped != 0 But speed ==0)");
        return Value(unit::kRest);
    }
    s.Self(var::_NPCIdleCount) = 0;
    kzl::CallScript(s, kzl_Script_GetSignalNPCPredPrey);
    RateCells(s);
    const bool arrived = s.Var(builtin_var::x) == s.Self(var::_LTargetX) &&
                         s.Var(builtin_var::y) == s.Self(var::_LTargetY);
    if (arrived || s.Var(builtin_var::speed) == 0) {
        Stop(s);
        ForgetLongTarget(s);
    }
    if (HasCat(s, kHiderBit) && PredatorSensed(s) && !PredatorAdjacent(s)) return Hide(s);
    if (Strayed(s) && Chance(s, kStrayBackChance)) {
        Stop(s);
        kzl::CallScript(s, kzl_Script_SetChaseProcess, false);
        kzl::CallScript(s, kzl_Script_SetThreatProcess, false);
        ForgetLongTarget(s);
        return Value(unit::kRest);
    }
    if (Settled straight = ForcedStraightMove(s)) return straight;
    const bool movingEntry = s.Self(var::_BhvState) == unit::kMove && s.Self(var::_BhvCount) > 0;
    if (!ThreatOrChase(s) && !movingEntry) return Value(unit::kRest);
    return std::nullopt;
}

void CarryCatch(kzl::Scope& s) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    WithEach(s, Value(s.Self(var::_GrabbedInst)), "kzl_Script_UnitStepNPC", [&](kzl::Scope& caught) {
        caught.SetVar(builtin_var::speed, 0);
        caught.SetVar(builtin_var::x, x + caught.Self(var::_NPCGrabOffsetX));
        caught.SetVar(builtin_var::y, y + caught.Self(var::_NPCGrabOffsetY));
        caught.Self(var::_LayerId) = kCarriedLayer;
    });
}

bool OffTheBoard(kzl::Scope& s) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    return y < kLeaveBeyondStart || x < kLeaveBeyondStart ||
           x > s.Var(builtin_var::room_width) + kLeaveBeyondRight ||
           y > Value(s.Global(var::StageBottom)) + kLeaveBeyondBottom;
}

// The flier and its catch leave the board until their resurrection.
void LeaveBoard(kzl::Scope& s) {
    WithEach(s, Value(s.Self(var::_GrabbedInst)), "kzl_Script_UnitStepNPC", [](kzl::Scope& caught) {
        caught.Self(var::_GrabberInst) = unit::kNoone;
        kzl::CallScript(caught, kzl_Script_SetUnitResurrection, false);
    });
    s.Self(var::_GrabbedInst) = unit::kNoone;
    kzl::CallScript(s, kzl_Script_SetUnitResurrection, false);
}

// A flier steers itself unless it is carried: now and then it turns about, above the stage it keeps climbing, it
// takes its catch along, and past the board's edges it leaves. While leaving the level it keeps its vitals full.
Value FlyStep(kzl::Scope& s) {
    if (s.Self(var::_GrabberInst) == unit::kNoone) {
        if (Chance(s, s.Self(var::_NPCSPEEDFREQ)) && Chance(s, kFlierTurnChance)) {
            s.Self(var::_NPCHSpeed) = Value(0) - s.Self(var::_NPCHSpeed);
        }
        s.SetVar(builtin_var::hspeed, s.Self(var::_NPCHSpeed));
        if (s.Var(builtin_var::y) < s.Global(var::StageTop)) {
            const Value climb =
                fn::clamp(s, fn::abs(s, s.Self(var::_NPCVSpeed)) * kClimbFade, kLeastClimb, kLargestCount);
            s.Self(var::_NPCVSpeed) = Value(0) - climb;
        }
        s.SetVar(builtin_var::vspeed, s.Self(var::_NPCVSpeed));
        if (HasCat(s, kCarrierBit)) CarryCatch(s);
        if (OffTheBoard(s)) LeaveBoard(s);
    }
    if (Value(s.Self(var::_NPCIsExiting))) {
        for (CompiledScript setter : {kzl_Script_SetUnitHealth, kzl_Script_SetUnitFood, kzl_Script_SetUnitHydration}) {
            kzl::CallScript(s, setter, 100);
        }
    }
    return unit::kFly;
}

Settled SleepStep(kzl::Scope& s) {
    if (s.Self(var::_SignalSnapped) == 0) {
        Diagnose(s, "DIAGN: Error Trap: FSM: SLEEP State and _SignalSnapped != 0");
    }
    if (s.Self(var::_SignalNewTurn) == 0) return Value(unit::kSleep);
    if (Chance(s, kWakeChance) && !HasCat(s, kHiderBit) && s.Self(var::_NestObjectType) == unit::kNoone) {
        if (s.Self(var::_BhvState) == unit::kSleep) s.Self(var::_BhvCount) = 1;
        return Value(unit::kRest);
    }
    kzl::CallScript(s, kzl_Script_GetSignalNPCPredPrey);
    if (s.Self(var::_BhvState) == unit::kSleep && s.Self(var::_BhvCount) > 0) return Value(unit::kSleep);
    RateCells(s);
    if (HasCat(s, kHiderBit) && PredatorOnTop(s)) return Value(unit::kRest);
    const bool atNest = s.Self(var::_SignalNPCAtNest) == 1;
    if (s.Self(var::_SignalThreatRecently) == 1 && atNest) {
        if (s.Self(var::_BhvState) == unit::kSleep && s.Self(var::_BhvCount) == 0) {
            kzl::CallScript(s, kzl_Script_ForceUnitBehavior, unit::kSleep);
        }
        return Value(unit::kSleep);
    }
    if (s.Self(var::_SignalThreatRecently) == 0 && s.Self(var::_SignalChaseRecently) == 0 && !atNest &&
        s.Self(var::_NestObjectType) == unit::kNoone) {
        return Value(unit::kRest);
    }
    return std::nullopt;
}

Settled Dispatch(kzl::Scope& s) {
    const Value state = s.Self(var::_UState);
    if (state == unit::kRest) return RestStep(s);
    if (state == unit::kMove) return MoveStep(s);
    if (state == unit::kFly) return FlyStep(s);
    if (state == unit::kSleep) return SleepStep(s);
    if (state == unit::kInactive) {
        Diagnose(s, "DIAGN: Error Trap: FSM INALID INACTIVE State");
        return std::nullopt;
    }
    if (state == kRefusedState) return state;
    Diagnose(s, Value("DIAGN: Wrong Execute State: ") + fn::string(s, state) + " Forced Exec State NONE=>IDLE");
    Stop(s);
    return std::nullopt;
}

// In its nest a threatened unit sleeps there, a chasing one stops and rests.
Settled ShelterInNest(kzl::Scope& s) {
    if (!Value(s.Self(var::_SignalNPCAtNest))) return std::nullopt;
    if (Value(s.Self(var::_SignalThreatRecently))) {
        HoldPlace(s);
        kzl::CallScript(s, kzl_Script_ForceUnitBehavior, unit::kSleep);
        return Value(unit::kSleep);
    }
    if (Value(s.Self(var::_SignalChaseRecently))) {
        HoldPlace(s);
        Stop(s);
        kzl::CallScript(s, kzl_Script_ForceUnitBehavior, unit::kRest);
        return Value(unit::kRest);
    }
    return std::nullopt;
}

// The speed step takes the slower class until the begin step counts the slow-down back to 0.
void SlowDown(kzl::Scope& s) {
    if (s.Self(var::_SignalMotionSlowDown) == 0) s.Self(var::_SignalMotionSlowDown) = 1;
}

// The prey this unit senses is the player's animal, within three cells both ways.
bool PlayerIsNearPrey(kzl::Scope& s) {
    const Value prey = s.Self(var::_SignalNearPreyInst);
    const Value player = s.Global(var::PlayerInst);
    return fn::instance_exists(s, prey) && fn::instance_exists(s, player) &&
           kzl::TargetVar(prey, builtin_var::id) == kzl::TargetVar(player, builtin_var::id) &&
           kzl::CallScript(s, kzl_Script_IsUnitCloseby, player, kPlayerNearPixels, kPlayerNearPixels);
}

// Low vitals slow a unit; so, by the draw, does a self-playing player's animal close by as its prey, or the easiest
// mode; otherwise a unit that has kept up a flight or a chase too long pauses.
void SlowDownIfDue(kzl::Scope& s, const Value& draw) {
    if (kzl::CallScript(s, kzl_Script_IsLowVitals, s.Var(builtin_var::id), kSlowingVitalsLevel)) {
        SlowDown(s);
    } else if (draw < kAutoPlayerDraw && kzl::CallScript(s, kzl_Script_IsAutoPlayer)) {
        if (PlayerIsNearPrey(s)) SlowDown(s);
    } else if (draw < kEasyModeDraw && s.Global(var::CfgMode) == kEasyMode) {
        SlowDown(s);
    } else if (ThreatOrChase(s) && kzl::CallScript(s, kzl_Script_UnitStepNPCForcedPause)) {
        SlowDown(s);
    }
}

bool TargetUnset(kzl::Scope& s) { return s.Self(var::_SignalTargX) == unit::kNotSet; }

// Critical first while a threat or chase runs (a critical target brings the next turn forward), then the
// non-critical behaviours, then a random wander.
void ChooseTarget(kzl::Scope& s) {
    if (TargetUnset(s) && ThreatOrChase(s)) {
        kzl::CallScript(s, kzl_Script_UnitStepNPCMoveCritical);
        if (!TargetUnset(s)) kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
    }
    if (TargetUnset(s)) kzl::CallScript(s, kzl_Script_UnitStepNPCMoveNonCritical);
    if (TargetUnset(s)) kzl::CallScript(s, kzl_Script_UnitStepNPCMoveRandom);
}

// A stuck or oscillating unit gives up its threat and chase and heads for an open cell a few cells off in a
// straight line, going straight on after it; with none open it sometimes rests for two seconds.
Value BreakOut(kzl::Scope& s, const Value& next) {
    kzl::CallScript(s, kzl_Script_SetThreatProcess, false);
    kzl::CallScript(s, kzl_Script_SetChaseProcess, false);
    const int reach = kEscapeCells * unit::kCell;
    s.Global(var::ArrXY) = kzl::CallScript(s, kzl_Script_IsLineOfSight, s.Var(builtin_var::x),
                                           s.Var(builtin_var::y), reach, reach, objects::ObjGrandParent);
    const Value open = s.Global(var::ArrXY);
    const Value openX = kzl::Element(open, 0);
    const Value openY = kzl::Element(open, 1);
    if (openX != unit::kNotSet && openY != unit::kNotSet) {
        if (s.Self(var::_NPCIdleCount) > kStuckIdleTurns) s.Self(var::_NPCIdleCount) = 0;
        s.Self(var::_SignalTargX) = openX;
        s.Self(var::_SignalTargY) = openY;
        const Value escaping = kzl::CallScript(s, kzl_Script_UnitStepNPCSpeed, openX, openY, 1);
        if (escaping == unit::kMove) {
            kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
            s.Self(var::_NPCForcedMoveCount) = kEscapeCells - 1;
        }
        return escaping;
    }
    if (Chance(s, kTrappedRestChance)) {
        kzl::CallScript(s, kzl_Script_ForceSynchCount, s.Var(builtin_var::room_speed) * 2);
        return unit::kRest;
    }
    return next;
}

// What every state but flying and 32 comes to when its own handling leaves the choice open.
Value Decide(kzl::Scope& s) {
    if (Settled sheltered = ShelterInNest(s)) return *sheltered;
    const Value draw = fn::irandom_range(s, 1, 100);
    if (s.Self(var::_InactiveCount) == 0) SlowDownIfDue(s, draw);
    ChooseTarget(s);
    const Value next = kzl::CallScript(s, kzl_Script_UnitStepNPCSpeed, s.Self(var::_SignalTargX),
                                       s.Self(var::_SignalTargY), ThreatOrChase(s) ? 1 : 0);
    const bool stuck = s.Self(var::_NPCIdleCount) > kStuckIdleTurns;
    if (next != unit::kMove && !stuck) return next;
    if (!stuck && !kzl::CallScript(s, kzl_Script_IsUnitOscillating, s.Var(builtin_var::x), s.Var(builtin_var::y))) {
        kzl::CallScript(s, kzl_Script_ForceSynchCount, 1);
        return next;
    }
    return BreakOut(s, next);
}

}  // namespace

TaggedValue& kzl_Script_UnitStepNPC(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPC");
    ResetStepSignals(s);
    kzl::CallScript(s, kzl_Script_SetMyRelationToPlayer);
    if (HasCat(s, unit::kImmobileFood)) return Return(result, kzl::CallScript(s, kzl_Script_ExecNPCSourceState));
    if (Value(s.Self(var::_SignalSnapped))) {
        const Value held = kzl::CallScript(s, kzl_Script_ExecINACTIVEState);
        if (held != 0) return Return(result, held);
    }
    if (Settled settled = Dispatch(s)) return Return(result, *settled);
    return Return(result, Decide(s));
}
