#include "game/units/weighted_grid.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/pathfinding/grid_occupancy.h"
#include "game/units/move_weights.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_predicates.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

namespace mw = move_weights;

// The marking script's request to judge each instance by the food web.
constexpr int kJudgeByFoodWeb = -4;
// Property codes of the legacy view reader: the view's width and height.
constexpr int kViewWidthProperty = 2;
constexpr int kViewHeightProperty = 3;
// Cells added on each side of the view (the block window) and of the unit's half view (the weight window).
constexpr int kMargin = 2;

// A pixel position's cell: both cut to whole numbers towards zero, then divided.
int PixelCell(const Value& pixels) { return static_cast<int>(pixels.Int64() / unit::kCell); }

int ClampCell(kzl::Scope& s, int cell, const Value& high) {
    return static_cast<int>(fn::clamp(s, cell, 0, high).Int64());
}

// Every instance of the object written into BlockGrid with the mark, as the unit sees it; the marking script's
// summary of what it wrote.
Value Mark(kzl::Scope& s, int object, int mark) {
    return kzl::CallScript(s, kzl_Script_path_finder_grid_instance_set_as_index, Value(s.Global(var::BlockGrid)),
                           unit::kCell, 0, 0, object, mark);
}

// Whether a predator and a prey were marked within the unit's sense.
struct Sighting {
    bool predator = false;
    bool prey = false;
};

// The objects of one of the unit's lists that have instances, in list order; seen gets each summary.
template <typename Seen>
void MarkList(kzl::Scope& s, var::Slot list, int mark, Seen seen) {
    const Value objects = s.Self(list);
    for (int i = 0; fn::ds_list_size(s, objects) > i; ++i) {
        const Value object = fn::ds_list_find_value(s, objects, i);
        if (fn::instance_exists(s, object)) seen(Mark(s, static_cast<int>(object.Int64()), mark));
    }
}

// Predators, then enemies (an enemy that is a danger cancels the prey an earlier one gave), then, unless a danger
// was seen or a threat still runs, the prey.
Sighting MarkUnits(kzl::Scope& s) {
    Sighting found;
    MarkList(s, var::_PredList, mw::kBlockPredator, [&](const Value& seen) {
        if (seen == mw::kBlockPredator) found.predator = true;
    });
    MarkList(s, var::_EnemyList, kJudgeByFoodWeb, [&](const Value& seen) {
        if (seen == mw::kBlockPredator) {
            found.predator = true;
            found.prey = false;
        }
        if (seen == mw::kBlockPrey && !found.predator) found.prey = true;
    });
    if (!found.predator && !Value(s.Self(var::_SignalThreatRecently))) {
        MarkList(s, var::_PreyList, mw::kBlockPrey, [&](const Value& seen) {
            if (seen == mw::kBlockPrey && !found.predator) found.prey = true;
        });
    }
    return found;
}

// The weight of the next cell of the scan from its mark. A predator's or a prey's cell that this call's sighting
// does not back keeps the weight of the cell scanned before it.
int64_t WeightOf(const Value& mark, const Sighting& found, int64_t running) {
    if (mark == mw::kBlockFree) return mw::kFree;
    if (mark == mw::kBlockWall) return mw::kWall;
    if (mark == mw::kBlockPredator) return found.predator ? mw::kPredator : running;
    if (mark == mw::kBlockPrey) return found.prey && !found.predator ? mw::kPrey : running;
    return mw::kFree;
}

void Validate(kzl::Scope& s, const Value& grid, int x, int y) {
    kzl::CallScript(s, kzl_Script_DsGridValidate, grid, x, y);
}

}  // namespace

// The block window's first row is the cell row of the view's top edge (row 0 while the view stays at the room's
// top, as in play). An empty band above the stage writes nothing.
TaggedValue& kzl_Script_SetUnitWeightedGrid(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitWeightedGrid");
    const Value weights = s.Global(var::WeightGrid);
    const Value blocks = s.Global(var::BlockGrid);
    const Value w = fn::ds_grid_width(s, weights);
    const Value h = fn::ds_grid_height(s, weights);
    const int cx = PixelCell(s.Var(builtin_var::x));
    const int cy = PixelCell(s.Var(builtin_var::y));
    const bool debug = static_cast<bool>(Value(s.Global(var::Debug)));

    const int vx0 = ClampCell(s, PixelCell(kzl::CallScript(s, kzl_Script_VX, 0)) - kMargin, w - 1);
    const int vx1 = ClampCell(s, PixelCell(kzl::CallScript(s, kzl_Script_VXW, 0)) + kMargin, w - 1);
    const int vy0 = ClampCell(s, PixelCell(kzl::CallScript(s, kzl_Script_VY, 0)), h - 1);
    const int vy1 = static_cast<int>(h.Int64()) - 1;
    s.Global(var::BlockGridVX0) = vx0;
    s.Global(var::BlockGridVX1) = vx1;
    s.Global(var::BlockGridVY0) = vy0;
    s.Global(var::BlockGridVY1) = vy1;
    if (debug) Validate(s, blocks, vx1, vy1);
    fn::ds_grid_set_region(s, blocks, vx0, vy0, vx1, vy1, mw::kBlockFree);
    const int stageRow = PixelCell(s.Global(var::StageTop));
    if (debug) Validate(s, blocks, vx1, stageRow - 1);
    if (stageRow - 1 >= vy0) fn::ds_grid_set_region(s, blocks, vx0, vy0, vx1, stageRow - 1, mw::kBlockWall);
    if (!unit::HasBit(s.Self(var::_Cat), unit::kFlyer)) Mark(s, objects::ObjParentBlock, mw::kBlockWall);

    // The player's animal under the player's control sees only walls.
    Sighting found;
    if (s.Self(var::_UnitType) == unit::kUnitKind || kzl::CallScript(s, kzl_Script_IsAutoPlayer)) {
        found = MarkUnits(s);
    }

    const int hw = PixelCell(kzl::CallScript(s, kzl_Script___view_get, kViewWidthProperty, 0)) / 2;
    const int hh = PixelCell(kzl::CallScript(s, kzl_Script___view_get, kViewHeightProperty, 0)) / 2;
    const int x0 = ClampCell(s, cx - hw - kMargin, w);
    const int x1 = ClampCell(s, cx + hw + kMargin, w);
    const int y0 = ClampCell(s, cy - hh - kMargin, h);
    const int y1 = ClampCell(s, cy + hh + kMargin, h);
    int64_t running = mw::kFree;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            running = WeightOf(fn::ds_grid_get(s, blocks, x, y), found, running);
            if (debug) Validate(s, weights, x, y);
            fn::ds_grid_set(s, weights, x, y, Value::Int64(running));
        }
    }
    return Return(result, 0);
}
