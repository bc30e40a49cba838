// The level-lost script on the game's built data file: a new player switches auto-play off in the options, plays
// level 1 without touching anything, and the animal, left to itself, runs out of its vitals and dies; the run ends on
// the level-lost screen with the caption naming the animal and the level, with no error, the screens' one-per-room
// instances held at every frame, and the choice stored.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"
#include "world/run_state.h"

namespace level1_lost_replay_test {

kzl::Value Global(var::Slot slot) { return kzl::Value(kzl::Slot(GlobalObject, slot)); }

// What the run showed, gathered after every frame while the game was live.
struct LostRun {
    int code = -1;
    // The driver's "replay:" lines: a room a line, or what failed.
    std::vector<std::string> lines;
    std::string config;
    std::string console;
    std::vector<std::string> instanceFaults;
    double idlePlayInLevel = -1;
    double gameTrainInLevel = -1;
    // Where the player's animal stood in the game room: first seen and last seen.
    std::vector<float> playerStart;
    std::vector<float> playerEnd;
    std::vector<std::string> lostCaptions;
};

LostRun PlayLevel1Lost() {
    std::ostringstream log;
    ReplayOptions options;
    options.dataFile = GAME_DATA_FILE;
    ReplayDriver driver(options, log);
    LostRun run;
    driver.afterFrame = [&run](int64_t frames) {
        if (auto fault = replay_checks::OnePerRoomFault(frames)) run.instanceFaults.push_back(*fault);
        if (run::currentRoomIndex == rooms::RoomGame && run.idlePlayInLevel < 0) {
            run.idlePlayInLevel = Global(var::CfgIdlePlay).Real();
            run.gameTrainInLevel = Global(var::CfgGameTrain).Real();
        }
        if (run::currentRoomIndex == rooms::RoomGame) {
            if (const CInstance* player = Instance_FindById(static_cast<int32_t>(Global(var::PlayerInst).Real()))) {
                if (run.playerStart.empty()) run.playerStart = {player->x, player->y};
                run.playerEnd = {player->x, player->y};
            }
        }
        if (run::currentRoomIndex == rooms::RoomLost && run.lostCaptions.empty()) {
            for (CInstance* window : game_testing::InstancesOf(objects::obj_lightui_window)) {
                run.lostCaptions.push_back(kzl::Value(kzl::Slot(window, var::_t)).Text());
            }
        }
    };
    const std::string script = replay_checks::ReadFile(REPLAY_SCRIPTS "/level1_lost.replay");
    run.code = driver.Play(Replay_ParseScript(script), Code_GetCompiledLink);
    run.lines = driver.Lines();
    run.console = driver.ConsoleLog();
    run.config = replay_checks::SavedConfig(driver);
    return run;
}

TEST(Level1LostReplay, TheIdleAnimalDiesAndTheLostScreenNamesTheLevel) {
    const LostRun run = PlayLevel1Lost();
    ASSERT_EQ(run.code, 0) << (run.lines.empty() ? "" : run.lines.back()) << '\n' << run.console;
    std::vector<int32_t> rooms;
    for (const std::string& line : run.lines) rooms.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    // Start, title, main menu (which sends the guest on), player screen, main menu, options, main menu, the loading
    // room; then the level's chunk rooms, the game room and the lost screen.
    const std::vector<int32_t> menus = {rooms::RoomStart, 225, 221, 227, 221, rooms::RoomOptions, 221, rooms::RoomLoad};
    ASSERT_GT(rooms.size(), menus.size() + 2);
    EXPECT_EQ(std::vector<int32_t>(rooms.begin(), rooms.begin() + menus.size()), menus);
    EXPECT_EQ(rooms[rooms.size() - 2], rooms::RoomGame);
    EXPECT_EQ(rooms.back(), rooms::RoomLost);
    EXPECT_EQ(run.lostCaptions, std::vector<std::string>{"Rabbit - Level 1 Incomplete"});

    // Auto-play was off in the level, the tutorial still on; the choice reached the player's section.
    EXPECT_EQ(run.idlePlayInLevel, 0);
    EXPECT_EQ(run.gameTrainInLevel, 1);
    ASSERT_FALSE(run.playerStart.empty());
    EXPECT_EQ(run.playerEnd, run.playerStart) << "nothing moved the animal";
    EXPECT_NE(run.config.find("CfgPlayerName=\"Ann\""), std::string::npos) << run.config;
    EXPECT_NE(run.config.find("CfgIdlePlay=\"0\""), std::string::npos) << run.config;
    EXPECT_EQ(run.console.find("ERROR"), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("@RoomGoto() DIAGN"), std::string::npos);
    EXPECT_EQ(run.instanceFaults, std::vector<std::string>{});
}

}  // namespace level1_lost_replay_test
