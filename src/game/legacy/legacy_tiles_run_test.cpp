// A tile added by game code in a headless run is drawn where it was placed.
#include <gtest/gtest.h>

#include "game/legacy/legacy_tiles.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace legacy_tiles_run_test {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A 16 x 8 tile of the lower half of the green square at (40, 10), at the depth of the instance layer.
void TilerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    kzl::CallScript(s, kzl_Script_tile_add, 0, 0, 8, 16, 8, 40, 10, 0);
}

constexpr CompiledFunction kTilerFunctions[] = {{"kzl_Object_ObjTest_Create_0", TilerCreate, nullptr}};

TEST(LegacyTilesRun, AnAddedTileIsDrawnAtItsPosition) {
    game_testing::RunFunctions = kTilerFunctions;
    RunnerHarness harness(game_testing::ColouredSpriteGame({{kGreen}}, game_testing::TestObject(-1), 0, 0), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(game_testing::PixelAt(41, 11), kGreen);
    EXPECT_EQ(game_testing::PixelAt(55, 17), kGreen);
    EXPECT_EQ(game_testing::PixelAt(39, 11), kBlack);
    EXPECT_EQ(game_testing::PixelAt(41, 18), kBlack);
    EXPECT_EQ(game_testing::PixelAt(56, 11), kBlack);
    harness.End();
}

}  // namespace legacy_tiles_run_test
