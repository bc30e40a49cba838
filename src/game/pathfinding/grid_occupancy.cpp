#include "game/pathfinding/grid_occupancy.h"

#include "core/game_code.h"
#include "core/runtime_error.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/shell/game_log.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Cell values, and the modes that are not a value to write.
constexpr int kWallCell = 1;
constexpr int kDangerCell = -7;
constexpr int kPreyCell = -1;
constexpr int kFreeCell = 0;
constexpr int kRelationMode = -4;

// `_InactiveType` of a unit kept out of play for a while.
constexpr int kInactiveOutOfPlay = 2;

// What the running unit knows of itself while it visits the targets.
struct Viewer {
    Value id;
    Value object;
    Value x, y;
    Value window;  // the sense window's half-width, in pixels; walls are written at any distance and need none
    Value preyList;
    Value fam;
    Value cat;
    bool isPlayer;

    bool Flies() const { return unit::HasBit(cat, unit::kFlyer); }
};

Viewer ViewerOf(kzl::Scope& s, const Value& cellSize, bool walls) {
    return Viewer{s.Var(builtin_var::id),
                  s.Var(builtin_var::object_index),
                  s.Var(builtin_var::x),
                  s.Var(builtin_var::y),
                  walls ? Value() : (Value(s.Self(var::_Sense)) * 2 + 1) * cellSize,
                  s.Self(var::_PreyList),
                  s.Self(var::_Fam),
                  s.Self(var::_Cat),
                  Value(s.Self(var::_UnitType)) == unit::kPlayerKind};
}

// Beyond the window on x, or else on y; both compared with the runtime's epsilon.
bool OutsideWindow(kzl::Scope& w, const Viewer& unit) {
    if (fn::abs(w, unit.x - w.Var(builtin_var::x)) - unit.window > 0.00001) return true;
    return fn::abs(w, unit.y - w.Var(builtin_var::y)) - unit.window > 0.00001;
}

// A reservation by a species the unit hunts, or any reservation for the player's animal, leaves the cell open.
bool ReservedForUnit(kzl::Scope& w, const Viewer& unit) {
    if (w.Var(builtin_var::object_index) != objects::ObjInvisibleBlockReserve) return false;
    const Value species = w.Self(var::_MyMomyInst);
    if (species == unit::kNoone) return false;
    if (unit.isPlayer) return true;
    return !fn::ds_list_empty(w, unit.preyList) && fn::ds_list_find_index(w, unit.preyList, species) != -1;
}

// The instance as the unit sees it: a fellow of its species with the higher id is a danger half the time; a hunter
// of the unit is a danger unless the unit flies; its prey is prey; the player's animal ignores the rest, and for
// another unit the higher family (or, within one, the higher id) is a danger and the lower an obstacle.
Value Relation(kzl::Scope& w, const Viewer& unit) {
    const Value id = w.Var(builtin_var::id);
    if (w.Var(builtin_var::object_index) == unit.object) {
        if (id > unit.id && kzl::CallScript(w, kzl_Script_Chance, 50)) return kDangerCell;
        return kWallCell;
    }
    if (kzl::CallScript(w, kzl_Script_IsMyPrey, unit.id, true) && !unit.Flies()) return kDangerCell;
    if (kzl::CallScript(w, kzl_Script_IsMyPred, unit.id, true)) return kPreyCell;
    if (unit.isPlayer) return kFreeCell;
    const Value fam = w.Self(var::_Fam);
    if (fam > unit.fam || (fam == unit.fam && id > unit.id)) return kDangerCell;
    return kWallCell;
}

// While debugging, a block must be a whole number of cells: a fractional scale is reported (with Diagn) and
// rounded for good, before the box is read.
void RoundScales(kzl::Scope& w) {
    const Value xscale = w.Var(builtin_var::image_xscale);
    const Value yscale = w.Var(builtin_var::image_yscale);
    if (xscale == fn::round(w, xscale) && yscale == fn::round(w, yscale)) return;
    if (Value(w.Global(var::Diagn))) {
        kzl::CallScript(w, kzl_Script_WLog,
                        Value("Tile Diagn: ") +
                            kzl::CallScript(w, kzl_Script_VectToStr, w.Var(builtin_var::bbox_left),
                                            w.Var(builtin_var::bbox_top)) +
                            "X/Y Scale Not Whole " + kzl::CallScript(w, kzl_Script_VectToStr, xscale, yscale));
    }
    w.SetVar(builtin_var::image_xscale, fn::round(w, xscale));
    w.SetVar(builtin_var::image_yscale, fn::round(w, yscale));
}

// position div size, both cut to whole numbers toward zero first.
Value CellOf(const Value& position, int64_t size) { return Value::Int64(position.Int64() / size); }

// The box sampled from its top-left corner every cell size, rows outside, columns inside; only the cells of the
// samples are written, and a wall stays.
void WriteBox(kzl::Scope& w, const Value& grid, const Value& cellSize, const Value& value) {
    const int64_t size = cellSize.Int64();
    const Value left = w.Var(builtin_var::bbox_left);
    const Value right = w.Var(builtin_var::bbox_right);
    const Value bottom = w.Var(builtin_var::bbox_bottom);
    for (Value sy = w.Var(builtin_var::bbox_top); sy <= bottom; sy += cellSize) {
        for (Value sx = left; sx <= right; sx += cellSize) {
            const Value column = CellOf(sx, size);
            const Value row = CellOf(sy, size);
            if (kzl::CallScript(w, kzl_Script_path_finder_grid_in_bounds, grid, column, row) &&
                fn::ds_grid_get(w, grid, column, row) != kWallCell) {
                fn::ds_grid_set(w, grid, column, row, value);
            }
        }
    }
}

}  // namespace

// Each instance starts from the mode the caller gave. A cell size below 1 would divide by zero (or never end the
// sampling): it is reported and nothing is written.
TaggedValue& kzl_Script_path_finder_grid_instance_set_as_index(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args) {
    static constexpr const char* kName = "kzl_Script_path_finder_grid_instance_set_as_index";
    kzl::Scope s(self, other, kName);
    const Value grid = Argument(argc, args, 0);
    const Value cellSize = Argument(argc, args, 1);
    const Value mode = Argument(argc, args, 5);
    if (cellSize.Int64() < 1) {
        Error_Raise("path_finder_grid_instance_set_as_index: the cell size must be at least 1, not %g",
                    cellSize.Real());
        return Return(result, 0);
    }
    const Viewer unit = ViewerOf(s, cellSize, mode == kWallCell);
    Value seen = 0;
    WithEach(s, Argument(argc, args, 4), kName, [&](kzl::Scope& w) {
        if (w.Var(builtin_var::id) == unit.id) return;
        Value value = mode;
        if (mode == kWallCell) {
            if (ReservedForUnit(w, unit)) return;
            seen = kWallCell;
        } else {
            const bool outside = OutsideWindow(w, unit);
            if (outside && !unit.isPlayer) return;
            if (mode == kRelationMode) value = Relation(w, unit);
            if (Value(w.Self(var::_SignalNPCAtNest))) {
                value = kFreeCell;
            } else if (value == kDangerCell) {
                if (Value(w.Self(var::_UState)) == unit::kSleep && Value(w.Self(var::_InactiveCount)) == 0) {
                    value = kWallCell;
                } else if (!outside) {
                    seen = kDangerCell;
                }
            } else if (value == kPreyCell) {
                if (Value(w.Self(var::_InactiveCount)) > 0 && Value(w.Self(var::_InactiveType)) == kInactiveOutOfPlay) {
                    return;
                }
                if (unit::HasBit(w.Self(var::_Cat), unit::kFlyer) && !unit.Flies() &&
                    Value(w.Self(var::_UState)) != unit::kSleep) {
                    return;
                }
                if (seen != kDangerCell) seen = kPreyCell;
            }
        }
        if (Value(s.Global(var::Debug))) RoundScales(w);
        WriteBox(w, grid, cellSize, value);
    });
    return Return(result, seen);
}
