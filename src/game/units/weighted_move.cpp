#include "game/units/weighted_move.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/units/move_weights.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_processes.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"

using kzl::Return;
using kzl::Value;

namespace {

namespace mw = move_weights;

// A prey's pull only reaches cells lighter than this: it never softens the zone around a predator.
constexpr int64_t kPreyReach = int64_t{1} << 21;
// Random ways out tried from each open neighbour when a predator covers the unit, and the steps the unit then keeps
// moving before it may idle.
constexpr int kEscapeTries = 12;
constexpr int kEscapeIdleSteps = 16;

Value Weight(int64_t w) { return Value::Int64(w); }

int SignOf(int n) { return (n > 0) - (n < 0); }

// What the copy of the weight grid saw: the weights of the predator and of the prey (kFree when none) and the last
// predator cell in scan order.
struct SurvivalSight {
    int64_t predatorWeight = mw::kFree;
    int64_t preyWeight = mw::kFree;
    int tx = 0;
    int ty = 0;
};

bool InGrid(kzl::Scope& s, const Value& grid, int x, int y) {
    return static_cast<bool>(kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, grid, x, y));
}

// The n x n board cells centred on the unit's cell into its survival grid; a cell off the board is a wall.
SurvivalSight FillSurvivalGrid(kzl::Scope& s, const Value& survival, int n) {
    SurvivalSight sight;
    const Value weights = s.Global(var::WeightGrid);
    const int r = n / 2;
    const int cx = static_cast<int>(s.Var(builtin_var::x).Int64() / unit::kCell);
    const int cy = static_cast<int>(s.Var(builtin_var::y).Int64() / unit::kCell);
    for (int row = cy - r; row <= cy + r; ++row) {
        for (int column = cx - r; column <= cx + r; ++column) {
            const int sx = column - cx + r;
            const int sy = row - cy + r;
            Value v = Weight(mw::kWall);
            if (InGrid(s, weights, column, row)) {
                v = fn::ds_grid_get(s, weights, column, row);
                if (v == Weight(mw::kPredator)) {
                    sight.predatorWeight = mw::kPredator;
                    sight.tx = sx;
                    sight.ty = sy;
                } else if (v == Weight(mw::kPrey)) {
                    sight.preyWeight = mw::kPrey;
                }
            }
            fn::ds_grid_set(s, survival, sx, sy, v);
        }
    }
    return sight;
}

// Under a threat a prey is only an obstacle.
void PreyBecomeWalls(kzl::Scope& s, const Value& survival, int n, SurvivalSight& sight) {
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            if (fn::ds_grid_get(s, survival, sx, sy) == Weight(mw::kPrey)) {
                fn::ds_grid_set(s, survival, sx, sy, Weight(mw::kWall));
            }
        }
    }
    sight.preyWeight = mw::kFree;
}

// In place, row by row: a cell is a source when it holds a predator's or a prey's own weight as the scan reaches
// it. Each source reaches the cells of the spiral (its own ring and the next for a grid larger than 3 x 3), the
// weight halving (danger) or doubling (attraction) with each ring; walls stay walls.
void Spread(kzl::Scope& s, const Value& survival, int n) {
    const Value spiral = s.Global(var::SpiralArr);
    const Value core = s.Global(var::SpiralMaxCore);
    const Value length = kzl::CallScript(s, kzl_Script_Iff, n == 3, core, Value(s.Global(var::SpiralMax)));
    const int steps = static_cast<int>(length.Int64());
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            const Value source = fn::ds_grid_get(s, survival, sx, sy);
            const bool predator = source == Weight(mw::kPredator);
            if (!predator && source != Weight(mw::kPrey)) continue;
            for (int k = 0; k < steps; ++k) {
                const int dx = static_cast<int>(kzl::Element(spiral, k * ARRAY_INDEX_STRIDE).Int64());
                const int dy = static_cast<int>(kzl::Element(spiral, k * ARRAY_INDEX_STRIDE + 1).Int64());
                const int x = sx + dx;
                const int y = sy + dy;
                if (!InGrid(s, survival, x, y)) continue;
                Value target = fn::ds_grid_get(s, survival, x, y);
                if (target == Weight(mw::kWall)) continue;
                const int64_t factor = int64_t{1} << std::max(std::abs(dx), std::abs(dy));
                if (predator) {
                    if (Weight(mw::kPredator / factor) > target) target = Weight(mw::kPredator / factor);
                } else if (target < Weight(kPreyReach) && Weight(mw::kPrey * factor) < target) {
                    target = Weight(mw::kPrey * factor);
                }
                fn::ds_grid_set(s, survival, x, y, target);
            }
        }
    }
}

void SetBest(kzl::Scope& s, int dx, int dy) {
    s.Self(var::_SignalBestX) = dx;
    s.Self(var::_SignalBestY) = dy;
}

// A predator covers the unit: from each open neighbour in turn, random directions are tried until one lands on an
// open cell of the survival grid. The direction is taken as drawn, not measured from the unit's cell.
void Escape(kzl::Scope& s, const Value& survival, int m) {
    for (int j = m - 1; j <= m + 1; ++j) {
        for (int i = m - 1; i <= m + 1; ++i) {
            if ((i == m && j == m) || fn::ds_grid_get(s, survival, i, j) == Weight(mw::kWall)) continue;
            SetBest(s, 0, 0);
            for (int t = 0; t < kEscapeTries; ++t) {
                s.Self(var::jX) = fn::choose(s, -1, 0, 1);
                s.Self(var::jY) = fn::choose(s, -1, 0, 1);
                const int jx = static_cast<int>(Value(s.Self(var::jX)).Int64());
                const int jy = static_cast<int>(Value(s.Self(var::jY)).Int64());
                if (jx == 0 && jy == 0) continue;
                if (InGrid(s, survival, i + jx, j + jy) &&
                    fn::ds_grid_get(s, survival, i + jx, j + jy) != Weight(mw::kWall)) {
                    SetBest(s, jx, jy);
                    s.Self(var::_NPCIdleCount) = kEscapeIdleSteps;
                    return;
                }
            }
        }
    }
}

// The cheapest of the unit's cell and its eight neighbours, row by row. Of two equal cells the one farther
// (Manhattan) from the predator wins; without a predator a coin decides for the later one.
void Choose(kzl::Scope& s, const Value& survival, int m, const SurvivalSight& sight) {
    const bool threatened = sight.predatorWeight == mw::kPredator;
    Value best = Weight(mw::kWall);
    int bestDistance = 0;
    for (int j = m - 1; j <= m + 1; ++j) {
        for (int i = m - 1; i <= m + 1; ++i) {
            const Value w = fn::ds_grid_get(s, survival, i, j);
            if (w == Weight(mw::kWall) || w > best) continue;
            const int d = std::abs(i - sight.tx) + std::abs(j - sight.ty);
            bool take = false;
            if (w < best) {
                take = true;
                if (threatened) bestDistance = d;
            } else if (threatened) {
                take = d > bestDistance;
                if (take) bestDistance = d;
            } else {
                take = !kzl::CallScript(s, kzl_Script_Chance, 50);
            }
            if (take) {
                best = w;
                SetBest(s, SignOf(i - m), SignOf(j - m));
            }
        }
    }
}

// The unit chosen for debugging keeps a copy of its survival grid and its corner for the debug display.
void KeepDebugCopy(kzl::Scope& s, const Value& survival, int n) {
    s.Self(var::_UnitDbgX) = s.Var(builtin_var::bbox_left);
    s.Self(var::_UnitDbgY) = s.Var(builtin_var::bbox_top);
    if (!fn::ds_exists(s, Value(s.Self(var::_UnitDbgGrid)), unit::kGridKind)) {
        s.Self(var::_UnitDbgGrid) = fn::ds_grid_create(s, n, n);
    }
    fn::ds_grid_copy(s, Value(s.Self(var::_UnitDbgGrid)), survival);
}

}  // namespace

TaggedValue& kzl_Script_SetUnitWeightedMove(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitWeightedMove");
    SetBest(s, 0, 0);
    s.Self(var::_SignalThreatNow) = 0;
    s.Self(var::_SignalChaseNow) = 0;
    const Value survival = s.Self(var::_SurvGrid);
    // The grid was sized from the unit's sense when the unit was made: 2 x _Sense + 1 cells a side.
    const int n = static_cast<int>(fn::ds_grid_width(s, survival).Int64());
    SurvivalSight sight = FillSurvivalGrid(s, survival, n);
    if (sight.predatorWeight == mw::kPredator || Value(s.Self(var::_SignalThreatRecently))) {
        PreyBecomeWalls(s, survival, n, sight);
    }
    if (sight.predatorWeight != mw::kFree || sight.preyWeight != mw::kFree) {
        Spread(s, survival, n);
        const int m = n / 2;
        if (fn::ds_grid_get(s, survival, m, m) == Weight(mw::kPredator) && !Value(s.Self(var::_SignalNPCAtNest))) {
            Escape(s, survival, m);
        } else {
            Choose(s, survival, m, sight);
        }
    }
    if (sight.predatorWeight == mw::kPredator) {
        s.Self(var::_SignalThreatNow) = 1;
        kzl::CallScript(s, kzl_Script_SetThreatProcess, 1);
        kzl::CallScript(s, kzl_Script_SetChaseProcess, 0);
    } else if (sight.preyWeight == mw::kPrey) {
        s.Self(var::_SignalChaseNow) = 1;
        kzl::CallScript(s, kzl_Script_SetThreatProcess, 0);
        kzl::CallScript(s, kzl_Script_SetChaseProcess, 1);
    }
    if (s.Var(builtin_var::object_index) == s.Global(var::DebugObj)) KeepDebugCopy(s, survival, n);
    return Return(result, 0);
}
