// For headless runs that take a level's loading steps themselves: the game's one loading controller, persistent from
// the first room on, is destroyed so that it takes no step of its own beside the test's.
#pragma once

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace game_testing {

inline void RemoveLoadingController() {
    for (CInstance* loader : InstancesOf(objects::ObjRoomLoad)) {
        kzl::Scope s(loader, loader, "test");
        fn::instance_destroy(s);
    }
}

}  // namespace game_testing
