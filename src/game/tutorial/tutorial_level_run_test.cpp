// The tutorial in the first level of the game's own data file, run headless: a new player with Learn to Play on
// loads level 1 as the loading room loads it and builds its board, and the welcome bubble appears in the step in
// which the room's ready steps reach the room's speed, with its text on the frame read back after it.
#include "game/tutorial/tutorial_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/level_entry.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/run_state.h"

namespace tutorial_level_run_test {

using kzl::Value;

constexpr double kChunkListDone = 999999999;

using TutorialLevel = game_testing::ChosenLevelTest;

TEST_F(TutorialLevel, ANewPlayerIsWelcomedOneSecondIntoTheFirstLevel) {
    SetGlobal(var::CfgLevel, 0);
    SetGlobal(var::CfgGameTrain, 1);
    SetGlobal(var::NewUserFlag, 1);
    SetGlobal(var::TrainEventIndex, 0);
    game_testing::EnterChosenLevel(*harness);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame);
    EXPECT_EQ(Global(var::LevelChunkCount).Real(), kChunkListDone);
    harness->RunFrames(1);  // the board builds the level in its first step
    ASSERT_EQ(game_testing::InstancesOf(objects::ObjGameTrain).size(), 1u);

    double beat = Global(var::RoomHeartBeat).Real();
    for (int frame = 0; frame < 400 && beat < 50; ++frame) {
        EXPECT_TRUE(game_testing::InstancesOf(objects::ObjBubbleFrame).empty()) << beat;
        harness->RunFrames(1);
        beat = Global(var::RoomHeartBeat).Real();
    }
    ASSERT_EQ(beat, 50);
    ASSERT_EQ(game_testing::InstancesOf(objects::ObjBubbleFrame).size(), 1u);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 1);
    CInstance* bubble = game_testing::InstancesOf(objects::ObjBubbleFrame)[0];
    const std::string caption = game_testing::Text(Value(kzl::Slot(bubble, var::_Caption)));
    EXPECT_EQ(caption.rfind("Welcome to Thicket Saga!#", 0), 0u) << caption;

    harness->RunFrames(1);
    const game_testing::SavedScreen shown = game_testing::SaveScreen(home, "welcome.png");
    ASSERT_EQ(shown.width, 1024);
    const int left = static_cast<int>(Value(kzl::Slot(bubble, var::_TopX)).Real());
    const int top = static_cast<int>(Value(kzl::Slot(bubble, var::_TopY)).Real());
    const int width = static_cast<int>(Value(kzl::Slot(bubble, var::_Width)).Real());
    const int height = static_cast<int>(Value(kzl::Slot(bubble, var::_Height)).Real());
    int body = 0;
    int text = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const int r = shown.Channel(x, y, 0), g = shown.Channel(x, y, 1), b = shown.Channel(x, y, 2);
            if (r == 230 && g == 250 && b == 230) ++body;
            if (r < 100 && g < 60 && b < 100) ++text;
        }
    }
    EXPECT_GT(body, width * height / 3);
    EXPECT_GT(text, 200);
}

}  // namespace tutorial_level_run_test
