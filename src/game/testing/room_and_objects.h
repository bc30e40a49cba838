// For headless runs of the game's units: an object definition in one call, and a room that shows view 0 (the
// game's 1024 x 600 view) from its top left, holding instances of the objects at the places given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/testing/test_game.h"

namespace game_testing {

inline datafile::ObjectDefinition TestObject(const char* name, int parent, int sprite,
                                             std::vector<datafile::ObjectEvent> events) {
    datafile::ObjectDefinition object;
    object.name = name;
    object.parent = parent;
    object.sprite = sprite;
    object.events = std::move(events);
    return object;
}

// Instance i is of objects[i] at places[i], its id firstId + i.
inline datafile::RoomInfo ViewedRoom(const std::vector<int32_t>& objects, int32_t firstId, int32_t width,
                                     int32_t height, const std::vector<std::pair<int32_t, int32_t>>& places) {
    datafile::RoomInfo room = TestRoom("room0", objects, firstId);
    room.width = width;
    room.height = height;
    room.viewsEnabled = true;
    datafile::RoomViewInfo view;
    view.visible = true;
    view.width = view.portWidth = 1024;
    view.height = view.portHeight = 600;
    room.views = {view};
    for (size_t i = 0; i < room.instances.size() && i < places.size(); ++i) {
        room.instances[i].x = places[i].first;
        room.instances[i].y = places[i].second;
    }
    return room;
}

}  // namespace game_testing
