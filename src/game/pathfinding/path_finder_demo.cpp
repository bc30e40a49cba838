#include "game/pathfinding/path_finder_demo.h"

#include "game/game_builtins.h"
#include "game/pathfinding/path_finder_grid.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDemoArrowHead = 8;
constexpr int kDemoRandomWalls = 120;
constexpr int kDemoMarkedCells = 10;

// Where a grid is drawn: square cells of size pixels from the top-left corner (x0, y0), read from the arguments
// from first on.
struct DemoPlacement {
    DemoPlacement(int argc, TaggedValue** args, int first)
        : size(Argument(argc, args, first)), x0(Argument(argc, args, first + 1)), y0(Argument(argc, args, first + 2)) {}

    Value Left(const Value& x) const { return x0 + x * size; }
    Value Top(const Value& y) const { return y0 + y * size; }

    Value size, x0, y0;
};

// Runs body(x, y) for every cell of the grid, column by column and down each column.
template <typename Body>
void ForEachDemoCell(kzl::Scope& s, const Value& grid, Body body) {
    const Value width = fn::ds_grid_width(s, grid);
    const Value height = fn::ds_grid_height(s, grid);
    for (Value x = 0; x < width; x += 1) {
        for (Value y = 0; y < height; y += 1) body(x, y);
    }
}

// The colour (0xBBGGRR) a cell of that value is drawn in.
Value DemoCellColour(const Value& value) {
    static constexpr struct {
        int value;
        int colour;
    } kColours[] = {{1, 32768}, {-1, 8421376}, {2, 4235519}, {3, 8388736}};
    for (const auto& entry : kColours) {
        if (value == entry.value) return entry.colour;
    }
    return 0;
}

void DrawDemoCells(kzl::Scope& s, int argc, TaggedValue** args, bool outline) {
    const Value grid = Argument(argc, args, 0);
    const DemoPlacement at(argc, args, 1);
    ForEachDemoCell(s, grid, [&](const Value& x, const Value& y) {
        if (!outline) fn::draw_set_colour(s, DemoCellColour(fn::ds_grid_get(s, grid, x, y)));
        fn::draw_rectangle(s, at.Left(x), at.Top(y), at.Left(x + 1), at.Top(y + 1), outline);
    });
}

// An arrow from the centre of one cell to the centre of another, both given by id.
void DrawDemoArrow(kzl::Scope& s, const Value& grid, const DemoPlacement& at, const Value& from, const Value& to) {
    const Value fromX = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, from) + 0.5;
    const Value fromY = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, from) + 0.5;
    const Value toX = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, to) + 0.5;
    const Value toY = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, to) + 0.5;
    fn::draw_arrow(s, at.Left(fromX), at.Top(fromY), at.Left(toX), at.Top(toY), kDemoArrowHead);
}

}  // namespace

// Picks may repeat and may fall on the border, so fewer walls than picks can result; a marked cell that was a wall
// is open again.
TaggedValue& kzl_Script_demo_path_finder_grid_define(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_define");
    const Value grid = Argument(argc, args, 0);
    const Value width = fn::ds_grid_width(s, grid);
    const Value height = fn::ds_grid_height(s, grid);
    ForEachDemoCell(s, grid, [&](const Value& x, const Value& y) {
        if (x == 0 || x == width - 1 || y == 0 || y == height - 1) {
            kzl::CallScript(s, kzl_Script_path_finder_grid_cell_set_wall, grid, x, y);
        }
    });
    for (int pick = 0; pick < kDemoRandomWalls; ++pick) {
        const Value cell = fn::irandom(s, width * height - 1);
        const Value x = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, cell);
        const Value y = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, cell);
        kzl::CallScript(s, kzl_Script_path_finder_grid_cell_set_wall, grid, x, y);
    }
    for (int mark = 0; mark < kDemoMarkedCells; ++mark) {
        const Value x = fn::irandom_range(s, 1, width - 2);
        const Value y = fn::irandom_range(s, 1, height - 2);
        fn::ds_grid_set(s, grid, x, y, -1);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_demo_path_finder_grid_define_constrained(CInstance* self, CInstance* other,
                                                                 TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_define_constrained");
    return Return(result, 0);
}

// Filled squares, each in its value's colour; the last cell's colour stays current.
TaggedValue& kzl_Script_demo_path_finder_grid_draw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_draw");
    DrawDemoCells(s, argc, args, false);
    return Return(result, 0);
}

TaggedValue& kzl_Script_demo_path_finder_grid_draw_outline(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_draw_outline");
    DrawDemoCells(s, argc, args, true);
    return Return(result, 0);
}

// An arrow into every reached cell from the cell it was reached from; the start's own arrow has no length.
TaggedValue& kzl_Script_demo_path_finder_grid_draw_paths(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_draw_paths");
    const Value grid = Argument(argc, args, 0);
    const Value cameFrom = Argument(argc, args, 1);
    const DemoPlacement at(argc, args, 2);
    ForEachDemoCell(s, grid, [&](const Value& x, const Value& y) {
        const Value cell = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_id, grid, x, y);
        if (fn::ds_map_exists(s, cameFrom, cell)) {
            DrawDemoArrow(s, grid, at, fn::ds_map_find_value(s, cameFrom, cell), cell);
        }
    });
    return Return(result, 0);
}

// Each cost above 0 as text at its cell's centre. A cell without an entry reads undefined, which compares above every
// number, so it shows "undefined"; the start (cost 0) shows nothing.
TaggedValue& kzl_Script_demo_path_finder_draw_costs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_draw_costs");
    const Value grid = Argument(argc, args, 0);
    const Value costs = Argument(argc, args, 1);
    const DemoPlacement at(argc, args, 2);
    ForEachDemoCell(s, grid, [&](const Value& x, const Value& y) {
        const Value cell = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_id, grid, x, y);
        const Value cost = fn::ds_map_find_value(s, costs, cell);
        if (cost > 0) fn::draw_text(s, at.Left(x + 0.5), at.Top(y + 0.5), fn::string_hash_to_newline(s, cost));
    });
    return Return(result, 0);
}

// Walks back from the goal to the start (the start comes twice at the end, as its own predecessor, so the last arrow
// has no length) and draws the route's arrows towards the goal. A goal the map does not hold, or a walk that does not
// meet the start within as many steps as the grid has cells, draws nothing.
TaggedValue& kzl_Script_demo_path_finder_grid_draw_true_path(CInstance* self, CInstance* other, TaggedValue& result,
                                                             int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_demo_path_finder_grid_draw_true_path");
    const Value grid = Argument(argc, args, 0);
    const Value cameFrom = Argument(argc, args, 1);
    const DemoPlacement at(argc, args, 2);
    const Value start = Argument(argc, args, 5);
    const Value goal = Argument(argc, args, 6);
    if (!fn::ds_map_exists(s, cameFrom, goal)) return Return(result, 0);
    const Value limit = fn::ds_grid_width(s, grid) * fn::ds_grid_height(s, grid);
    const Value route = fn::ds_list_create(s);
    fn::ds_list_add(s, route, goal);
    Value node = fn::ds_map_find_value(s, cameFrom, goal);
    fn::ds_list_add(s, route, node);
    bool reached = false;
    for (Value count = 0; !reached && !(count > limit);) {
        const Value current = node;
        if (fn::ds_map_exists(s, cameFrom, current)) node = fn::ds_map_find_value(s, cameFrom, current);
        fn::ds_list_add(s, route, node);
        count += 1;
        reached = current == start;
    }
    if (reached) {
        const Value size = fn::ds_list_size(s, route);
        for (Value i = 1; i < size; i += 1) {
            DrawDemoArrow(s, grid, at, fn::ds_list_find_value(s, route, i), fn::ds_list_find_value(s, route, i - 1));
        }
    }
    fn::ds_list_destroy(s, route);
    return Return(result, 0);
}
