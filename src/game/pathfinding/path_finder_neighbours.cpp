#include "game/pathfinding/path_finder_neighbours.h"

#include <span>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/pathfinding/path_finder_grid.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDsTypeMap = 1;

// The direction keys of the list positions, and the order in which the constrained scripts read them.
constexpr const char* kFourKeys[] = {"RIGHT", "UP", "LEFT", "DOWN"};
constexpr const char* kEightKeys[] = {"RIGHT", "TOPRIGHT", "UP", "TOPLEFT", "LEFT", "DOWNLEFT", "DOWN", "DOWNRIGHT"};
constexpr int kFourReadOrder[] = {1, 3, 0, 2};               // UP, DOWN, RIGHT, LEFT
constexpr int kEightReadOrder[] = {2, 6, 0, 4, 1, 3, 5, 7};  // then TOPRIGHT, TOPLEFT, DOWNLEFT, DOWNRIGHT

// Steps of position i: the four-direction lists step a quarter turn at a time, the eight-direction lists take the sign
// of an eighth-turn step. Screen y grows downwards, so a step up has dy -1.
Value StepX4(kzl::Scope& s, int i) { return fn::lengthdir_x(s, 1, 90 * i); }
Value StepY4(kzl::Scope& s, int i) { return fn::lengthdir_y(s, 1, 90 * i); }
Value StepX8(kzl::Scope& s, int i) { return fn::sign(s, fn::lengthdir_x(s, 1, 45 * i)); }
Value StepY8(kzl::Scope& s, int i) { return fn::sign(s, fn::lengthdir_y(s, 1, 45 * i)); }

// Appends nx + width × ny when the cell is in bounds and no wall.
void AppendIfEnterable(kzl::Scope& s, const Value& list, const Value& grid, const Value& width, const Value& nx,
                       const Value& ny) {
    if (kzl::CallScript(s, kzl_Script_path_finder_grid_in_bounds, grid, nx, ny) &&
        kzl::CallScript(s, kzl_Script_path_finder_grid_cell_passable, grid, nx, ny)) {
        fn::ds_list_add(s, list, nx + width * ny);
    }
}

// The direction values of the cell being left, by list position: those of its value's direction map, read in readOrder,
// or all 1 when its value has no entry or the entry is no map.
template <size_t N>
void ReadDirections(kzl::Scope& s, const Value& constraints, const Value& cellValue, const char* const (&keys)[N],
                    const int (&readOrder)[N], Value (&open)[N]) {
    for (Value& direction : open) direction = 1;
    if (!fn::ds_map_exists(s, constraints, cellValue)) return;
    const Value directions = fn::ds_map_find_value(s, constraints, cellValue);
    if (!fn::ds_exists(s, directions, kDsTypeMap)) return;
    for (int position : readOrder) open[position] = fn::ds_map_find_value(s, directions, keys[position]);
}

// Whether position i is open: the sum over every position k of (i = k) × its value, so every value must be a number.
template <size_t N>
bool IsOpen(const Value (&open)[N], int i) {
    Value sum = 0;
    for (size_t k = 0; k < N; ++k) sum += Value(static_cast<int>(k) == i ? 1 : 0) * open[k];
    return static_cast<bool>(sum);
}

// Stores the direction values under their keys: into the cell value's map when it has one (keys not given keep their
// values), else into a new map added under the cell value.
void SetDirections(kzl::Scope& s, const Value& constraints, const Value& cellValue,
                   std::span<const std::pair<const char*, Value>> directions) {
    if (fn::ds_map_exists(s, constraints, cellValue)) {
        const Value map = fn::ds_map_find_value(s, constraints, cellValue);
        for (const auto& [key, value] : directions) fn::ds_map_replace(s, map, key, value);
        return;
    }
    const Value map = fn::ds_map_create(s);
    for (const auto& [key, value] : directions) fn::ds_map_add(s, map, key, value);
    fn::ds_map_add(s, constraints, cellValue, map);
}

}  // namespace

TaggedValue& kzl_Script_path_finder_grid_neighbours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_neighbours");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value list = fn::ds_list_create(s);
    const Value width = fn::ds_grid_width(s, grid);
    for (int i = 0; i < 4; ++i) AppendIfEnterable(s, list, grid, width, x + StepX4(s, i), y + StepY4(s, i));
    return Return(result, list);
}

// No corner test: a diagonal step between two walls is listed.
TaggedValue& kzl_Script_path_finder_grid_8_neighbours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_8_neighbours");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value list = fn::ds_list_create(s);
    const Value width = fn::ds_grid_width(s, grid);
    const Value height = fn::ds_grid_height(s, grid);
    for (int i = 0; i < 8; ++i) {
        const Value ny = y + StepY8(s, i);
        if (ny < 0 || ny >= height) continue;
        const Value nx = x + StepX8(s, i);
        if (nx < 0 || nx >= width) continue;
        if (kzl::CallScript(s, kzl_Script_path_finder_grid_cell_passable, grid, nx, ny)) {
            fn::ds_list_add(s, list, nx + width * ny);
        }
    }
    return Return(result, list);
}

TaggedValue& kzl_Script_path_finder_grid_neighbours_directional_constraints(CInstance* self, CInstance* other,
                                                                            TaggedValue& result, int argc,
                                                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_neighbours_directional_constraints");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value list = fn::ds_list_create(s);
    Value open[4];
    ReadDirections(s, Argument(argc, args, 3), fn::ds_grid_get(s, grid, x, y), kFourKeys, kFourReadOrder, open);
    const Value width = fn::ds_grid_width(s, grid);
    for (int i = 0; i < 4; ++i) {
        if (IsOpen(open, i)) AppendIfEnterable(s, list, grid, width, x + StepX4(s, i), y + StepY4(s, i));
    }
    return Return(result, list);
}

TaggedValue& kzl_Script_path_finder_grid_neighbours_directional_constraints_8(CInstance* self, CInstance* other,
                                                                              TaggedValue& result, int argc,
                                                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_grid_neighbours_directional_constraints_8");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value list = fn::ds_list_create(s);
    Value open[8];
    ReadDirections(s, Argument(argc, args, 3), fn::ds_grid_get(s, grid, x, y), kEightKeys, kEightReadOrder, open);
    const Value width = fn::ds_grid_width(s, grid);
    for (int i = 0; i < 8; ++i) {
        if (IsOpen(open, i)) AppendIfEnterable(s, list, grid, width, x + StepX8(s, i), y + StepY8(s, i));
    }
    return Return(result, list);
}

// Cell value 1 (the wall value) with the four orthogonal directions open.
TaggedValue& kzl_Script_path_finder_cell_directional_constraints_create(CInstance* self, CInstance* other,
                                                                        TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_cell_directional_constraints_create");
    const Value constraints = fn::ds_map_create(s);
    const Value directions = fn::ds_map_create(s);
    for (const char* key : {"UP", "DOWN", "RIGHT", "LEFT"}) fn::ds_map_add(s, directions, key, 1);
    fn::ds_map_add(s, constraints, 1, directions);
    return Return(result, constraints);
}

// Arguments: constraints, cell value, up, down, left, right.
TaggedValue& kzl_Script_path_finder_cell_directional_constraints_set(CInstance* self, CInstance* other,
                                                                     TaggedValue& result, int argc,
                                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_cell_directional_constraints_set");
    const std::pair<const char*, Value> directions[] = {{"UP", Argument(argc, args, 2)},
                                                        {"DOWN", Argument(argc, args, 3)},
                                                        {"RIGHT", Argument(argc, args, 5)},
                                                        {"LEFT", Argument(argc, args, 4)}};
    SetDirections(s, Argument(argc, args, 0), Argument(argc, args, 1), directions);
    return Return(result, 0);
}

// Arguments: constraints, cell value, then the eight directions counter-clockwise from the right.
TaggedValue& kzl_Script_path_finder_cell_directional_constraints_set_ext(CInstance* self, CInstance* other,
                                                                         TaggedValue& result, int argc,
                                                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_path_finder_cell_directional_constraints_set_ext");
    const std::pair<const char*, Value> directions[] = {
        {"UP", Argument(argc, args, 4)},       {"DOWN", Argument(argc, args, 8)},
        {"RIGHT", Argument(argc, args, 2)},    {"LEFT", Argument(argc, args, 6)},
        {"TOPRIGHT", Argument(argc, args, 3)}, {"TOPLEFT", Argument(argc, args, 5)},
        {"DOWNLEFT", Argument(argc, args, 7)}, {"DOWNRIGHT", Argument(argc, args, 9)}};
    SetDirections(s, Argument(argc, args, 0), Argument(argc, args, 1), directions);
    return Return(result, 0);
}
