// A level of the game played end to end on the game's own data file, headless: chosen, loaded through its chunk
// rooms into the game room, built by the board's first begin step, then played for 600 frames of scripted input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/level_entry.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace level_play_run_test {

using kzl::Value;

// The board alone leaves the frame opaque; the bottom panel is a see-through strip, so where it lies the frame keeps
// less than full alpha (RGBA bytes: alpha is the high byte).
bool PanelDrawnAt(int32_t x, int32_t y) { return (game_testing::PixelAt(x, y) >> 24) < 0xFFu; }

class LevelPlayRun : public game_testing::ChosenLevelTest {
protected:
    void SetUp() override {
        ChosenLevelTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::CfgLevel, 1);
        SetGlobal(var::CfgGameTrain, 0);
    }

    // Ten seconds of play: the pointer clicks on a new spot of the board every second, and the arrow keys are held
    // now one way, now the other.
    void Play() {
        const int spots[][2] = {{700, 300}, {300, 400}, {900, 250}, {500, 450}, {200, 300}};
        for (int second = 0; second < 10; ++second) {
            const int* spot = spots[second % 5];
            game_testing::PushPointerTo(spot[0], spot[1]);
            game_testing::PushButton(true, spot[0], spot[1]);
            harness->RunFrames(1);
            game_testing::PushButton(false, spot[0], spot[1]);
            const SDL_Keycode key = second % 2 == 0 ? SDLK_RIGHT : SDLK_LEFT;
            game_testing::PushKey(true, key);
            harness->RunFrames(29);
            game_testing::PushKey(false, key);
            harness->RunFrames(30);
        }
    }

    // How many pixels of the player's animal's box, as the frame shows it, differ between a frame with the animal
    // drawn and one without.
    int PlayerPixelsDrawn(CInstance* player) {
        kzl::Scope p(player, player, "test");
        const double viewX = kzl::CallScript(p, kzl_Script_VX, 0).Real();
        const double viewY = kzl::CallScript(p, kzl_Script_VY, 0).Real();
        const auto onScreen = [&](const VariableRecord& edge, double viewEdge) {
            return static_cast<int>(p.Var(edge).Real() - viewEdge);
        };
        const int left = onScreen(builtin_var::bbox_left, viewX);
        const int top = onScreen(builtin_var::bbox_top, viewY);
        const int right = onScreen(builtin_var::bbox_right, viewX);
        const int bottom = onScreen(builtin_var::bbox_bottom, viewY);
        std::vector<uint32_t> shown;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) shown.push_back(game_testing::PixelAt(x, y));
        }
        p.SetVar(builtin_var::visible, false);
        harness->RunFrames(1);
        int differing = 0;
        size_t i = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) differing += game_testing::PixelAt(x, y) != shown[i++] ? 1 : 0;
        }
        p.SetVar(builtin_var::visible, true);
        return differing;
    }
};

TEST_F(LevelPlayRun, LevelOneLoadsBuildsAndPlaysWithTheHudAndThePlayersAnimalOnScreen) {
    game_testing::EnterChosenLevel(*harness);
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame);
    EXPECT_EQ(Global(var::NewLevelInit).Real(), 0);
    harness->RunFrames(1);
    EXPECT_EQ(Global(var::NewLevelInit).Real(), 1);
    CInstance* player = Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Global(var::GState).Real(), 1);
    // The animal as the build placed it, in the view the build put on it.
    harness->RunFrames(1);
    EXPECT_GT(PlayerPixelsDrawn(player), 0);

    Play();
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame);
    EXPECT_NE(Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw())), nullptr);
    // The panel spans the view's width 512 pixels below its top; left of the minimap, its face shows.
    for (const int x : {100, 200}) EXPECT_TRUE(PanelDrawnAt(x, 556)) << x;
}

}  // namespace level_play_run_test
