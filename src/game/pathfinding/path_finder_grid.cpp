/*
 * Cell arithmetic, wall marking and weight lookup on a ds_grid, with each script taking its inputs
 * from args and answering through result. An id packs column and row into one number using the
 * grid's width; get_x and get_y unpack it, and the weight lookup and the distance estimate both go
 * through that pair, so a change to the packing must be made in all three scripts at once.
 * Positions taken from instances pass in_bounds before they are written or packed, while the plain
 * cell readers leave that test to their callers.
 */
#include "game/pathfinding/path_finder_grid.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Written by the wall scripts and compared in the passable test. The demo's colour table lists the
// same 1 as a literal, so a new value here has to be carried there too.
constexpr int kWall = 1;

// The cell's value by id: the row first, then the column, as both weight scripts read it.
Value CellWeight(kzl::Scope& s, int argc, TaggedValue** args) {
    const Value grid = Argument(argc, args, 0);
    const Value id = Argument(argc, args, 1);
    // With width 6, id 15 gives row floor(15 / 6) = 2 and column 3, so the cell read is (3, 2).
    // ds_grid_get takes the column first, although the row is worked out first.
    const Value row = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, id);
    const Value column = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, id);
    return fn::ds_grid_get(s, grid, column, row);
}

}  // namespace

// Takes the width, then the height. New cells hold 0, so the whole grid starts passable, and it
// lives until the caller passes it to ds_grid_destroy.
TaggedValue& kzl_Script_path_finder_grid_declare(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_declare");
    return Return(result, fn::ds_grid_create(s, Argument(argc, args, 0), Argument(argc, args, 1)));
}

// No bounds test: an id is only meaningful with its grid's width.
TaggedValue& kzl_Script_path_finder_grid_cell_get_id(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_get_id");
    const Value grid = Argument(argc, args, 0);
    // With width 6, cell (3, 2) becomes 3 + 2 * 6 = 15. An x beyond the last column runs into the
    // next row: (6, 0) gives 6, the id of (0, 1), so x must be in range beforehand.
    return Return(result, Argument(argc, args, 1) + Argument(argc, args, 2) * fn::ds_grid_width(s, grid));
}

// GetMod answers 0 for id 0 and passes its warning to the debug log.
TaggedValue& kzl_Script_path_finder_grid_cell_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_get_x");
    const Value width = fn::ds_grid_width(s, Argument(argc, args, 0));
    return Return(result, kzl::CallScript(s, kzl_Script_GetMod, Argument(argc, args, 1), width));
}

TaggedValue& kzl_Script_path_finder_grid_cell_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_get_y");
    const Value width = fn::ds_grid_width(s, Argument(argc, args, 0));
    // The quotient keeps the column as a fraction, which floor drops: 15 / 6 = 2.5 gives row 2.
    return Return(result, fn::floor(s, Argument(argc, args, 1) / width));
}

// The width is read only once x >= 0 holds, the height only once both x conditions and y >= 0 hold.
TaggedValue& kzl_Script_path_finder_grid_in_bounds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_in_bounds");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    // The upper limits are exclusive: a grid 6 wide accepts x from 0 to 5.
    if (x < 0 || x >= fn::ds_grid_width(s, grid)) return Return(result, 0);
    if (y < 0 || y >= fn::ds_grid_height(s, grid)) return Return(result, 0);
    return Return(result, 1);
}

// Only the wall value blocks: the marks and weights other scripts write stay passable. No bounds test.
TaggedValue& kzl_Script_path_finder_grid_cell_passable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_passable");
    const Value cell = fn::ds_grid_get(s, Argument(argc, args, 0), Argument(argc, args, 1), Argument(argc, args, 2));
    // Values compare with a small tolerance (the demo's test has 2.000001 drawn as 2), so a weight
    // that close to 1 blocks as well.
    return Return(result, cell != kWall ? 1 : 0);
}

TaggedValue& kzl_Script_path_finder_grid_cell_set_wall(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_set_wall");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    // Replaces whatever weight or mark the cell held. A position off the grid is skipped without a
    // sign, since the answer is 0 either way.
    if (kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, grid, x, y)) fn::ds_grid_set(s, grid, x, y, kWall);
    return Return(result, 0);
}

// The cells under each target instance's bounding box (floor of each edge); an instance with either corner off the grid
// marks nothing and is not counted.
TaggedValue& kzl_Script_path_finder_grid_instance_set_as_wall_region(CInstance* self, CInstance* other,
                                                                     TaggedValue& result, int argc,
                                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_instance_set_as_wall_region");
    const Value grid = Argument(argc, args, 0);
    const Value size = Argument(argc, args, 1);
    const Value originX = Argument(argc, args, 2);
    const Value originY = Argument(argc, args, 3);
    const Value target = Argument(argc, args, 4);
    // Counts instances, not cells: two instances over the same cells add 2.
    Value count = 0;
    // w is the scope of the instance being visited, so the bounding box is read from it, while
    // grid, size and origin stay those of the caller.
    WithEach(s, target, "kzl_Script_path_finder_grid_instance_set_as_wall_region", [&](kzl::Scope& w) {
        // With size 10 and origin 5, a left edge at 27 gives floor(2.2) = column 2. Floor matters
        // left of the origin: an edge at 2 gives -0.3 and so -1, which the bounds test refuses,
        // where cutting off the fraction would give column 0.
        const Value left = fn::floor(w, (w.Var(builtin_var::bbox_left) - originX) / size);
        const Value top = fn::floor(w, (w.Var(builtin_var::bbox_top) - originY) / size);
        const Value right = fn::floor(w, (w.Var(builtin_var::bbox_right) - originX) / size);
        const Value bottom = fn::floor(w, (w.Var(builtin_var::bbox_bottom) - originY) / size);
        // Two opposite corners are enough, because the cells between them lie inside whenever both
        // do.
        if (kzl::CallScript(w, kzl_Script_path_finder_grid_in_bounds, grid, left, top) &&
            kzl::CallScript(w, kzl_Script_path_finder_grid_in_bounds, grid, right, bottom)) {
            // Both corners are included, so a right edge exactly on a cell boundary also walls the
            // cell that begins there.
            fn::ds_grid_set_region(w, grid, left, top, right, bottom, kWall);
            count += 1;
        }
    });
    return Return(result, count);
}

// The cell under the instance's origin point, rounded half to even; -1 off the grid or for a missing instance.
TaggedValue& kzl_Script_path_finder_instance_get_cell(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_instance_get_cell");
    const Value instance = Argument(argc, args, 0);
    const Value grid = Argument(argc, args, 1);
    const Value size = Argument(argc, args, 2);
    // Ids of cells on the grid start at 0, so -1 cannot be mistaken for one.
    Value cell = -1;
    if (fn::instance_exists(s, instance)) {
        const int32_t target = Value_GetInt32(instance.Raw());
        // Rounding picks the cell whose top-left corner is nearest, unlike the floor used for wall
        // regions: with size 10 and origin 0, x = 27 gives column 3, not 2. A tie goes to the even
        // column, so 25 gives 2 and 35 gives 4.
        const Value cellX = fn::round(s, (kzl::TargetVar(target, builtin_var::x) - Argument(argc, args, 3)) / size);
        const Value cellY = fn::round(s, (kzl::TargetVar(target, builtin_var::y) - Argument(argc, args, 4)) / size);
        if (kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, grid, cellX, cellY)) {
            cell = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_id, grid, cellX, cellY);
        }
    }
    return Return(result, cell);
}

// The Dijkstra searches call this one, the A* searches get_weight; both read the same.
TaggedValue& kzl_Script_path_finder_grid_cell_get_weight(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_get_weight");
    return Return(result, CellWeight(s, argc, args));
}

TaggedValue& kzl_Script_path_finder_grid_cell_weight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_cell_weight");
    // Shares CellWeight with the script above, so a change to how a cell is priced reaches both.
    return Return(result, CellWeight(s, argc, args));
}

// Cell [dx + 1, dy + 1] prices a step by (dx, dy); the arguments run up-left, up, up-right, left, right, down-left,
// down, down-right, and the centre (no step) holds 0.
TaggedValue& kzl_Script_path_finder_directional_weight_grid_declare(CInstance* self, CInstance* other,
                                                                    TaggedValue& result, int argc, TaggedValue** args) {
    // x and y are positions in the 3 × 3 grid, not steps; the step is one less on each axis.
    struct Cell {
        int x, y;
        int argument;  // -1: the centre
    };
    // {2, 0, 2} is the step (1, -1), up-right, priced by argument 2. The centre takes no argument,
    // so from there on the argument number is one behind the entry's place: {2, 1, 4} is entry 5
    // counting from 0.
    static constexpr Cell kCells[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 3}, {1, 1, -1},
                                      {2, 1, 4}, {0, 2, 5}, {1, 2, 6}, {2, 2, 7}};
    kzl::Scope s(self, other, "kzl_Script_path_finder_directional_weight_grid_declare");
    const Value grid = fn::ds_grid_create(s, 3, 3);
    for (const Cell& cell : kCells) {
        // The sign is tested first so that -1 is not used as an argument index.
        fn::ds_grid_set(s, grid, cell.x, cell.y, cell.argument < 0 ? Value(0) : Argument(argc, args, cell.argument));
    }
    return Return(result, grid);
}

// Cells of distance, whatever the grid's weights.
TaggedValue& kzl_Script_heuristic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_heuristic");
    const Value grid = Argument(argc, args, 0);
    const Value a = Argument(argc, args, 1);
    const Value b = Argument(argc, args, 2);
    const Value ax = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, a);
    const Value ay = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, a);
    const Value bx = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, b);
    const Value by = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, b);
    // With width 6, ids 15 and 5 are (3, 2) and (5, 0), giving 2 + 2 = 4. Diagonal moves would
    // cover that in 2 steps, so the figure is a lower bound on the cost only where steps run along
    // the axes and cost at least 1 each.
    return Return(result, fn::abs(s, ax - bx) + fn::abs(s, ay - by));
}

// Kept for the script table: both ignore their arguments.
TaggedValue& kzl_Script_path_finder_grid_instance_set_as_wall(CInstance* self, CInstance* other, TaggedValue& result,
                                                              int, TaggedValue**) {
    // Writes to no grid; walls under an instance come from the region script.
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_instance_set_as_wall");
    return Return(result, 0);
}

// Leaves the cells as they are, so a new grid keeps its zeros until something else writes to it.
TaggedValue& kzl_Script_path_finder_grid_populate_weights(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_populate_weights");
    return Return(result, 0);
}
