// A background shown and given an image by game code in a headless run lies behind the room's instances.
#include <gtest/gtest.h>

#include "game/legacy/legacy_backgrounds.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace legacy_backgrounds_run_test {

constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;

// Background 0 shown, with the blue square (sprite 1) as its image, tiled over the room as a new slot is.
void ShowerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    kzl::CallScript(s, kzl_Script___background_set, 0, 0, 1);
    kzl::CallScript(s, kzl_Script___background_set, 2, 0, 1);
}

constexpr CompiledFunction kShowerFunctions[] = {{"kzl_Object_ObjTest_Create_0", ShowerCreate, nullptr}};

TEST(LegacyBackgroundsRun, AShownBackgroundLiesBehindAnInstanceAtDepthZero) {
    game_testing::RunFunctions = kShowerFunctions;
    RunnerHarness harness(game_testing::ColouredSpriteGame({{kRed}, {kBlue}}, game_testing::TestObject(0), 20, 20), game_testing::RunLink,
                          {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(game_testing::PixelAt(24, 24), kRed);
    EXPECT_EQ(game_testing::PixelAt(35, 35), kRed);
    EXPECT_EQ(game_testing::PixelAt(4, 4), kBlue);
    EXPECT_EQ(game_testing::PixelAt(60, 44), kBlue);
    harness.End();
}

}  // namespace legacy_backgrounds_run_test
