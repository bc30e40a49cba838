// The game as a player starts it: its own data file, run headless with the game's code, reaches the first room with
// the main controller and the start screen's controller, runs 600 frames without a runtime error, and a frame read
// back from the screen is saved as a picture.
#include <gtest/gtest.h>

#include <string>

#include "core/code_link.h"
#include "core/instance.h"
#include "core/runner_globals.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game/testing/scoped_data_home.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/room.h"
#include "world/run_state.h"

namespace game_run_test {

size_t InstanceCount(int object) { return game_testing::InstancesOf(object).size(); }

TEST(GameRun, TheFirstRoomRunsSixHundredFramesAndAFrameIsSavedAsAPicture) {
    game_testing::ScopedDataHome home;
    RunnerHarness harness(game_testing::GameDataFile(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, 211);
    EXPECT_EQ(InstanceCount(objects::ObjMain), 1u);
    EXPECT_EQ(InstanceCount(objects::ObjRoomStart), 1u);

    harness.RunFrames(599);
    EXPECT_TRUE(run::gameRunning);
    EXPECT_EQ(runner::ExitCode, 0) << harness.ConsoleLog();
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
    EXPECT_EQ(InstanceCount(objects::ObjMain), 1u);

    const game_testing::SavedScreen screen = game_testing::SaveScreen(home, "first_room.png");
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.height, 600);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace game_run_test
