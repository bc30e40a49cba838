// For tests that run the game headless: the current room's active instances of an object, in room order.
#pragma once

#include <vector>

#include "core/instance.h"
#include "world/room.h"

namespace game_testing {

inline std::vector<CInstance*> InstancesOf(int object) {
    std::vector<CInstance*> found;
    for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (i->objectIndex == object && Instance_IsActive(i)) found.push_back(i);
    }
    return found;
}

}  // namespace game_testing
