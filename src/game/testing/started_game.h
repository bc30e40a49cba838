// For headless runs of the game's own data file with the game's code, in a save area of its own: Start runs the game
// five frames into its first room (where it waits paused) and finds the main controller there. The run must end
// with status 0.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/code_link.h"
#include "core/instance.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/unpaced_frames.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"

namespace game_testing {

class StartedGameTest : public testing::Test {
protected:
    void Start() {
        harness.emplace(GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(5);
        const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
    }

    UnpacedFrames unpaced;
    ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* controller = nullptr;
};

}  // namespace game_testing
