#include "game/units/unit_resurrection.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_state_machine.h"
#include "game/units/vitals.h"
#include "game/utility/random_helpers.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The first return waits 90 to 180 seconds; each earlier return adds a minute, and after the 30th the turn jumps
// so far that the unit practically stays away.
constexpr int kShortestWait = 90;
constexpr int kLongestWait = 180;
constexpr int kSecondsPerTurn = 60;
constexpr int kLastTurn = 30;
constexpr int kFarTurn = 10000;
// The alarm of the player's move into the unit.
constexpr int kMoveAlarm = 11;
// SetUnitInactiveCount's animation code of no inactive period.
constexpr int kNoInactiveAnim = 3;

// An ordinary unit starts over: its programme from the top, its targets on its start, no inactive period, full
// vitals, no pending move, injury, exit, idling, grab, slow-down or poison, and an empty position history.
void ResetUnit(kzl::Scope& s) {
    s.Self(var::_BhvPos) = 0;
    kzl::CallScript(s, kzl_Script_SetNextUnitBehavior);
    kzl::CallScript(s, kzl_Script_SetUState, Value(s.Self(var::_BhvState)));
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    kzl::CallScript(s, kzl_Script_SetUnitSTarget, x, y);
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, x, y);
    kzl::CallScript(s, kzl_Script_SetUnitInactiveCount, 0, 0, kNoInactiveAnim);
    for (CompiledScript setter : {kzl_Script_SetUnitHealth, kzl_Script_SetUnitFood, kzl_Script_SetUnitHydration}) {
        kzl::CallScript(s, setter, 100);
    }
    s.SetVar(builtin_var::alarm, -1, kMoveAlarm);
    for (var::Slot slot : {var::_InjuredAlpha, var::_NPCIsExiting, var::_NPCIdleCount, var::_SignalMotionSlowDown,
                           var::_Poisoned}) {
        s.Self(slot) = 0;
    }
    s.Self(var::_GrabbedInst) = unit::kNoone;
    kzl::CallScript(s, kzl_Script_ResetPathArr);
}

}  // namespace

// Only the wait is doubled while the exit is open or for an egg, not the step count it starts from: doubling the
// sum would put the return further off the longer the game has run.
TaggedValue& kzl_Script_SetUnitResurrection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitResurrection");
    kzl::CallScript(s, kzl_Script_StopSound, Value(s.Self(var::_VoiceSound)));
    if (Argument(argc, args, 0) || Value(s.Self(var::_NestObjectType)) != unit::kNoone) {
        fn::instance_destroy(s);
        return Return(result, 0);
    }
    s.SetVar(builtin_var::x, s.Var(builtin_var::xstart));
    s.SetVar(builtin_var::y, s.Var(builtin_var::ystart));
    s.SetVar(builtin_var::speed, 0);
    const Value roomSpeed = s.Var(builtin_var::room_speed);
    const Value delay = Value(s.Self(var::_ResurrectionTurn)) * roomSpeed * kSecondsPerTurn;
    s.Self(var::_ResurrectionTurn) = Value(s.Self(var::_ResurrectionTurn)) + 1;
    if (s.Self(var::_ResurrectionTurn) > kLastTurn) s.Self(var::_ResurrectionTurn) = kFarTurn;
    Value wait = kzl::CallScript(s, kzl_Script_IR, kShortestWait, kLongestWait) * roomSpeed + delay;
    if (kzl::CallScript(s, kzl_Script_IsPortalOpen) || s.Var(builtin_var::object_index) == objects::ObjEgg) wait *= 2;
    s.Self(var::_TimeToResurrection) = Value(s.Global(var::HeartBeat)) + wait;
    s.Self(var::_CollisionInst) = unit::kNoone;
    if (Value(s.Self(var::_UnitType)) == unit::kUnitKind) {
        ResetUnit(s);
    } else {
        kzl::CallScript(s, kzl_Script_SetUState, unit::kRest);
    }
    fn::event_user(s, 0);
    fn::instance_deactivate_object(s, s.Var(builtin_var::id));
    return Return(result, 0);
}
