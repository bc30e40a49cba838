/*
 * Drives a unit through one step and its end step. The step refreshes the two counters, hover and
 * turn, before it runs a state machine, so the machine finds this step's _SignalNewTurn and not
 * the last one's. The state the machine answers is applied only after it has returned. The end
 * step shares no counter with the step and only corrects the frame and the depth.
 */
#include "game/units/unit_step_cycle.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_view.h"
#include "game/units/npc_state_machine.h"
#include "game/units/player_state_machine.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_state_machine.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kLevelDone = 4;
// A unit stays hovered for three seconds' worth of steps after the pointer leaves it.
constexpr int kHoverSeconds = 3;
constexpr double kMostHoverCount = 2147000000;

// While the pointer is over the unit the count is refilled, and otherwise it falls by 1 a step. At
// a room_speed of 50 it starts from 150 and reaches 0 after 150 steps away; the clamp keeps it
// from going below.
void CountHover(kzl::Scope& s) {
    if (fn::position_meeting(s, s.Global(var::UnivX), s.Global(var::UnivY), s.Var(builtin_var::id))) {
        s.Self(var::_MouseOverCount) = s.Var(builtin_var::room_speed) * kHoverSeconds;
    } else {
        s.Self(var::_MouseOverCount) = fn::clamp(s, Value(s.Self(var::_MouseOverCount)) - 1, 0, kMostHoverCount);
    }
}

// The counter reaches 0 and is reloaded in the same step, so a turn begins every _SynchCountMax steps. A negative
// counter is left alone: the unit gets no turn until something sets it again.
void CountTurn(kzl::Scope& s) {
    if (Value(s.Self(var::_SynchCount)) > 0) s.Self(var::_SynchCount) = Value(s.Self(var::_SynchCount)) - 1;
    const bool newTurn = Value(s.Self(var::_SynchCount)) == 0;
    // Written in every step, so the signal lasts for exactly one. With _SynchCountMax at 3 the
    // counter runs 2, 1, 0, and the signal rises in the third step.
    s.Self(var::_SignalNewTurn) = newTurn ? 1 : 0;
    if (newTurn) s.Self(var::_SynchCount) = s.Self(var::_SynchCountMax);
}

}  // namespace

TaggedValue& kzl_Script_UnitStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStep");
    // Returning before the counters leaves hover and turn frozen, so they go on from the same
    // values later.
    if (Value(s.Global(var::GState)) == kLevelDone || !fn::instance_exists(s, s.Global(var::PlayerInst))) {
        return Return(result, 0);
    }
    CountHover(s);
    CountTurn(s);
    const Value next = Value(s.Self(var::_UnitType)) == unit::kPlayerKind
                           ? kzl::CallScript(s, kzl_Script_UnitStepPlayer)
                           : kzl::CallScript(s, kzl_Script_UnitStepNPC);
    kzl::CallScript(s, kzl_Script_SetUState, next);
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitEndStep(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitEndStep");
    if (Value(s.Global(var::GState)) == kLevelDone) return Return(result, 0);
    const Value frame = s.Var(builtin_var::image_index);
    // For a range of 4 to 7, frame 8 goes back to 4, and so does 7.5, which is already past the
    // end.
    if (Value(s.Self(var::_ImageAnimated)) &&
        (frame < s.Self(var::_ImageIndexStart) || frame > s.Self(var::_ImageIndexEnd))) {
        s.SetVar(builtin_var::image_index, s.Self(var::_ImageIndexStart));
    }
    // Reads image_index again, because the line above may have changed it. A start frame beyond
    // the sprite's last one is caught here as well.
    s.SetVar(builtin_var::image_index,
             fn::clamp(s, s.Var(builtin_var::image_index), 0, s.Var(builtin_var::image_number) - 1));
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
    return Return(result, 0);
}
