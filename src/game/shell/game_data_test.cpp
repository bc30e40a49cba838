// The game's own data file, as the build writes it from assets/, run headless with the game's link: it loads with
// every chunk known and every code record bound, starts in the start screen and runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "shell/testing/runner_harness.h"
#include "world/run_state.h"

namespace game_data_test {

std::vector<uint8_t> GameDataFile() {
    std::ifstream file(std::string(GAME_DATA_FOLDER) + "/data.win", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(GameData, TheBuiltDataFileStartsInTheStartScreenAndRuns) {
    const std::vector<uint8_t> image = GameDataFile();
    ASSERT_GT(image.size(), 1000u) << "the build writes data.win into " << GAME_DATA_FOLDER;
    RunnerHarness harness(image, Code_GetCompiledLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    constexpr int32_t kRoomStart = 211;
    EXPECT_EQ(run::currentRoomIndex, kRoomStart);
    harness.RunFrames(30);
    EXPECT_EQ(run::currentRoomIndex, kRoomStart);
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(log.find("unknown Chunk"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace game_data_test
