// Drawing into a surface end to end, run headless: an object's Draw event fills a surface with a rectangle and a
// circle through the drawing built-ins, then draws the surface into the room; the frame shows the shapes moved by
// where the surface was drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/room_draw.h"

namespace surface_drawing_test {

constexpr uint32_t kRed = 0xFF0000FFu;  // RGBA bytes in memory
constexpr uint32_t kGrey = 0xFF808080u;
constexpr int32_t kWidth = 160, kHeight = 120;

kzl::Builtin surface_create("surface_create");
kzl::Builtin surface_exists("surface_exists");
kzl::Builtin surface_set_target("surface_set_target");
kzl::Builtin surface_reset_target("surface_reset_target");
kzl::Builtin draw_clear_alpha("draw_clear_alpha");
kzl::Builtin draw_set_colour("draw_set_colour");
kzl::Builtin draw_rectangle("draw_rectangle");
kzl::Builtin draw_circle("draw_circle");
kzl::Builtin draw_surface("draw_surface");

double surface = -1;

void DrawIntoSurface(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCanvas_Draw_0");
    if (surface < 0 || surface_exists(s, surface).Real() == 0) surface = surface_create(s, 40.0, 40.0).Real();
    surface_set_target(s, surface);
    draw_clear_alpha(s, 0.0, 0.0);
    draw_set_colour(s, 0x0000FF);
    draw_rectangle(s, 0.0, 0.0, 9.0, 9.0, false);
    draw_circle(s, 25.0, 25.0, 6.0, false);
    surface_reset_target(s);
    draw_surface(s, surface, 100.0, 60.0);
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjCanvas_Draw_0", DrawIntoSurface, nullptr}};

TEST(SurfaceDrawing, TheShapesDrawnIntoASurfaceShowWhereTheSurfaceIsDrawn) {
    TestGame game;
    game.header.windowWidth = kWidth;
    game.header.windowHeight = kHeight;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjCanvas";
    object.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}};
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x808080;
    game.rooms = {room};
    TestGameFunctions = kFunctions;
    surface = -1;
    RunnerHarness harness(game.Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(3);
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](int32_t x, int32_t y) { return frame[y * kWidth + x]; };
    // The rectangle covers pixels 0..9 of the surface, the circle's centre is at 26,26 (shapes sit one pixel in).
    EXPECT_EQ(at(100, 60), kRed);
    EXPECT_EQ(at(109, 69), kRed);
    EXPECT_EQ(at(126, 86), kRed);
    EXPECT_EQ(at(110, 70), kGrey);
    EXPECT_EQ(at(118, 78), kGrey);
    EXPECT_EQ(at(5, 5), kGrey);
    EXPECT_EQ(at(26, 26), kGrey);
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace surface_drawing_test
