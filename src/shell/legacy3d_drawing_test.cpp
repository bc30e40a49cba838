// The old-format 3D interface end to end, run headless: a lit block seen in perspective, with fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/memory_manager.h"
#include "core/testing/builtin_calls.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/room_draw.h"

namespace legacy3d_drawing_test {

using core_testing::Call;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Two white blocks turned 45 degrees about y, so that two faces of each face the camera: one near on the left, one
// far on the right. The light comes from the side, so one face of each is lit and the other has only the ambient
// light; the far block lies deep in the fog.
void DrawScene(CInstance*, CInstance*) {
    Call("d3d_start");
    Call("d3d_set_projection_ext", {0, 0, -100, 0, 0, 0, 0, 1, 0, 60, 4.0 / 3.0, 1, 2000});
    Call("d3d_set_lighting", {1});
    Call("d3d_light_define_ambient", {0x404040});
    Call("d3d_light_define_direction", {0, 1, 0, 0, 0xFFFFFF});
    Call("d3d_light_enable", {0, 1});
    Call("d3d_set_fog", {1, 0xFF0000, 200, 800});
    Call("draw_set_color", {0xFFFFFF});
    Call("d3d_transform_set_rotation_y", {45});
    Call("d3d_transform_add_translation", {-40, 0, 0});
    Call("d3d_draw_block", {-20, -20, -20, 20, 20, 20, -1, 1, 1});
    Call("d3d_transform_set_rotation_y", {45});
    Call("d3d_transform_add_translation", {250, 0, 600});
    Call("d3d_draw_block", {-100, -100, -100, 100, 100, 100, -1, 1, 1});
    Call("d3d_transform_set_identity");
    Call("d3d_set_lighting", {0});
    Call("d3d_set_fog", {0, 0, 0, 0});
    Call("d3d_end");
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjScene_Draw_0", DrawScene, nullptr}};

std::vector<uint8_t> SceneGame() {
    TestGame game;
    game.header.majorVersion = 1;  // the old format: no layers, the legacy 3D built-ins
    game.header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjScene";
    object.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}};
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x000000;
    game.rooms = {room};
    return game.Build();
}

struct Rgb {
    int r, g, b;
};

TEST(Legacy3DDrawing, ALitBlockShowsBrighterAndDarkerFacesFadingIntoTheFog) {
    TestGameFunctions = kFunctions;
    RunnerHarness harness(SceneGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    std::vector<Rgb> nearPixels, farPixels;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = block + (y * kWidth + x) * 4;
            const Rgb c{p[0], p[1], p[2]};
            if (c.r + c.g + c.b == 0) continue;  // the room's background
            (x < kWidth / 2 ? nearPixels : farPixels).push_back(c);
        }
    }
    MemoryManager::Free(block);
    ASSERT_FALSE(nearPixels.empty());
    ASSERT_FALSE(farPixels.empty());
    // The near block is out of the fog: grey, one face lit well above the other, which has the ambient light only.
    int brightest = 0, darkest = 255;
    for (const Rgb& c : nearPixels) {
        EXPECT_NEAR(c.r, c.b, 2);
        brightest = std::max(brightest, c.r);
        darkest = std::min(darkest, c.r);
    }
    EXPECT_GT(brightest, 200);
    EXPECT_NEAR(darkest, 64, 3);
    // The far block has mostly turned into the fog's blue.
    for (const Rgb& c : farPixels) EXPECT_GT(c.b, c.r + 80);
    TestGameFunctions = {};
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace legacy3d_drawing_test
