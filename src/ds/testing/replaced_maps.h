// For tests of the maps the runtime hands to game code in an event (async_load, event_data): game code that destroys
// such maps and makes its own, which take the freed handles, as `ds_map_destroy(async_load); m = ds_map_create()`
// does in an event.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ds/testing/ds_calls.h"

namespace ds_testing {

// Destroys the maps and makes as many of the game's, each holding "game" = 1; answers their handles in the order
// made.
inline std::vector<int32_t> ReplaceMaps(const std::vector<int32_t>& maps) {
    for (int32_t map : maps) Call("ds_map_destroy", {map});
    std::vector<int32_t> made;
    for (size_t i = 0; i < maps.size(); ++i) {
        made.push_back(Number(Call("ds_map_create")));
        Call("ds_map_add", {made.back(), "game", 1});
    }
    return made;
}

// Whether each of the game's maps still exists and holds what the game put in it; destroys them.
inline bool GameMapsKept(const std::vector<int32_t>& maps) {
    bool kept = true;
    for (int32_t map : maps) {
        if (DsMap_FromIndex(map) == nullptr) {
            kept = false;
            continue;
        }
        const Result value = Call("ds_map_find_value", {map, "game"});
        kept = kept && value.v.kind == VALUE_REAL && value.v.real == 1.0;
        Call("ds_map_destroy", {map});
    }
    return kept;
}

}  // namespace ds_testing
