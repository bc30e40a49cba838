// The camera scroll on view 0 of a running room, whose camera follows the player's animal.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/viewer_game.h"
#include "game/units/board_view.h"
#include "game/utility/view_geometry.h"

namespace board_view_run_test {

using kzl::Value;

// Kept at file scope so that the captureless callbacks can fill them; they outlive a test, so
// SetUp clears them.
std::vector<double> Answers;
std::vector<double> ViewXs;

// Property codes of the legacy view interface.
constexpr int kViewX = 0;
constexpr int kViewHBorder = 5;

double View0(kzl::Scope& s, int code) { return kzl::CallScript(s, kzl_Script___view_get, code, 0).Real(); }
double Scroll(kzl::Scope& s) { return kzl::CallScript(s, kzl_Script_SetCameraScroll).Real(); }

// The viewer is the player's animal: view 0 at x 0 of a 2048-px room, the level's border 300.
class BoardViewRun : public testing::Test {
protected:
    void SetUp() override {
        Answers.clear();
        ViewXs.clear();
        game.view.x = 0;
    }

    // The right end lies at (sections - 1) * 1024: 15360 for 16 sections, 1024 for 2.
    static void MakePlayer(kzl::Scope& s, double sections) {
        s.Global(var::PlayerInst) = s.Var(builtin_var::id);
        s.Global(var::LevelMaxSections) = sections;
        s.Global(var::ViewWidth) = 1024;
        s.Global(var::LevelHBorder) = 300;
    }

    game_testing::ViewerGame game;
};

// Each case yields two answers, the scroll result and the border afterwards. At x 15360 with speed
// 2 they are 0 and 0; at 15359, one pixel short of the end, they are 1 and 300. The result stays 0
// at an end even when the border is restored.
TEST_F(BoardViewRun, TheBorderDropsOnlyWhileThePlayerPushesAgainstAnEnd) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        MakePlayer(s, 16);
        const struct {
            double viewX, hspeed;
        } cases[] = {{0, 0}, {0, -2}, {0, 2}, {15360, 2}, {15360, 0}, {15360, -2}, {15359, 2}, {512, -2}};
        for (const auto& c : cases) {
            kzl::CallScript(s, kzl_Script___view_set, kViewX, 0, c.viewX);
            // 77 is neither 0 nor the level's 300, so the border read back must have been written
            // by the scroll.
            kzl::CallScript(s, kzl_Script___view_set, kViewHBorder, 0, 77);
            s.SetVar(builtin_var::hspeed, c.hspeed);
            Answers.push_back(Scroll(s));
            Answers.push_back(View0(s, kViewHBorder));
        }
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{0, 300, 0, 0, 0, 300, 0, 0, 0, 300, 0, 300, 1, 300, 1, 300}));
}

// The surviving 77 shows that the function returns before it touches the view.
TEST_F(BoardViewRun, WithoutAPlayerTheViewIsLeftAlone) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        MakePlayer(s, 16);
        s.Global(var::PlayerInst) = -4;
        kzl::CallScript(s, kzl_Script___view_set, kViewHBorder, 0, 77);
        Answers.push_back(Scroll(s));
        Answers.push_back(View0(s, kViewHBorder));
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{0, 77}));
}

// Two sections put the right end at 1024, exactly where a 1024-px view meets the edge of the
// 2048-px room. At 20 px a step, 120 steps allow 2400 px, more than the room is wide.
TEST_F(BoardViewRun, TheViewFollowsAPlayerRunningRightUntilTheLevelsRightEnd) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        MakePlayer(s, 2);
        fn::camera_set_view_target(s, fn::view_get_camera(s, 0), s.Var(builtin_var::id));
        s.SetVar(builtin_var::hspeed, 20);
    };
    game_testing::ViewerStep = [](kzl::Scope& s) {
        // Stopping comes before the scroll call, so that call already sees speed 0 and restores
        // the border.
        if (s.Var(builtin_var::x) >= 2000) s.SetVar(builtin_var::hspeed, 0);
        Answers.push_back(Scroll(s));
        ViewXs.push_back(kzl::CallScript(s, kzl_Script_VX, 0).Real());
    };
    game.Run(120);
    ASSERT_FALSE(ViewXs.empty());
    EXPECT_EQ(ViewXs.front(), 0);
    EXPECT_EQ(Answers.front(), 0);
    EXPECT_EQ(ViewXs.back(), 1024);
    EXPECT_EQ(Answers.back(), 0);
    // Proves that the loop met at least one position between the ends; otherwise its check for
    // answer 1 could pass without ever running.
    bool between = false;
    // Each step adds one entry to both vectors, so index i names the same step in each.
    for (size_t i = 1; i < ViewXs.size(); ++i) {
        EXPECT_GE(ViewXs[i], ViewXs[i - 1]) << i;
        if (ViewXs[i] > 0 && ViewXs[i] < 1024) {
            between = true;
            EXPECT_EQ(Answers[i], 1) << ViewXs[i];
        }
    }
    EXPECT_TRUE(between);
}

}  // namespace board_view_run_test
