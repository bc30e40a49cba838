// Levels entered as a player enters them, on the game's own data file: EnterChosenLevel does what the main menu's play
// button does, a fresh chunk list, the loading room, whose controller reads one chunk room a step, then the game
// room. It returns once the runner stands in the game room, before the room's first step, in which the board builds
// the level. ChosenLevelTest runs the game three frames into its first room in a save area of its own; the run
// must end with status 0 and without an error report.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/code_link.h"
#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/levels/chunk_capture.h"
#include "game/testing/game_data_file.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/unpaced_frames.h"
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

class ChosenLevelTest : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(3);
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
            EXPECT_EQ(harness->End(), 0);
        }
    }
    static kzl::Value Global(var::Slot slot) { return kzl::Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const kzl::Value& v) { kzl::Slot(GlobalObject, slot) = v; }

    UnpacedFrames unpaced;
    ScopedDataHome home;
    std::optional<RunnerHarness> harness;
};

}  // namespace game_testing
