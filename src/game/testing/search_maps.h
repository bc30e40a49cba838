// For tests of the path searches: grids of numbers made in one call, and the maps the searches answer read back as
// entries by cell or as the route from a goal back to its start.
#pragma once

#include <map>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"

namespace game_testing {

using SearchEntries = std::map<int, double>;  // a result map's entries, by cell id

// A width × height grid holding value everywhere, with the cells given as {x, y, value} set to their values.
inline kzl::Value Grid(int width, int height, double value = 0, const std::vector<std::vector<double>>& cells = {}) {
    using core_testing::Arg;
    core_testing::Result grid = core_testing::Call("ds_grid_create", {width, height});
    core_testing::Call("ds_grid_set_region", {Arg(grid.v), 0, 0, width - 1, height - 1, value});
    for (const std::vector<double>& cell : cells) {
        core_testing::Call("ds_grid_set", {Arg(grid.v), cell[0], cell[1], cell[2]});
    }
    return kzl::Value(&grid.v);
}

inline kzl::Value NewMap() {
    core_testing::Result map = core_testing::Call("ds_map_create");
    return kzl::Value(&map.v);
}

inline bool MapExists(const kzl::Value& map) {
    return core_testing::Call("ds_exists", {core_testing::Arg(*map.Raw()), 1}).v.real != 0;
}

// The entries of a map whose keys are cells of a grid of that many cells.
inline SearchEntries EntriesOf(const kzl::Value& map, int cells) {
    using core_testing::Arg;
    SearchEntries entries;
    for (int cell = 0; cell < cells; ++cell) {
        if (core_testing::Call("ds_map_exists", {Arg(*map.Raw()), cell}).v.real != 0) {
            entries[cell] = core_testing::Call("ds_map_find_value", {Arg(*map.Raw()), cell}).v.real;
        }
    }
    return entries;
}

// The cells from the goal back to the start through a came-from map, the start last (at most 1000 of them).
inline std::vector<int> RouteBack(const kzl::Value& cameFrom, int start, int goal) {
    std::vector<int> route{goal};
    while (route.back() != start && route.size() < 1000) {
        const core_testing::Result from =
            core_testing::Call("ds_map_find_value", {core_testing::Arg(*cameFrom.Raw()), route.back()});
        route.push_back(static_cast<int>(from.v.real));
    }
    return route;
}

}  // namespace game_testing
