#include "game/pathfinding/path_finder_results.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/pathfinding/path_finder_grid.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

struct Walk {
    Value list;    // the goal, then every cell the walk went through, newest last
    bool reached;  // the walk met the start
};

// Walks back from the goal until it meets the start. A missing goal or a broken or cyclic map cannot make it run for
// ever: it gives up once it has taken more steps than the map has entries.
Walk WalkToStart(kzl::Scope& s, const Value& cameFrom, const Value& start, const Value& goal) {
    const Value size = fn::ds_map_size(s, cameFrom);
    Value current = fn::ds_map_find_value(s, cameFrom, goal);
    const Value list = fn::ds_list_create(s);
    fn::ds_list_add(s, list, goal);
    fn::ds_list_add(s, list, current);
    for (Value count = 0;;) {
        const Value node = current;
        if (fn::ds_map_exists(s, cameFrom, node)) current = fn::ds_map_find_value(s, cameFrom, node);
        if (node == start) return {list, true};
        fn::ds_list_add(s, list, current);
        count += 1;
        if (count > size) return {list, false};
    }
}

}  // namespace

TaggedValue& kzl_Script_path_finder_can_reach_goal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_can_reach_goal");
    const Walk walk = WalkToStart(s, Argument(argc, args, 0), Argument(argc, args, 1), Argument(argc, args, 2));
    fn::ds_list_destroy(s, walk.list);
    return Return(result, walk.reached ? 1 : 0);
}

// A new list from the start to the goal, both included (a goal equal to the start appears twice), or -1.
TaggedValue& kzl_Script_path_finder_path_to_goal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_path_to_goal");
    const Walk walk = WalkToStart(s, Argument(argc, args, 0), Argument(argc, args, 1), Argument(argc, args, 2));
    const Value cells = walk.reached ? kzl::CallScript(s, kzl_Script_ds_list_reverse, walk.list) : Value(-1);
    fn::ds_list_destroy(s, walk.list);
    return Return(result, cells);
}

// One point per cell, at the cell's centre, from the list's last entry to its first; each cell id goes to the debug
// console.
TaggedValue& kzl_Script_path_finder_list_to_path(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_list_to_path");
    const Value grid = Argument(argc, args, 0);
    const Value list = Argument(argc, args, 1);
    const Value size = Argument(argc, args, 2);
    const Value offsetX = Argument(argc, args, 3);
    const Value offsetY = Argument(argc, args, 4);
    const Value path = fn::path_add(s);
    const Value n = fn::ds_list_size(s, list);
    for (Value i = 0; i < n; i += 1) {
        const Value cell = fn::ds_list_find_value(s, list, n - 1 - i);
        fn::show_debug_message(s, cell);
        const Value column = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_x, grid, cell);
        const Value row = kzl::CallScript(s, kzl_Script_path_finder_grid_cell_get_y, grid, cell);
        fn::path_add_point(s, path, (column + 0.5) * size + offsetX, (row + 0.5) * size + offsetY, 100);
    }
    return Return(result, path);
}

// A new list; the given one is left as it was.
TaggedValue& kzl_Script_ds_list_reverse(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ds_list_reverse");
    const Value list = Argument(argc, args, 0);
    const Value n = fn::ds_list_size(s, list);
    const Value reversed = fn::ds_list_create(s);
    for (Value i = 0; i < n; i += 1) fn::ds_list_add(s, reversed, fn::ds_list_find_value(s, list, n - 1 - i));
    return Return(result, reversed);
}

// The header, a line of two carriage returns, each entry, the carriage returns again, the footer.
TaggedValue& kzl_Script_ds_list_print_to_console(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ds_list_print_to_console");
    const Value list = Argument(argc, args, 2);
    fn::show_debug_message(s, fn::string(s, Argument(argc, args, 0)));
    fn::show_debug_message(s, "\r\r");
    for (Value i = 0; i < fn::ds_list_size(s, list); i += 1)
        fn::show_debug_message(s, fn::ds_list_find_value(s, list, i));
    fn::show_debug_message(s, "\r\r");
    fn::show_debug_message(s, Argument(argc, args, 1));
    return Return(result, 0);
}
