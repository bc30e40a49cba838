// The sprite helpers in a headless frame: an outlined square shows a rim of the outline colour on its four sides
// and none at the corners, and a clipped square shows only the part inside the clip rectangle.
#include <gtest/gtest.h>

#include "core/game_code.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace sprite_text_drawing_run_test {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;  // RGBA bytes in memory
constexpr int kRedColour = 0x0000FF;     // the same as a drawing colour
constexpr int kWhite = 0xFFFFFF;

// The green square outlined in red 2 pixels out at (10, 10); the square clipped to x 44 and on at (40, 10).
void HelpersDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    kzl::CallScript(s, kzl_Script_DrawSpriteOutline, 0, 0, 10, 10, 1, 1, 0, kWhite, 1, kRedColour, 2);
    kzl::CallScript(s, kzl_Script_DrawSpriteClipExt, 0, 0, 40, 10, 1, 1, kWhite, 1, 44, 0, 100, 100);
}

constexpr CompiledFunction kHelperFunctions[] = {{"kzl_Object_ObjTest_Draw_0", HelpersDraw, nullptr}};

TEST(SpriteTextDrawingRun, TheOutlineRimsTheSidesAndTheClipCutsTheSprite) {
    game_testing::RunFunctions = kHelperFunctions;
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
        {15, 15, kGreen}, {9, 15, kRed},   {8, 15, kRed},   {7, 15, kBlack}, {26, 15, kRed},  {27, 15, kRed},
        {28, 15, kBlack}, {15, 8, kRed},   {15, 27, kRed},  {8, 8, kBlack},  {27, 27, kBlack}, {43, 15, kBlack},
        {44, 15, kGreen}, {55, 25, kGreen}, {56, 15, kBlack},
    };
    for (const auto& p : pixels) EXPECT_EQ(game_testing::PixelAt(p.x, p.y), p.colour) << p.x << ", " << p.y;
    harness.End();
}

}  // namespace sprite_text_drawing_run_test
