// The game's own data file run headless with the game's code: the main controller's begin step and step run in
// every frame, and in the game room of a loaded level the play counters raise their flags on the offsets of each
// second.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/object_base.h"
#include "game/game_variables.h"
#include "game/testing/game_data_file.h"
#include "game/testing/level_entry.h"
#include "game/testing/scoped_data_home.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"

namespace main_controller_steps_run_test {

using game_testing::GameDataFile;
using kzl::Value;

double Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)).Real(); }

TEST(MainControllerStepsRun, TheFlagsTickOnTheirOffsetsInTheGameRoom) {
    game_testing::ScopedDataHome home;
    RunnerHarness harness(GameDataFile(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(3);
    const double heartBeat = Global(var::HeartBeat);
    EXPECT_GE(heartBeat, 3);
    game_testing::EnterChosenLevel(harness);
    for (int frame = 0; frame < 3 && Global(var::RoomHeartBeat) != 1; ++frame) harness.RunFrames(1);
    ASSERT_EQ(Global(var::RoomHeartBeat), 1);
    EXPECT_GT(Global(var::HeartBeat), heartBeat);
    std::map<int, std::vector<double>> raised;  // the room heartbeats at which each flag was 1
    std::vector<double> percents;
    for (int frame = 0; frame < 109; ++frame) {
        harness.RunFrames(1);
        const var::Slot flags[] = {var::OneSecondTask1, var::OneSecondTask2, var::OneSecondTask3};
        for (int flag = 0; flag < 3; ++flag) {
            if (Global(flags[flag]) == 1) raised[flag].push_back(Global(var::RoomHeartBeat));
        }
        percents.push_back(Global(var::FrameRandomPercent));
    }
    EXPECT_EQ(Global(var::RoomHeartBeat), 110);
    EXPECT_EQ(raised[0], (std::vector<double>{50, 100}));
    EXPECT_EQ(raised[1], (std::vector<double>{16, 66}));
    EXPECT_EQ(raised[2], (std::vector<double>{33, 83}));
    EXPECT_EQ(Global(var::CfgStatTimeSeconds), 2);
    EXPECT_EQ(Global(var::OneMinuteTask), 0);
    // A new percentage each step: over a hundred steps they are not all alike.
    EXPECT_NE(std::count(percents.begin(), percents.end(), percents.front()), static_cast<long>(percents.size()));
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace main_controller_steps_run_test
