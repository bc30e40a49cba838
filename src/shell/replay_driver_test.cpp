// The replay driver on the game's built data file: the main road's script reaches the end of level 1, with the typed
// name and the options stored, no error and the screens' one-per-room instances held at every frame; a failing line
// says the frame and the rooms expected and found; the clock counts each read, the clock's seeds are the replay's,
// and a connected pad's button reaches gamepad 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/game_code.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/tagged_value.h"
#include "core/timing.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "graphics/image_decode.h"
#include "input/gamepad.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"
#include "world/run_state.h"

namespace replay_driver_test {

using replay_checks::ReadFile;

// The number a configuration file's key holds (its first line with the key), as the game writes it: key="value".
std::optional<double> ConfigNumber(const std::string& config, const std::string& key) {
    const size_t at = config.find("\n" + key + "=");
    if (at == std::string::npos) return std::nullopt;
    std::string value = config.substr(at + key.size() + 2, config.find('\n', at + 1) - at - key.size() - 2);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return std::stod(value);
}

// A built-in called as game code calls it, with real arguments; answers its real result.
double CallBuiltin(const char* name, std::vector<double> arguments) {
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, index)) << name;
    std::vector<TaggedValue> values(arguments.size());
    std::vector<TaggedValue*> pointers;
    for (size_t i = 0; i < arguments.size(); ++i) {
        Value_InitReal(&values[i], arguments[i]);
        pointers.push_back(&values[i]);
    }
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(pointers.size()), index, pointers.data());
    const double answer = Value_GetReal(&result);
    Value_Release(&result);
    return answer;
}

class ReplayDriverRun : public testing::Test {
protected:
    // Plays the text on the game's data file; the driver stays for the test to look at its save area and log.
    int Play(ReplayDriver& driver, const std::string& text) {
        return driver.Play(Replay_ParseScript(text), Code_GetCompiledLink);
    }
    static ReplayOptions Options(const std::string& shots = "") {
        ReplayOptions options;
        options.dataFile = GAME_DATA_FILE;
        options.shotsFolder = shots;
        return options;
    }
    std::ostringstream log;
};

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
};

MainRoadRun PlayMainRoad(const std::filesystem::path& shots) {
    std::ostringstream log;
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
    run.code = driver.Play(Replay_ParseScript(ReadFile(REPLAY_SCRIPTS "/main_road.replay")), Code_GetCompiledLink);
    run.lines = driver.Lines();
    run.console = driver.ConsoleLog();
    run.config = replay_checks::SavedConfig(driver);
    run.menuShot = ReadFile(shots / "menu.png");
    run.outcomeShot = ReadFile(shots / "outcome.png");
    return run;
}

// The whole road, once (two runs are compared by a test of their own, two programs side by side): the player's
// name and options land in the save file, the tutorial runs on the first visit to level 1 only, and the level is
// left through its exit.
TEST_F(ReplayDriverRun, TheMainRoadGoesFromTheStartToTheEndOfLevelOne) {
    char pattern[] = "/tmp/replay_driver_test_XXXXXX";
    const std::filesystem::path shots = mkdtemp(pattern);
    const MainRoadRun run = PlayMainRoad(shots);

    ASSERT_EQ(run.code, 0) << run.console;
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
    std::error_code error;
    std::filesystem::remove_all(shots, error);
}

TEST_F(ReplayDriverRun, AFailingLineSaysTheFrameAndTheRoomsExpectedAndFound) {
    const std::string start = std::to_string(rooms::RoomStart);
    const struct {
        const char* script;
        std::string last;
    } cases[] = {
        {"0 expect room 225\n1 end\n", "replay: frame 0 expected room 225, actual room " + start},
        {"0 wait room 225 max 5\n+1 end\n", "replay: frame 5 expected room 225, actual room " + start},
        {"5 key down 65\n2 end\n", "replay: frame 5 line 2: frame 2 has already run"},
        {"0 pad down 32769\n1 end\n", "replay: frame 0 line 1: no pad is connected"},
        {"0 mouse wheel up\n", "replay: frame 0 script line 1: the script has no end line"},
    };
    for (const auto& [script, last] : cases) {
        ReplayDriver driver(Options(), log);
        EXPECT_EQ(Play(driver, script), 1) << script;
        ASSERT_FALSE(driver.Lines().empty());
        EXPECT_EQ(driver.Lines().back(), last) << script;
    }
    // A shot that cannot be saved ends the run on its own line (the frame it was asked for has run).
    ReplayDriver driver(Options("/dev/null/shots"), log);
    EXPECT_EQ(Play(driver, "0 shot menu\n+0 end\n"), 1);
    EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"replay: frame 0 room " + start,
                                                        "replay: frame 1 shot menu: /dev/null/shots/menu.png could "
                                                        "not be written"}));
}

TEST_F(ReplayDriverRun, TheClockCountsReadsSeedsAreTheReplaysAndThePadReachesSlotZero) {
    ReplayOptions options = Options();
    options.seed = 7;
    ReplayDriver driver(options, log);
    std::vector<int64_t> readSteps;
    std::vector<double> seeds;
    std::vector<double> faceDown;
    driver.afterFrame = [&](int64_t frames) {
        const int64_t first = Timing_GameMillis();
        readSteps.push_back(Timing_GameMillis() - first);
        seeds.push_back(CallBuiltin("randomize", {}));
        faceDown.push_back(frames >= 3 ? CallBuiltin("gamepad_button_check", {0, gp_face1}) : 0.0);
    };
    ASSERT_EQ(Play(driver, "0 pad connect\n+2 pad down 32769\n+2 end\n"), 0) << driver.ConsoleLog();
    EXPECT_EQ(readSteps, (std::vector<int64_t>{1, 1, 1, 1}));
    EXPECT_EQ(seeds, (std::vector<double>{7, 7, 7, 7}));
    EXPECT_EQ(faceDown, (std::vector<double>{0, 0, 1, 1}));
}

}  // namespace replay_driver_test
