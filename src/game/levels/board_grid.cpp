#include "game/levels/board_grid.h"

#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/pathfinding/path_finder_grid.h"
#include "game/units/unit_codes.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The kinds ds_exists tells apart, for the structures the board frees.
constexpr int kBoardMapKind = 1;

struct BoardStructure {
    var::Slot slot;
    int kind;
};
constexpr BoardStructure kBoardStructures[] = {
    {var::BlockGrid, unit::kGridKind},      {var::WeightGrid, unit::kGridKind},
    {var::CameFromMap, kBoardMapKind},      {var::CostSoFarMap, kBoardMapKind},
    {var::MoveWeightDiag, unit::kGridKind}, {var::MoveWeightOrtho, unit::kGridKind},
};

// What entering a free cell costs, the weight every cell starts with.
constexpr int kFreeCellWeight = 4096;
// The view-relative accessors count columns from two cells left of the view, as the unit weighting's window does.
constexpr int kViewColumnShift = 2;

// The cell the view-relative accessors address: the column shifted by two cells, the row not.
struct ViewCell {
    Value column;
    Value row;
};
ViewCell ViewRelativeCell(kzl::Scope& s, const Value& x, const Value& y) {
    const Value column = kzl::Div(x - kzl::CallScript(s, kzl_Script_VX, 0), unit::kCell) - kViewColumnShift;
    const Value row = kzl::Div(y - kzl::CallScript(s, kzl_Script_VY, 0), unit::kCell);
    return {column, row};
}

bool ViewCellInGrid(kzl::Scope& s, const Value& grid, const ViewCell& cell) {
    return static_cast<bool>(kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, grid, cell.column, cell.row));
}

// A 3 × 3 step-weight grid: the diagonal steps cost diagonal, the straight ones 1.
Value StepWeights(kzl::Scope& s, int diagonal) {
    return kzl::CallScript(s, kzl_Script_path_finder_directional_weight_grid_declare, diagonal, 1, diagonal, 1, 1,
                           diagonal, 1, diagonal);
}

}  // namespace

void FreeBoardStructures(kzl::Scope& s) {
    for (const BoardStructure& structure : kBoardStructures) {
        const Value handle = s.Global(structure.slot);
        if (!fn::is_real(s, handle) || handle == kNoone) continue;
        if (!fn::ds_exists(s, handle, structure.kind)) continue;
        if (structure.kind == kBoardMapKind) {
            fn::ds_map_destroy(s, handle);
        } else {
            fn::ds_grid_destroy(s, handle);
        }
        s.Global(structure.slot) = kNoone;
    }
}

TaggedValue& kzl_Script_GetGridXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetGridXY");
    const Value cell = kzl::Div(Argument(argc, args, 0) + Argument(argc, args, 1), unit::kCell);
    return Return(result, static_cast<double>(cell.Int64()));
}

TaggedValue& kzl_Script_GetGridCel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetGridCel");
    const Value grid = Argument(argc, args, 0);
    const ViewCell cell = ViewRelativeCell(s, Argument(argc, args, 1), Argument(argc, args, 2));
    if (!ViewCellInGrid(s, grid, cell)) return Return(result, kNoone);
    return Return(result, fn::ds_grid_get(s, grid, cell.column, cell.row));
}

TaggedValue& kzl_Script_SetGridCel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetGridCel");
    const Value grid = Argument(argc, args, 0);
    const ViewCell cell = ViewRelativeCell(s, Argument(argc, args, 1), Argument(argc, args, 2));
    if (!ViewCellInGrid(s, grid, cell)) return Return(result, kNoone);
    fn::ds_grid_set(s, grid, cell.column, cell.row, Argument(argc, args, 3));
    return Return(result, 1);
}

// The grid spans the room from x 0 (the stage's left does not enter) and from y 0, rows above the stage included.
TaggedValue& kzl_Script_SetupPathfinding(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetupPathfinding");
    const Value width = kzl::Div(s.Global(var::StageWidth), unit::kCell) + 1;
    const Value height = kzl::Div(Value(s.Global(var::StageTop)) + s.Global(var::StageHeight), unit::kCell);
    FreeBoardStructures(s);
    s.Global(var::BlockGrid) = fn::ds_grid_create(s, width, height);
    fn::ds_grid_set_region(s, s.Global(var::BlockGrid), 0, 0, width - 1, height - 1, 0);
    s.Global(var::WeightGrid) = fn::ds_grid_create(s, width, height);
    fn::ds_grid_set_region(s, s.Global(var::WeightGrid), 0, 0, width - 1, height - 1, kFreeCellWeight);
    s.Global(var::CameFromMap) = fn::ds_map_create(s);
    s.Global(var::CostSoFarMap) = fn::ds_map_create(s);
    s.Global(var::MoveWeightDiag) = StepWeights(s, 1);
    s.Global(var::MoveWeightOrtho) = StepWeights(s, 4);
    return Return(result, 0);
}
