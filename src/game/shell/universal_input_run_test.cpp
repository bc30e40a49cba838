// The universal input in a headless run: an arrow key sent to the window reaches the game's direction flags in the
// Begin Step of the frame that takes it, and leaves them when it goes up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "game/game_variables.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/unpaced_frames.h"
#include "shell/testing/runner_harness.h"

namespace universal_input_run_test {

std::vector<double> Right;  // UnivRight in each Begin Step

void BeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
    Right.push_back(kzl::Value(s.Global(var::UnivRight)).Real());
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjTest_Step_1", BeginStep, nullptr}};

// The run takes queued input in the next frame, or the one after when that frame's pacing had no wait (the wait
// is where the window's messages are read).
TEST(UniversalInputRun, TheRightArrowSetsUnivRightWhileItIsHeld) {
    datafile::ObjectDefinition object = game_testing::TestObject(0);
    object.events = {datafile::ObjectEvent{EVENT_STEP, 1, 0}};
    game_testing::RunFunctions = kFunctions;
    Right.clear();
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(game_testing::ColouredSpriteGame({{0xFF0000FFu}}, object, 0, 0), game_testing::RunLink,
                          {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    game_testing::PushKey(true, SDLK_RIGHT);
    harness.RunFrames(3);
    game_testing::PushKey(false, SDLK_RIGHT);
    harness.RunFrames(3);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(Right.size(), 8u);
    EXPECT_EQ(Right[0], 0);
    EXPECT_EQ(Right[1], 0);
    EXPECT_TRUE(Right[2] == 1 || Right[3] == 1);
    EXPECT_EQ(Right[4], 1);
    EXPECT_TRUE(Right[5] == 0 || Right[6] == 0);
    EXPECT_EQ(Right[7], 0);
    // Held from the frame that took it to the frame that took its release.
    int changes = 0;
    for (size_t i = 1; i < Right.size(); ++i) changes += Right[i] != Right[i - 1] ? 1 : 0;
    EXPECT_EQ(changes, 2);
}

}  // namespace universal_input_run_test
