// The main road's script on the game's built data file, once: start, title, player screen, main menu, level 1 with
// its tutorial, the pause menu's way back, the options screen, and level 1 again, left through its exit by idle play.
// The player's name and options land in the save file, there is no error, and the screens' one-per-room instances are
// held at every frame. This run is also the headless one of the two the main road's comparison plays side by side
// (CTest's replay/main_road_runs): with REPLAY_RUN_FOLDER set, it prints its "replay:" lines and leaves its shots and
// save area in that folder, as replay_run does, so the road is not played once more only for these checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "graphics/image_decode.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"
#include "world/run_state.h"

namespace main_road_replay_test {

// The number a configuration file's key holds (its first line with the key), as the game writes it: key="value".
std::optional<double> ConfigNumber(const std::string& config, const std::string& key) {
    const size_t at = config.find("\n" + key + "=");
    if (at == std::string::npos) return std::nullopt;
    std::string value = config.substr(at + key.size() + 2, config.find('\n', at + 1) - at - key.size() - 2);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return std::stod(value);
}

// What one run of the main road leaves: its lines, save file, log, shots and what the game held at every frame.
struct MainRoadRun {
    int code = -1;
    std::vector<std::string> lines;
    std::string config;
    std::string console;
    std::string menuShot;
    std::string outcomeShot;
    std::vector<std::string> instanceFaults;
    // Frames of each visit to the game room that had a tutorial instance.
    std::vector<int64_t> tutorialFrames;
    double level = -1;
    std::string keepFault;
};

// With keptSave, the save area is copied there before the driver lets it go.
MainRoadRun PlayMainRoad(const std::filesystem::path& shots, std::ostream& log,
                         const std::optional<std::filesystem::path>& keptSave) {
    ReplayOptions options;
    options.dataFile = GAME_DATA_FILE;
    options.shotsFolder = shots.string();
    ReplayDriver driver(options, log);
    MainRoadRun run;
    int32_t room = -1;
    driver.afterFrame = [&](int64_t frames) {
        if (auto fault = replay_checks::OnePerRoomFault(frames)) run.instanceFaults.push_back(*fault);
        if (run::currentRoomIndex == rooms::RoomGame && room != rooms::RoomGame) run.tutorialFrames.push_back(0);
        room = run::currentRoomIndex;
        if (room == rooms::RoomGame && !game_testing::InstancesOf(objects::ObjGameTrain).empty()) {
            ++run.tutorialFrames.back();
        }
        run.level = kzl::Value(kzl::Slot(GlobalObject, var::CfgLevel)).Real();
    };
    const std::string script = replay_checks::ReadFile(REPLAY_SCRIPTS "/main_road.replay");
    run.code = driver.Play(Replay_ParseScript(script), Code_GetCompiledLink);
    run.lines = driver.Lines();
    run.console = driver.ConsoleLog();
    run.config = replay_checks::SavedConfig(driver);
    run.menuShot = replay_checks::ReadFile(shots / "menu.png");
    run.outcomeShot = replay_checks::ReadFile(shots / "outcome.png");
    if (keptSave) run.keepFault = replay_checks::KeepSaveArea(driver, *keptSave);
    return run;
}

// The folder the comparison of runs gave this run, or none when the test runs on its own.
std::optional<std::filesystem::path> RunFolder() {
    const char* folder = getenv("REPLAY_RUN_FOLDER");
    if (folder == nullptr || *folder == '\0') return std::nullopt;
    return std::filesystem::path(folder);
}

// The whole road, once (runs are compared by a test of their own, programs side by side): the player's
// name and options land in the save file, the tutorial runs on the first visit to level 1 only, and the level is
// left through its exit.
TEST(MainRoadReplay, TheMainRoadGoesFromTheStartToTheEndOfLevelOne) {
    const std::optional<std::filesystem::path> folder = RunFolder();
    char pattern[] = "/tmp/main_road_replay_test_XXXXXX";
    const std::filesystem::path shots = folder ? *folder / "shots" : std::filesystem::path(mkdtemp(pattern));
    std::ostringstream quiet;
    const MainRoadRun run = PlayMainRoad(shots, folder ? static_cast<std::ostream&>(std::cout) : quiet,
                                         folder ? std::optional(*folder / "save") : std::nullopt);
    EXPECT_EQ(run.keepFault, "");

    ASSERT_EQ(run.code, 0) << (run.lines.empty() ? "" : run.lines.back()) << '\n' << run.console;
    // Start, title, main menu (which sends the guest on), player screen, main menu, the loading room, the level's
    // chunk rooms and the game room; the pause menu's way back to the main menu, the options screen, the main menu,
    // the loading room, its chunk rooms, the game room again and the level-complete screen.
    std::vector<int32_t> rooms;
    for (const std::string& line : run.lines) rooms.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    const std::vector<int32_t> menus = {rooms::RoomStart, 225, 221, 227, 221, rooms::RoomLoad};
    ASSERT_GT(rooms.size(), menus.size());
    EXPECT_EQ(std::vector<int32_t>(rooms.begin(), rooms.begin() + menus.size()), menus);
    const auto firstGame = std::find(rooms.begin(), rooms.end(), rooms::RoomGame);
    ASSERT_NE(firstGame, rooms.end());
    const std::vector<int32_t> afterLevel = {221, 223, 221, rooms::RoomLoad};
    ASSERT_GT(rooms.end() - firstGame, 5);
    EXPECT_EQ(std::vector<int32_t>(firstGame + 1, firstGame + 5), afterLevel);
    const std::vector<int32_t> ending = {rooms::RoomGame, rooms::RoomNextLevel};
    EXPECT_EQ(std::vector<int32_t>(rooms.end() - 2, rooms.end()), ending);
    ASSERT_EQ(run.tutorialFrames.size(), 2u);
    EXPECT_GT(run.tutorialFrames[0], 0);
    EXPECT_EQ(run.tutorialFrames[1], 0);
    EXPECT_EQ(run.level, 1);

    EXPECT_NE(run.config.find("CfgPlayerName=\"Ann\""), std::string::npos) << run.config;
    EXPECT_EQ(ConfigNumber(run.config, "CfgGameTrain"), 0) << run.config;
    EXPECT_EQ(run.console.find("ERROR"), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("@RoomGoto() DIAGN"), std::string::npos);
    EXPECT_EQ(run.instanceFaults, std::vector<std::string>{});

    int32_t width = 0, height = 0;
    for (const std::string* shot : {&run.menuShot, &run.outcomeShot}) {
        ASSERT_FALSE(shot->empty());
        const auto* bytes = reinterpret_cast<const uint8_t*>(shot->data());
        uint8_t* pixels = PNG_DecodeFromMemory(bytes, static_cast<uint32_t>(shot->size()), width, height, false);
        ASSERT_NE(pixels, nullptr);
        MemoryManager::Free(pixels);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 600);
    }
    if (!folder) {
        std::error_code error;
        std::filesystem::remove_all(shots, error);
    }
}

}  // namespace main_road_replay_test
