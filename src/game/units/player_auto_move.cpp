#include "game/units/player_auto_move.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_view.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_processes.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kBlockParent = objects::ObjParentBlock;
constexpr int kPreyMarker = objects::ObjAnimatedUnitTarget;
// The family of the power-ups.
constexpr int kPowerupFamily = 3;
// Category bits: takes to the air from rest, a small species that hides against blocks, the exit port.
constexpr int64_t kTakesOff = 0x2;
constexpr int64_t kSmallSpecies = 0x10;
constexpr int64_t kExitPort = 0x4000;
// A prey further than this on either axis (pixels) is not chased.
constexpr int kChaseReach = 160;
constexpr int kHalfCell = unit::kCell / 2;

Value Target(const Value& x, const Value& y, int chosen) {
    Value target;
    kzl::SetElement(target, 0, x);
    kzl::SetElement(target, 1, y);
    kzl::SetElement(target, 2, chosen);
    kzl::SetElement(target, 3, 0);
    return target;
}

// The first reason to turn the prey down, in order; a prey outside the arena is given up as well.
bool TurnedDown(kzl::Scope& s, const Value& prey) {
    const Value cat = kzl::Member(prey, var::_Cat);
    const Value ownCat = s.Self(var::_Cat);
    const Value px = kzl::TargetVar(prey, builtin_var::x);
    const Value py = kzl::TargetVar(prey, builtin_var::y);
    if (unit::HasBit(cat, unit::kFlyer) && !unit::HasBit(ownCat, unit::kFlyer) &&
        (kzl::Member(prey, var::_UState) != unit::kSleep || unit::HasBit(cat, kTakesOff))) {
        return true;
    }
    if (kzl::Member(prey, var::_SignalNPCAtNest)) return true;
    if (!kzl::CallScript(s, kzl_Script_IsImmovable, prey) && kzl::CallScript(s, kzl_Script_GetTooWeakToFight, prey)) {
        return true;
    }
    if (unit::HasBit(cat, kExitPort) && !kzl::CallScript(s, kzl_Script_IsPortalOpen)) return true;
    if (unit::HasBit(cat, kSmallSpecies) && !unit::HasBit(ownCat, kSmallSpecies) &&
        fn::place_meeting(s, px, py, kBlockParent)) {
        return true;
    }
    // A prey inside a block (a plant grown into a rock) stands on a cell the path step never enters: an animal on
    // foot would stand beside it for good, so only one that flies over blocks goes for it. The middle of the prey's
    // cell is tested, not the animal's box, so a large animal still goes for a prey beside a block.
    if (!unit::HasBit(ownCat, unit::kFlyer) &&
        fn::position_meeting(s, px + kHalfCell, py + kHalfCell, kBlockParent)) {
        return true;
    }
    if (fn::abs(s, px - s.Var(builtin_var::x)) > kChaseReach || fn::abs(s, py - s.Var(builtin_var::y)) > kChaseReach) {
        return true;
    }
    if (!kzl::CallScript(s, kzl_Script_WithinArena, px, py)) {
        s.Self(var::_SignalNearPreyInst) = unit::kNoone;
        return true;
    }
    return false;
}

bool MarkerFollows(kzl::Scope& s, const Value& prey) {
    bool follows = false;
    WithEach(s, kPreyMarker, "kzl_Script_UnitStepPlayerAutoMove", [&](kzl::Scope& marker) {
        const Value followed = marker.Self(var::_EyesFollowInst);
        if (fn::instance_exists(marker, followed) && followed == prey) follows = true;
    });
    return follows;
}

// The escape direction is drawn around a free neighbour, not around the animal's own cell, so beside the board's
// edge it may point one cell past it: the cell fled to is held on the board's last column or row, where the path
// step can still search a way (past the board it would only reset the player's input).
Value FleeCell(kzl::Scope& s, const VariableRecord& axis, const Value& best, const Value& cells) {
    return fn::clamp(s, s.Var(axis) + best * unit::kCell, 0, (cells - 1) * unit::kCell);
}

bool InView(kzl::Scope& s, const Value& px, const Value& py) {
    return kzl::CallScript(s, kzl_Script_IsWithinRange, px, kzl::CallScript(s, kzl_Script_VX, 0),
                           kzl::CallScript(s, kzl_Script_VXW, 0)) &&
           kzl::CallScript(s, kzl_Script_IsWithinRange, py, kzl::CallScript(s, kzl_Script_VY, 0),
                           kzl::CallScript(s, kzl_Script_VYH, 0));
}

}  // namespace

// A chased prey wins over fleeing: a predator that is near but no present threat still allows a chase.
TaggedValue& kzl_Script_UnitStepPlayerAutoMove(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepPlayerAutoMove");
    Value target = Target(unit::kNotSet, unit::kNotSet, 0);
    bool fleeing = false;
    bool chosen = false;
    if (fn::instance_exists(s, s.Self(var::_SignalNearPredInst))) {
        const Value prey = s.Self(var::_SignalNearPreyInst);
        if (fn::instance_exists(s, prey) && kzl::Member(prey, var::_Fam) == kPowerupFamily) {
            kzl::CallScript(s, kzl_Script_SetThreatProcess, 0);
        } else {
            kzl::CallScript(s, kzl_Script_SetThreatProcess, 1);
            fleeing = true;
        }
    }
    const Value prey = s.Self(var::_SignalNearPreyInst);
    if (!Value(s.Self(var::_SignalThreatNow)) && fn::instance_exists(s, prey) && !TurnedDown(s, prey)) {
        kzl::CallScript(s, kzl_Script_SetChaseProcess, 1);
        const Value px = kzl::TargetVar(prey, builtin_var::x);
        const Value py = kzl::TargetVar(prey, builtin_var::y);
        if (!MarkerFollows(s, prey) && InView(s, px, py)) {
            kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 1, prey);
        }
        target = Target(px, py, 1);
        chosen = true;
    }
    const Value bestX = s.Self(var::_SignalBestX);
    const Value bestY = s.Self(var::_SignalBestY);
    if (!chosen && fleeing && !(bestX == 0 && bestY == 0)) {
        const Value board = s.Global(var::BlockGrid);
        target = Target(FleeCell(s, builtin_var::x, bestX, fn::ds_grid_width(s, board)),
                        FleeCell(s, builtin_var::y, bestY, fn::ds_grid_height(s, board)), 1);
        chosen = true;
        if (fn::instance_exists(s, s.Self(var::_TargInst))) {
            kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 0, s.Self(var::_TargInst));
        }
    }
    const Value lx = s.Self(var::_LTargetX);
    const Value ly = s.Self(var::_LTargetY);
    if (!chosen && lx != unit::kNotSet && !(lx == s.Var(builtin_var::x) && ly == s.Var(builtin_var::y))) {
        target = Target(lx, ly, 1);
    }
    return Return(result, target);
}
