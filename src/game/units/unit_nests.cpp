#include "game/units/unit_nests.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// ObjInvisibleBlockReserve, and the layer it stands on.
constexpr int kReserveLayer = -10000;
// The side of a cell: a reservation lasts the steps it takes to cross it.
constexpr int kReservedCellSide = 32;
// Percent chances, drawn once a second: of a unit looking for a nest again, of a nest's frame stepping on.
constexpr int kNestSearchChance = 25;
constexpr int kNestFrameChance = 35;
// The highest frame a nest's animation counts to.
constexpr double kLastNestFrame = 2147000000;

// n div 2, the fraction dropped.
Value Half(const Value& n) { return Value::Int64(n.Int64() / 2); }

}  // namespace

// A nest counts only when it is strictly nearer than the best so far on both axes, and within half a view; of two
// equally near nests the earlier stays. A unit that finds none keeps its home and no nest.
TaggedValue& kzl_Script_PopulateUnitNest(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PopulateUnitNest");
    const Value nest = Argument(argc, args, 1);
    if (Argument(argc, args, 0)) {
        if (fn::instance_exists(s, nest)) {
            s.Self(var::_NestInst) = unit::kNoone;
        } else {
            s.Self(var::_NestInst) = kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::xstart),
                                                     s.Var(builtin_var::ystart), nest);
        }
    }
    if (fn::instance_exists(s, s.Self(var::_NestInst))) return Return(result, 0);
    s.Self(var::_NestInst) = unit::kNoone;
    Value bestX = Half(s.Global(var::ViewWidth));
    Value bestY = Half(s.Global(var::ViewHeight));
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    WithEach(s, nest, "kzl_Script_PopulateUnitNest", [&](kzl::Scope& n) {
        const Value dx = fn::abs(n, n.Var(builtin_var::x) - x);
        const Value dy = fn::abs(n, n.Var(builtin_var::y) - y);
        if (!(dx < bestX && dy < bestY)) return;
        bestX = dx;
        bestY = dy;
        s.Self(var::_NestInst) = n.Var(builtin_var::id);
        s.SetVar(builtin_var::xstart, n.Var(builtin_var::xstart));
        s.SetVar(builtin_var::ystart, n.Var(builtin_var::ystart));
    });
    return Return(result, 0);
}

// Every instance of the offspring object counts against the limit, not only this nest's; the chance is drawn only
// when the nest may release at all.
TaggedValue& kzl_Script_SpawnUnitNestSiblings(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SpawnUnitNestSiblings");
    const Value offspring = Argument(argc, args, 0);
    if (fn::instance_number(s, offspring) >= s.Self(var::_SpecialNestConcurrentSiblings)) return Return(result, 0);
    if (Value(s.Self(var::_SpecialNestSiblingsCount)) <= 0) return Return(result, 0);
    if (!kzl::CallScript(s, kzl_Script_Chance, Value(s.Self(var::_SpecialNestFreq)))) return Return(result, 0);
    kzl::CallScript(s, kzl_Script_UnitCreate, kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::xstart)),
                    kzl::CallScript(s, kzl_Script_SnapTile, s.Var(builtin_var::ystart)), offspring,
                    Argument(argc, args, 1));
    s.Self(var::_SpecialNestSiblingsCount) = Value(s.Self(var::_SpecialNestSiblingsCount)) - 1;
    kzl::CallScript(s, kzl_Script_TLog, Value("@SpawnUnitNestSiblings: Spawned offspring: ") +
                                            fn::object_get_name(s, offspring) + " Siblings left: " +
                                            fn::string(s, s.Self(var::_SpecialNestSiblingsCount)));
    return Return(result, 0);
}

// The block records the species, not the unit: the grid lets every unit whose prey holds that species through.
// Its alarm keeps the whole steps of 32 / speed, the speed taken between 1 and 32 pixels a step.
TaggedValue& kzl_Script_ReserveUnitSpace(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ReserveUnitSpace");
    Value d = fn::abs(s, Argument(argc, args, 2));
    if (d == 0 || Value(s.Self(var::_ReserveSpace)) == 0) return Return(result, 0);
    const Value block = kzl::CallScript(s, kzl_Script_instance_create, Argument(argc, args, 0),
                                        Argument(argc, args, 1), objects::ObjInvisibleBlockReserve);
    const Value species = s.Var(builtin_var::object_index);
    WithEach(s, block, "kzl_Script_ReserveUnitSpace", [&](kzl::Scope& r) {
        kzl::CallScript(r, kzl_Script_SetLayerId, kReserveLayer);
        d = fn::clamp(r, d, 1, kReservedCellSide);
        r.SetVar(builtin_var::alarm, fn::abs(r, Value(kReservedCellSide) / d), 0);
        r.Self(var::_MyMomyInst) = species;
    });
    return Return(result, 0);
}

// The first begin step makes the nest where the unit was created. The shadow is set after the unit's own begin
// step has told whether it stands on its nest, so it vanishes in the step the unit arrives.
TaggedValue& kzl_Script_UnitBeginStepNested(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitBeginStepNested");
    const Value nest = s.Self(var::_NestObjectType);
    if (nest == unit::kNoone) return Return(result, 0);
    if (s.Self(var::_PostInit) == 0) {
        s.Self(var::_PostInit) = 1;
        kzl::CallScript(s, kzl_Script_PopulateUnitNest, true, nest);
    } else if (Value(s.Global(var::OneSecondTask1)) && Chance(s, kNestSearchChance)) {
        kzl::CallScript(s, kzl_Script_PopulateUnitNest, false, nest);
    }
    s.Self(var::_ShadowScale) =
        kzl::CallScript(s, kzl_Script_Iff, Value(s.Self(var::_SignalNPCAtNest)), 0, Argument(argc, args, 0));
    return Return(result, 0);
}

// A nest of the player's own species neither hatches nor animates. The frame falls back to the start of the range
// when it leaves it, and when none of the nest's species is left on the board.
TaggedValue& kzl_Script_UnitStepNest(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNest");
    fn::event_inherited(s);
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return Return(result, 0);
    if (s.Self(var::_SpecialNestSiblingsCount) == 0) {
        s.SetVar(builtin_var::image_index, 0);
        return Return(result, 0);
    }
    const Value offspring = s.Self(var::_SpecialNestSiblingObj);
    if (!Value(s.Global(var::OneSecondTask1)) ||
        offspring == kzl::TargetVar(Value_GetInt32(player.Raw()), builtin_var::object_index)) {
        return Return(result, 0);
    }
    kzl::CallScript(s, kzl_Script_SpawnUnitNestSiblings, offspring, Value(s.Self(var::_SpecialNestSiblingSpec)));
    if (!Chance(s, kNestFrameChance)) return Return(result, 0);
    s.SetVar(builtin_var::image_index, fn::clamp(s, s.Var(builtin_var::image_index) + 1, 0, kLastNestFrame));
    const Value frame = s.Var(builtin_var::image_index);
    if (frame > s.Self(var::_ImageIndexEnd) || frame < s.Self(var::_ImageIndexStart) ||
        !fn::instance_exists(s, offspring)) {
        s.SetVar(builtin_var::image_index, s.Self(var::_ImageIndexStart));
    }
    return Return(result, 0);
}
