/*
 * Changes a unit's state and, while Debug is on, compares the change with a fixed table. SetUState
 * first settles which state will be stored and whether the unit stops, then has IsValidState look
 * at the change, and last moves the old state into _PState. It drops the answer of the check, so
 * the table decides what is logged and not what happens. A report needs Diagn as well as Debug.
 */
#include "game/units/unit_state_machine.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/utility/text_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The list does not own its elements: the arrays behind it last as long as the table because the
// rows are written in place in a namespace-scope constant.
struct Transitions {
    int from;
    std::initializer_list<int> to;
};

// Only rest leads to flight; a flyer stays aloft or goes inactive; an inactive unit comes back through rest.
// Nothing leads to "no state" or to an undefined one.
constexpr Transitions kTransitions[] = {
    {unit::kRest, {unit::kRest, unit::kSleep, unit::kInactive, unit::kMove, unit::kFly}},
    {unit::kSleep, {unit::kSleep, unit::kRest, unit::kMove, unit::kInactive}},
    {unit::kMove, {unit::kRest, unit::kMove, unit::kSleep, unit::kInactive}},
    {unit::kInactive, {unit::kRest, unit::kInactive}},
    {unit::kFly, {unit::kFly, unit::kInactive}},
};

// Both states stay Values, so they are compared with the runtime's tolerance and not bit for bit.
bool InTable(const Value& from, const Value& to) {
    for (const Transitions& row : kTransitions) {
        if (from != row.from) continue;
        for (int target : row.to) {
            if (to == target) return true;
        }
        // Each state has a single row, so no later row could allow the change.
        return false;
    }
    // A state without a row, such as 0, may not even stay as it is.
    return false;
}

}  // namespace

TaggedValue& kzl_Script_IsValidState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsValidState");
    // The conversion drops a fraction before the bit is tested, so a category of 64.7 counts as
    // 64. With the bit set, any pair is valid, even 0 to 32.
    if ((Value(s.Self(var::_Cat)).Int64() & unit::kImmobileFood) != 0) return Return(result, true);
    const Value from = Argument(argc, args, 0);
    const Value to = Argument(argc, args, 1);
    const bool valid = InTable(from, to);
    if (!valid && Value(s.Global(var::Diagn))) {
        kzl::CallScript(s, kzl_Script_ELog,
                        Value("DIAGN: Invalid State Transition. by ") +
                            kzl::CallScript(s, kzl_Script_IdToStr, s.Var(builtin_var::id)) + ", " +
                            kzl::CallScript(s, kzl_Script_UStateToStr, from) + " To " +
                            kzl::CallScript(s, kzl_Script_UStateToStr, to));
    }
    return Return(result, valid);
}

// A unit that comes to a still state stops at once. The state is stored even when it does not change, so _PState
// always holds the state before the last call.
TaggedValue& kzl_Script_SetUState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUState");
    const Value requested = Argument(argc, args, 0);
    Value state = requested;
    // Everything but move and flight is stopped, undefined states included.
    if (state != unit::kMove && state != unit::kFly) {
        if (state != unit::kInactive && state != unit::kRest && state != unit::kSleep) {
            kzl::CallScript(s, kzl_Script_ELog, "@SetUState() Undefined State: ", requested, " by ",
                            s.Self(var::_Tag), " Id: ", s.Var(builtin_var::id), " Snap:", s.Self(var::_SignalSnapped),
                            kzl::CallScript(s, kzl_Script_VectToStr, s.Var(builtin_var::x), s.Var(builtin_var::y)));
            // Only the copy changes; the line above logs the request itself, for example 32, while
            // 1 is stored.
            state = unit::kRest;
        }
        s.SetVar(builtin_var::speed, 0);
    }
    // This has to come before _UState is overwritten, as it needs the state being left. It gets
    // the corrected state: a flyer asked for 32 is checked as 16 to 1 and reported.
    if (Value(s.Global(var::Debug))) kzl::CallScript(s, kzl_Script_IsValidState, s.Self(var::_UState), state);
    // Saved first, or both slots would hold the new state; move to rest leaves 4 here and 1 in
    // _UState.
    s.Self(var::_PState) = s.Self(var::_UState);
    s.Self(var::_UState) = state;
    return Return(result, s.Self(var::_UState));
}
