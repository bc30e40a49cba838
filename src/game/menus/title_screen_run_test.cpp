// The first two screens in the game run headless on its own data file: the start screen hands over to the title,
// a key pressed during the title's fade-in shows it at once and the main menu follows after the fade-out, and the
// frames drawn meanwhile show the title picture with the author and copyright lines.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game/testing/started_game.h"
#include "game_asset_indices.h"
#include "shell/testing/frames_until.h"
#include "world/run_state.h"

namespace title_screen_run_test {

class TitleScreenRun : public game_testing::StartedGameTest {
protected:
    // Runs frames until the room is entered (at most the count); answers the frames run.
    int RunUntilRoom(int room, int most) {
        int frames = 0;
        while (run::currentRoomIndex != room && frames < most && run::gameRunning) {
            harness->RunFrames(1);
            ++frames;
        }
        return frames;
    }
    static double TitleAlpha(CInstance* title) {
        kzl::Scope s(title, title, "test");
        return s.Var(builtin_var::image_alpha).Real();
    }
    // The pixels of the rectangle that are not black.
    static int Lit(const game_testing::SavedScreen& screen, int left, int top, int right, int bottom) {
        int lit = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (screen.Channel(x, y, 0) + screen.Channel(x, y, 1) + screen.Channel(x, y, 2) > 0) ++lit;
            }
        }
        return lit;
    }
    // Whether a pixel of the rectangle has the colour within the tolerance per channel.
    static bool Shows(const game_testing::SavedScreen& screen, int left, int top, int right, int bottom,
                      const int rgb[3], int tolerance) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                bool near = true;
                for (int c = 0; c < 3; ++c) near = near && std::abs(screen.Channel(x, y, c) - rgb[c]) <= tolerance;
                if (near) return true;
            }
        }
        return false;
    }
};

TEST_F(TitleScreenRun, TheStartScreenLeadsToTheTitleAndAKeyDuringItsFadeInLeadsToTheMenu) {
    Start();
    // The start screen lasts five seconds of the real clock and, as its audio group never loads here, its grace time
    // after them.
    RunFramesUntil(*harness, [] { return run::currentRoomIndex == rooms::RoomTitle; });
    ASSERT_EQ(run::currentRoomIndex, rooms::RoomTitle) << harness->ConsoleLog();
    const std::vector<CInstance*> titles = game_testing::InstancesOf(objects::ObjRoomTitle);
    ASSERT_EQ(titles.size(), 1u);
    CInstance* title = titles[0];

    harness->RunFrames(20);
    ASSERT_GT(TitleAlpha(title), 0);
    ASSERT_LT(TitleAlpha(title), 1);
    // A key counts as input when it is let go (a held key first tells the game that a keyboard is there).
    game_testing::PushKey(true, SDLK_a);
    harness->RunFrames(3);
    game_testing::PushKey(false, SDLK_a);
    int releasedFrames = 0;
    while (TitleAlpha(title) < 1 && releasedFrames < 10) {
        harness->RunFrames(1);
        ++releasedFrames;
    }
    ASSERT_EQ(TitleAlpha(title), 1.0);

    // Full alpha: the title picture over the whole of its place, the author line in light grey and the copyright
    // line in magenta on the black window.
    harness->RunFrames(1);
    const game_testing::SavedScreen screen = game_testing::SaveScreen(home, "title.png");
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 600);
    constexpr int kAuthorGrey[3] = {240, 240, 240};
    constexpr int kCopyrightMagenta[3] = {255, 0, 255};
    EXPECT_EQ(Lit(screen, 0, 0, 512, 256), 512 * 256);
    EXPECT_TRUE(Shows(screen, 20, 537, 600, 560, kAuthorGrey, 16));
    EXPECT_TRUE(Shows(screen, 20, 560, 600, 600, kCopyrightMagenta, 16));

    // One step in state 1, 143 fading and the leave step after the step that took the key.
    const int toMenu = RunUntilRoom(rooms::RoomMainMenu, 400);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(toMenu + 1, 145);
}

}  // namespace title_screen_run_test
