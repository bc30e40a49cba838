// The circular bar in a headless frame: half filled from angle 0, it covers the upper half of the ring with the
// sprite's texture and leaves the lower half and the middle empty.
#include <gtest/gtest.h>

#include "core/game_code.h"
#include "game/hud/shape_drawing.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace shape_drawing_run_test {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A ring round (32, 24), 14 pixels to the middle of its 16-pixel thickness, half filled from angle 0.
void RingDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    kzl::CallScript(s, kzl_Script_DrawHealthbarCircular, 32, 24, 14, 0, 50, 0);
}

constexpr CompiledFunction kRingFunctions[] = {{"kzl_Object_ObjTest_Draw_0", RingDraw, nullptr}};

TEST(ShapeDrawingRun, AHalfFilledRingCoversTheUpperHalf) {
    game_testing::RunFunctions = kRingFunctions;
    datafile::ObjectDefinition object = game_testing::TestObject(-1);
    object.events = {datafile::ObjectEvent{EVENT_DRAW, 0, 0}};
    RunnerHarness harness(game_testing::ColouredSpriteGame({{kGreen}}, object, 0, 0), game_testing::RunLink,
                          {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(2);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    const struct {
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {32, 10, kGreen}, {22, 14, kGreen}, {42, 14, kGreen}, {32, 4, kGreen},  {32, 24, kBlack},
        {32, 38, kBlack}, {22, 34, kBlack}, {42, 34, kBlack}, {32, 1, kBlack},
    };
    for (const auto& p : pixels) EXPECT_EQ(game_testing::PixelAt(p.x, p.y), p.colour) << p.x << ", " << p.y;
    harness.End();
}

}  // namespace shape_drawing_run_test
