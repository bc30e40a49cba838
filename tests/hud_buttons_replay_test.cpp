// The HUD-buttons script on the game's built data file: in level 1 a click on the drawn pause face opens the pause
// menu and a click on the drawn food-web face opens the food-web screen, both while the view stands at the level's
// start and after it has followed the animal far to the right.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "shell/testing/replay_checks.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"
#include "world/run_state.h"

namespace hud_buttons_replay_test {

// A menu opened in the game room, with where view 0 stood in the frame before (opening parks the view).
struct Opening {
    int object;
    double viewX;
};

struct HudRun {
    int code = -1;
    std::string console;
    std::vector<Opening> openings;
};

HudRun PlayHudButtons() {
    std::ostringstream log;
    ReplayOptions options;
    options.dataFile = GAME_DATA_FILE;
    ReplayDriver driver(options, log);
    HudRun run;
    double viewX = 0;
    bool open[2] = {false, false};
    const int menus[2] = {objects::ObjRoomPopupGameMenu, objects::ObjRoomFoodWeb};
    driver.afterFrame = [&](int64_t) {
        if (run::currentRoomIndex != rooms::RoomGame) return;
        bool anyOpen = false;
        for (int k = 0; k < 2; ++k) {
            const bool now = !game_testing::InstancesOf(menus[k]).empty();
            if (now && !open[k]) run.openings.push_back({menus[k], viewX});
            open[k] = now;
            anyOpen = anyOpen || now;
        }
        if (!anyOpen) {
            kzl::Scope s(nullptr, nullptr, "test");
            viewX = kzl::CallScript(s, kzl_Script___view_get, 0, 0).Real();
        }
    };
    const std::string script = replay_checks::ReadFile(REPLAY_SCRIPTS "/hud_buttons.replay");
    run.code = driver.Play(Replay_ParseScript(script), Code_GetCompiledLink);
    run.console = driver.ConsoleLog();
    return run;
}

TEST(HudButtonsReplay, TheDrawnFacesOpenTheirMenusAtTheStartAndFarToTheRight) {
    const HudRun run = PlayHudButtons();
    ASSERT_EQ(run.code, 0) << run.console;
    ASSERT_EQ(run.openings.size(), 4u);
    const int expected[] = {objects::ObjRoomPopupGameMenu, objects::ObjRoomFoodWeb, objects::ObjRoomPopupGameMenu,
                            objects::ObjRoomFoodWeb};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(run.openings[i].object, expected[i]) << i;
    EXPECT_EQ(run.openings[0].viewX, 0);
    EXPECT_EQ(run.openings[1].viewX, 0);
    // Far to the right: more than two views' widths from the start.
    EXPECT_GT(run.openings[2].viewX, 2048);
    EXPECT_GT(run.openings[3].viewX, 2048);
    EXPECT_EQ(run.console.find("ERROR"), std::string::npos) << run.console;
}

}  // namespace hud_buttons_replay_test
