// Enters the chosen level as the main menu's play button does: a fresh chunk list, the loading room, whose controller
// reads one chunk room a step, then the game room. It returns once the runner stands in the game room, before the
// room's first step, in which the board builds the level.
#pragma once

#include "core/game_code.h"
#include "game/levels/chunk_capture.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace game_testing {

inline void EnterChosenLevel(RunnerHarness& harness) {
    kzl::Scope s(nullptr, nullptr, "test");
    kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    Command_RoomGoto(rooms::RoomLoad);
    // Sixteen chunk rooms and the rooms between them: a level that takes longer has stopped loading.
    for (int frame = 0; frame < 60 && run::currentRoomIndex != rooms::RoomGame; ++frame) harness.RunFrames(1);
}

}  // namespace game_testing
