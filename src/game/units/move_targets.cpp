#include "game/units/move_targets.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/utility/random_helpers.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// ObjParentBlock: a threatened bird on any block stays there.
constexpr int kPerchParent = objects::ObjParentBlock;

// Category bits read here besides the flyer and the pack animal.
constexpr int64_t kHerdMember = 0x1000;
constexpr int64_t kMotherFollower = 0x100;
constexpr int64_t kHomeColumnKeeper = 0x8;

// Percent chances of the behaviours.
constexpr int kNestReturnChance = 4;
constexpr int kFleeChance = 90;
constexpr int kPreyChance = 80;
constexpr int kStationChance = 20;
constexpr int kFollowChance = 50;
constexpr int kHomeDriftChance = 2;

// Pack spacing in pixels: at most this close they move apart, at least this far they close up.
constexpr int kPackNear = 96;
constexpr int kPackFar = 192;
// A herd member farther than these from its companion moves toward it, else away.
constexpr int kHerdFarX = 128;
constexpr int kHerdFarY = 96;
// A mother must be farther than this to be adopted; no distance is as large as the starting best.
constexpr int kMotherMinDistance = 64;
constexpr double kNoDistance = 2147000000;

void SetMoveTarget(kzl::Scope& s, const Value& x, const Value& y) {
    s.Self(var::_SignalTargX) = x;
    s.Self(var::_SignalTargY) = y;
}

bool HasLongTarget(kzl::Scope& s) { return Value(s.Self(var::_LTargetX)) != unit::kNotSet; }

// How far a sensed unit may be on each axis to count: the whole vision for the player's animal, half for any other.
Value SensedReach(kzl::Scope& s, const Value& sensed) {
    const Value vision = s.Self(var::_Vision);
    if (sensed == s.Global(var::PlayerInst)) return vision;
    return Value::Int64(vision.Int64() / 2);
}

// Keeping clear of a predator in sight: always up and to the left, within the room and the stage.
bool FleePredator(kzl::Scope& s) {
    const Value predator = s.Self(var::_SignalNearPredInst);
    if (HasLongTarget(s) || !Chance(s, kFleeChance) || !fn::instance_exists(s, predator)) return false;
    const Value d = SensedReach(s, predator);
    if (!kzl::CallScript(s, kzl_Script_IsUnitCloseby, predator, d, d)) return false;
    SetMoveTarget(s, fn::clamp(s, s.Var(builtin_var::x) - d, 0, s.Var(builtin_var::room_width)),
                  fn::clamp(s, s.Var(builtin_var::y) - d, s.Global(var::StageTop), s.Global(var::StageBottom)));
    return true;
}

bool CloseOnPrey(kzl::Scope& s) {
    const Value prey = s.Self(var::_SignalNearPreyInst);
    if (HasLongTarget(s) || !Chance(s, kPreyChance) || !fn::instance_exists(s, prey)) return false;
    const Value d = SensedReach(s, prey);
    if (!kzl::CallScript(s, kzl_Script_IsUnitCloseby, prey, d, d)) return false;
    SetMoveTarget(s, kzl::TargetVar(prey, builtin_var::x), kzl::TargetVar(prey, builtin_var::y));
    return true;
}

// A pack member's move in cells on one axis: apart when close, together when far, none in between.
Value PackAxis(kzl::Scope& s, const Value& d, const Value& step) {
    const Value distance = fn::abs(s, d);
    if (distance <= kPackNear) return Value(0) - fn::sign(s, d) * step;
    if (distance >= kPackFar) return fn::sign(s, d) * step;
    return 0;
}

// Station keeping toward the first other member of the unit's object and species that is neither threatened nor
// chasing: a pack member moves on one axis at most, a herd member on both.
bool KeepStation(kzl::Scope& s) {
    const Value cat = s.Self(var::_Cat);
    if (!unit::HasBit(cat, unit::kPackAnimal) && !unit::HasBit(cat, kHerdMember)) return false;
    const Value kind = s.Var(builtin_var::object_index);
    if (fn::instance_number(s, kind) < 2 || !Chance(s, kStationChance)) return false;
    bool found = false;
    Value ddx, ddy, companionCat;
    const Value spec = s.Self(var::_Spec);
    const Value me = s.Var(builtin_var::id);
    WithEach(s, kind, "kzl_Script_UnitStepNPCMoveNonCritical", [&](kzl::Scope& c) {
        if (found || c.Self(var::_Spec) != spec || Value(c.Self(var::_SignalThreatRecently)) ||
            Value(c.Self(var::_SignalChaseRecently)) || c.Var(builtin_var::id) == me) {
            return;
        }
        found = true;
        ddx = c.Var(builtin_var::x) - s.Var(builtin_var::x);
        ddy = c.Var(builtin_var::y) - s.Var(builtin_var::y);
        companionCat = c.Self(var::_Cat);
    });
    if (!found) return false;
    Value mx = 0;
    Value my = 0;
    if (unit::HasBit(companionCat, unit::kPackAnimal)) {
        const Value step = fn::choose(s, 2, 3);
        mx = PackAxis(s, ddx, step);
        if (mx == 0) my = PackAxis(s, ddy, step);
    } else if (unit::HasBit(companionCat, kHerdMember)) {
        if (fn::abs(s, ddx) > kHerdFarX || fn::abs(s, ddy) > kHerdFarY) {
            mx = fn::sign(s, ddx) * fn::choose(s, 1, 2, 3);
            my = fn::sign(s, ddy) * fn::choose(s, 1, 2, 3);
        } else {
            mx = Value(0) - fn::sign(s, ddx) * fn::choose(s, 1, 3, 5);
            my = Value(0) - fn::sign(s, ddy) * fn::choose(s, 1, 3, 5);
        }
    }
    SetMoveTarget(s, s.Var(builtin_var::x) + mx * unit::kCell, s.Var(builtin_var::y) + my * unit::kCell);
    return true;
}

// A young unit adopts the nearest adult of its follow object farther than 64 pixels, once, and keeps it while it
// exists; it heads for a cell two cells off the mother on one or both axes.
bool FollowMother(kzl::Scope& s) {
    if (!unit::HasBit(s.Self(var::_Cat), kMotherFollower) || !Chance(s, kFollowChance)) return false;
    if (!fn::instance_exists(s, s.Self(var::_MyMomyInst))) {
        Value best = kNoDistance;
        const Value me = s.Var(builtin_var::id);
        WithEach(s, s.Self(var::_FollowObj), "kzl_Script_UnitStepNPCMoveNonCritical", [&](kzl::Scope& m) {
            if (m.Var(builtin_var::id) == me || unit::HasBit(m.Self(var::_Cat), kMotherFollower)) return;
            const Value d = fn::point_distance(m, m.Var(builtin_var::x), m.Var(builtin_var::y), s.Var(builtin_var::x),
                                               s.Var(builtin_var::y));
            if (d < best && d > kMotherMinDistance) {
                best = d;
                s.Self(var::_MyMomyInst) = m.Var(builtin_var::id);
            }
        });
    }
    const Value mother = s.Self(var::_MyMomyInst);
    if (!fn::instance_exists(s, mother)) return false;
    const Value ox = fn::choose(s, -2, -2, 0, 2, 2);
    Value oy = fn::choose(s, -2, -2, 0, 2, 2);
    if (ox == 0 && oy == 0) oy = fn::choose(s, -2, 2);
    SetMoveTarget(s, kzl::TargetVar(mother, builtin_var::x) + ox * unit::kCell,
                  kzl::TargetVar(mother, builtin_var::y) + oy * unit::kCell);
    return true;
}

// A unit held near its start column that strayed more than half its vision: home at once when threatened, else
// now and then to a cell around home.
bool ReturnToHomeColumn(kzl::Scope& s) {
    if (!unit::HasBit(s.Self(var::_Cat), kHomeColumnKeeper)) return false;
    const Value xstart = s.Var(builtin_var::xstart);
    const Value ystart = s.Var(builtin_var::ystart);
    const Value halfVision = Value::Int64(Value(s.Self(var::_Vision)).Int64() / 2);
    if (!(fn::abs(s, xstart - s.Var(builtin_var::x)) > halfVision)) return false;
    if (Value(s.Self(var::_SignalThreatRecently))) {
        SetMoveTarget(s, xstart, ystart);
        return true;
    }
    if (!Chance(s, kHomeDriftChance)) return false;
    const Value ox = fn::choose(s, -1, 0, 0, 1);
    const Value oy = fn::choose(s, -1, 0, 0, 1);
    SetMoveTarget(s, xstart + ox * unit::kCell, ystart + oy * unit::kCell);
    return true;
}

// A long target whose x lies within the view widened by one cell each side.
void HoldLongTargetInView(kzl::Scope& s) {
    const Value x = s.Self(var::_LTargetX);
    if (x != unit::kNotSet && x > kzl::CallScript(s, kzl_Script_VX, -unit::kCell) &&
        x < kzl::CallScript(s, kzl_Script_VXW, unit::kCell)) {
        SetMoveTarget(s, x, s.Self(var::_LTargetY));
    }
}

}  // namespace

TaggedValue& kzl_Script_UnitStepNPCMoveCritical(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPCMoveCritical");
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const bool threatened = static_cast<bool>(Value(s.Self(var::_SignalThreatRecently)));
    if (threatened && unit::HasBit(s.Self(var::_Cat), unit::kFlyer) && Value(s.Self(var::_SignalSnapped)) &&
        fn::position_meeting(s, x, y, kPerchParent)) {
        kzl::CallScript(s, kzl_Script_SetUnitLTarget, x, y);
        SetMoveTarget(s, x, y);
        return Return(result, 0);
    }
    if (Value(s.Self(var::_NestInst)) != unit::kNoone && Value(s.Self(var::_SignalNPCAtNest)) == 0 &&
        (threatened || Chance(s, kNestReturnChance))) {
        SetMoveTarget(s, s.Var(builtin_var::xstart), s.Var(builtin_var::ystart));
        return Return(result, 0);
    }
    const Value bestX = s.Self(var::_SignalBestX);
    const Value bestY = s.Self(var::_SignalBestY);
    SetMoveTarget(s, x + bestX * unit::kCell, y + bestY * unit::kCell);
    if (bestX == 0 && bestY == 0) s.Self(var::_NPCIdleCount) = Value(s.Self(var::_NPCIdleCount)) + 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitStepNPCMoveNonCritical(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                   TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPCMoveNonCritical");
    if (Value(s.Self(var::_SignalTargX)) != unit::kNotSet) return Return(result, 0);
    if (FleePredator(s) || CloseOnPrey(s) || KeepStation(s) || FollowMother(s) || ReturnToHomeColumn(s)) {
        return Return(result, 0);
    }
    HoldLongTargetInView(s);
    return Return(result, 0);
}
