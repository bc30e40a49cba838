// The replay driver on the game's built data file: the main road's script reaches its end the same way twice (the
// same room lines, the same shots), with the typed name stored, no error and the screens' one-per-room instances
// held at every frame; a failing line says the frame and the rooms expected and found; the clock counts each read,
// the clock's seeds are the replay's, and a connected pad's button reaches gamepad 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/memory_manager.h"
#include "core/tagged_value.h"
#include "core/timing.h"
#include "game_asset_indices.h"
#include "graphics/image_decode.h"
#include "input/gamepad.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"

namespace replay_driver_test {

using replay_checks::ReadFile;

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

struct MainRoadRun {
    int code = -1;
    std::vector<std::string> lines;
    std::string config;
    std::string console;
    std::string menuShot;
    std::string playShot;
    std::vector<std::string> instanceFaults;
};

MainRoadRun PlayMainRoad(const std::filesystem::path& shots) {
    std::ostringstream log;
    ReplayOptions options;
    options.dataFile = GAME_DATA_FILE;
    options.shotsFolder = shots.string();
    ReplayDriver driver(options, log);
    MainRoadRun run;
    driver.afterFrame = [&run](int64_t frames) {
        if (auto fault = replay_checks::OnePerRoomFault(frames)) run.instanceFaults.push_back(*fault);
    };
    run.code = driver.Play(Replay_ParseScript(ReadFile(REPLAY_SCRIPTS "/main_road.replay")), Code_GetCompiledLink);
    run.lines = driver.Lines();
    run.console = driver.ConsoleLog();
    run.config = replay_checks::SavedConfig(driver);
    run.menuShot = ReadFile(shots / "menu.png");
    run.playShot = ReadFile(shots / "play.png");
    return run;
}

TEST_F(ReplayDriverRun, TheMainRoadRepeatsRoomForRoomAndPixelForPixel) {
    char pattern[] = "/tmp/replay_driver_test_XXXXXX";
    const std::filesystem::path shots = mkdtemp(pattern);
    const MainRoadRun first = PlayMainRoad(shots / "first");
    const MainRoadRun second = PlayMainRoad(shots / "second");

    ASSERT_EQ(first.code, 0) << first.console;
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(first.lines, second.lines);
    // Start, title, main menu (which sends the guest on), player screen, main menu, the loading room, the level's
    // chunk rooms and the game room.
    std::vector<int32_t> rooms;
    for (const std::string& line : first.lines) rooms.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    const std::vector<int32_t> menus = {rooms::RoomStart, 225, 221, 227, 221, rooms::RoomLoad};
    ASSERT_GT(rooms.size(), menus.size());
    EXPECT_EQ(std::vector<int32_t>(rooms.begin(), rooms.begin() + menus.size()), menus);
    EXPECT_EQ(rooms.back(), rooms::RoomGame);
    EXPECT_NE(first.config.find("CfgPlayerName=\"Ann\""), std::string::npos) << first.config;
    EXPECT_EQ(first.console.find("ERROR"), std::string::npos) << first.console;
    EXPECT_EQ(first.console.find("@RoomGoto() DIAGN"), std::string::npos);
    EXPECT_EQ(first.instanceFaults, std::vector<std::string>{});

    ASSERT_FALSE(first.menuShot.empty());
    EXPECT_EQ(first.menuShot, second.menuShot);
    ASSERT_FALSE(first.playShot.empty());
    EXPECT_EQ(first.playShot, second.playShot);
    int32_t width = 0, height = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(first.menuShot.data());
    uint8_t* pixels = PNG_DecodeFromMemory(bytes, static_cast<uint32_t>(first.menuShot.size()), width, height, false);
    ASSERT_NE(pixels, nullptr);
    MemoryManager::Free(pixels);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 600);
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
