/*
 * Sets the chase, threat and target fields of the running instance. Chase and threat are tied
 * through the threat count-down: a chase request reads it, and starting a threat calls the chase
 * script to stop the chase. Both targets go through one snapping helper and differ in what they
 * store when x clears them.
 */
#include "game/units/unit_processes.h"

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// A threat lasts this many times _NPCThreatMax seconds.
constexpr int kThreatFactor = 4;

// Stores the target (x, y) snapped into the room, the grid and the view; answers false, storing nothing, when x
// clears the target.
bool SnapTarget(kzl::Scope& s, const Value& x, const Value& y, var::Slot targetX, var::Slot targetY) {
    // Only x decides; y is not examined for the not-set value.
    if (x == unit::kNotSet) return false;
    s.Self(targetX) = kzl::CallScript(s, kzl_Script_SnapTileViewX, x);
    s.Self(targetY) = kzl::CallScript(s, kzl_Script_SnapTileViewY, y);
    return true;
}

}  // namespace

TaggedValue& kzl_Script_SetChaseProcess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetChaseProcess");
    // A start refused because of a threat takes the same branch as a stop, so it also clears the
    // chase fields. The script returns 0 either way; the outcome shows only in those fields.
    if (Argument(argc, args, 0) && Value(s.Self(var::_NPCThreatCountDown)) == 0) {
        // Seconds times steps per second: a maximum of 5 at room speed 30 gives 150 steps.
        s.Self(var::_NPCChaseCountDown) = Value(s.Self(var::_NPCChaseMax)) * s.Var(builtin_var::room_speed);
        s.Self(var::_SignalChaseRecently) = 1;
    } else {
        s.Self(var::_NPCChaseCountDown) = 0;
        s.Self(var::_SignalChaseRecently) = 0;
    }
    return Return(result, 0);
}

// Starting a threat ends a running chase; ending one leaves the chase alone.
TaggedValue& kzl_Script_SetThreatProcess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetThreatProcess");
    if (Argument(argc, args, 0)) {
        // With a maximum of 3 at room speed 30 this is 3 * 4 * 30 = 360 steps.
        s.Self(var::_NPCThreatCountDown) =
            Value(s.Self(var::_NPCThreatMax)) * kThreatFactor * s.Var(builtin_var::room_speed);
        s.Self(var::_SignalThreatRecently) = 1;
        // Passing false reaches the clearing branch whatever the threat count-down holds.
        kzl::CallScript(s, kzl_Script_SetChaseProcess, false);
    } else {
        s.Self(var::_NPCThreatCountDown) = 0;
        s.Self(var::_SignalThreatRecently) = 0;
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetUnitLTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitLTarget");
    // Setting a real target leaves _NPCForcedMoveCount as it was.
    if (!SnapTarget(s, Argument(argc, args, 0), Argument(argc, args, 1), var::_LTargetX, var::_LTargetY)) {
        s.Self(var::_LTargetX) = unit::kNotSet;
        s.Self(var::_LTargetY) = unit::kNotSet;
        s.Self(var::_NPCForcedMoveCount) = 0;
    }
    return Return(result, 0);
}

// A cleared short target keeps the y it was given.
TaggedValue& kzl_Script_SetUnitSTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitSTarget");
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    if (!SnapTarget(s, x, y, var::_STargetX, var::_STargetY)) {
        // x equals the not-set value here, so storing it marks the target as cleared.
        s.Self(var::_STargetX) = x;
        s.Self(var::_STargetY) = y;
    }
    return Return(result, 0);
}
