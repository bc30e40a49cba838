// A sprite made from a surface end to end, run headless: a controller's Draw event draws a red circle into a
// surface, makes a sprite of it and draws the sprite every frame; the frame shows the circle about the sprite's
// origin, and the sprite's precise mask has the circle's shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/room_draw.h"

namespace surface_sprite_game_test {

constexpr uint32_t kRed = 0xFF0000FFu;  // RGBA bytes in memory
constexpr uint32_t kGrey = 0xFF808080u;
constexpr int32_t kWidth = 320, kHeight = 160;

kzl::Builtin surface_create("surface_create");
kzl::Builtin surface_set_target("surface_set_target");
kzl::Builtin surface_reset_target("surface_reset_target");
kzl::Builtin surface_free("surface_free");
kzl::Builtin draw_clear_alpha("draw_clear_alpha");
kzl::Builtin draw_set_colour("draw_set_colour");
kzl::Builtin draw_circle("draw_circle");
kzl::Builtin sprite_create_from_surface("sprite_create_from_surface");
kzl::Builtin draw_sprite("draw_sprite");

double sprite = -1;

void DrawCircleSprite(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Draw_0");
    if (sprite < 0) {
        const double surface = surface_create(s, 32.0, 32.0).Real();
        surface_set_target(s, surface);
        draw_clear_alpha(s, 0.0, 0.0);
        draw_set_colour(s, 0x0000FF);
        draw_circle(s, 15.0, 15.0, 10.0, false);
        surface_reset_target(s);
        // Surface, rectangle, remove background, smooth, origin.
        sprite = sprite_create_from_surface(s, surface, 0.0, 0.0, 32.0, 32.0, false, false, 16.0, 16.0).Real();
        surface_free(s, surface);
    }
    draw_sprite(s, sprite, 0.0, 200.0, 100.0);
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjController_Draw_0", DrawCircleSprite, nullptr}};

std::vector<uint8_t> CircleGame() {
    TestGame game;
    game.header.windowWidth = kWidth;
    game.header.windowHeight = kHeight;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}};
    game.objects = {controller};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x808080;
    game.rooms = {room};
    return game.Build();
}

TEST(SurfaceSpriteGame, TheCircleDrawnIntoASurfaceShowsWhereItsSpriteIsDrawnAndShapesItsMask) {
    TestGameFunctions = kFunctions;
    sprite = -1;
    RunnerHarness harness(CircleGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(3);
    ASSERT_GE(sprite, 0);
    const CSprite* made = Sprite_Get(static_cast<int32_t>(sprite));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->frameCount, 1);
    EXPECT_EQ(made->width, 32);
    EXPECT_EQ(made->height, 32);

    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](int32_t x, int32_t y) { return frame[y * kWidth + x]; };
    // The circle's centre, one pixel in from (15, 15), lands on (200, 100) through the origin (16, 16).
    EXPECT_EQ(at(200, 100), kRed);
    EXPECT_EQ(at(194, 100), kRed);
    EXPECT_EQ(at(206, 100), kRed);
    EXPECT_EQ(at(200, 94), kRed);
    EXPECT_EQ(at(200, 106), kRed);
    // Outside the circle but inside the sprite the cleared surface lets the room show; the rest of the room too.
    EXPECT_EQ(at(186, 86), kGrey);
    EXPECT_EQ(at(213, 113), kGrey);
    EXPECT_EQ(at(215, 100), kGrey);
    EXPECT_EQ(at(40, 40), kGrey);
    MemoryManager::Free(block);

    // Sprites made from surfaces are precise: the mask is solid where the circle is and clear in the corners.
    const SpriteMask* mask = made->MaskForFrame(0);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->size(), 32u * 32u);
    auto solid = [&](int32_t x, int32_t y) { return (*mask)[static_cast<size_t>(y) * 32 + x] != 0; };
    EXPECT_TRUE(solid(16, 16));
    EXPECT_TRUE(solid(10, 16));
    EXPECT_FALSE(solid(1, 1));
    EXPECT_FALSE(solid(30, 30));
    EXPECT_FALSE(solid(16, 30));
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace surface_sprite_game_test
