// For tests that run the game's own data file headless: the game started and taken to its game room, and the main
// controller found there.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/instance.h"
#include "game/shell/room_indices.h"
#include "game/testing/room_instances.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace game_testing {

// Runs the start-up's first frames, goes to the game room and runs its first frame; answers the room's one main
// controller, or null (with a failure) when the game is not there.
inline CInstance* EnterGameRoom(RunnerHarness& harness) {
    constexpr int kObjMain = 45;
    harness.RunFrames(3);
    Command_RoomGoto(room_index::RoomGame);
    harness.RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, room_index::RoomGame);
    const std::vector<CInstance*> controllers = InstancesOf(kObjMain);
    EXPECT_EQ(controllers.size(), 1u);
    return run::currentRoomIndex == room_index::RoomGame && controllers.size() == 1 ? controllers[0] : nullptr;
}

}  // namespace game_testing
