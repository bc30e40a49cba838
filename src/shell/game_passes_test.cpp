// Successive passes of the game in one process, as game_restart and game_change make them (and as the games of a
// test program follow one another): a pass starts as a fresh process would, whatever the pass before it left set.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/game_code.h"
#include "core/game_data_flags.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/room_draw.h"

namespace game_passes_test {

const kzl::Builtin draw_set_colour("draw_set_colour");
const kzl::Builtin draw_set_alpha("draw_set_alpha");
const kzl::Builtin draw_set_blend_mode("draw_set_blend_mode");
const kzl::Builtin draw_rectangle("draw_rectangle");

constexpr int32_t kWidth = 64, kHeight = 48;
constexpr int32_t kAdditive = 1;

// The game compared: a red rectangle over part of a grey room, drawn with whatever alpha and blending it finds.
void PaintRectangle(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPainter_Draw_0");
    draw_set_colour(s, 0x0000FF);
    draw_rectangle(s, 8.0, 8.0, 40.0, 30.0, false);
}

// The game before it: a larger window, and half alpha and additive blending left set when it ends.
void LeaveStateSet(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLitter_Draw_0");
    draw_set_alpha(s, 0.5);
    draw_set_blend_mode(s, kAdditive);
    draw_set_colour(s, 0x00FF00);
    draw_rectangle(s, 0.0, 0.0, 100.0, 100.0, false);
}

constexpr CompiledFunction kPainter[] = {{"kzl_Object_ObjPainter_Draw_0", PaintRectangle, nullptr}};
constexpr CompiledFunction kLitter[] = {{"kzl_Object_ObjLitter_Draw_0", LeaveStateSet, nullptr}};

std::vector<uint8_t> OneObjectGame(const char* object, int32_t width, int32_t height) {
    TestGame game;
    game.header.windowWidth = static_cast<uint32_t>(width);
    game.header.windowHeight = static_cast<uint32_t>(height);
    game.header.roomOrder = {0};
    datafile::ObjectDefinition drawer;
    drawer.name = object;
    drawer.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}};
    game.objects = {drawer};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = width;
    room.height = height;
    room.colour = 0x404040;
    game.rooms = {room};
    return game.Build();
}

// The game's first frame, read back from the window's top-left kWidth x kHeight; empty without a device.
std::vector<uint32_t> FirstFrame(const std::vector<uint8_t>& image, std::span<const CompiledFunction> functions) {
    TestGameFunctions = functions;
    RunnerHarness harness(image, TestGame_Link);
    EXPECT_TRUE(harness.Started());
    std::vector<uint32_t> frame;
    if (!harness.Started() || !GR_DeviceExists()) return frame;
    harness.RunFrames(1);
    if (uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight)) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(block);
        frame.assign(pixels, pixels + kWidth * kHeight);
        MemoryManager::Free(block);
    }
    EXPECT_EQ(harness.End(), 0);
    return frame;
}

TEST(GamePasses, AGameAfterAnotherDrawsItsFirstFrameAsItDoesAlone) {
    const std::vector<uint8_t> painter = OneObjectGame("ObjPainter", kWidth, kHeight);
    const std::vector<uint32_t> alone = FirstFrame(painter, kPainter);
    if (alone.empty()) GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(alone.size(), static_cast<size_t>(kWidth * kHeight));
    EXPECT_EQ(alone[10 * kWidth + 10], 0xFF0000FFu) << "the rectangle, in RGBA bytes";
    EXPECT_EQ(alone[40 * kWidth + 50], 0xFF404040u) << "the room";

    FirstFrame(OneObjectGame("ObjLitter", 320, 160), kLitter);
    EXPECT_EQ(FirstFrame(painter, kPainter), alone);
}

// What a game's header switched on ends with its pass: game code run outside a game (as the game scripts' tests
// run it) would otherwise read room_speed from the last game's speed instead of its room.
TEST(GamePasses, TheLayerModeOfAGameEndsWithItsPass) {
    TestGameFunctions = kPainter;
    {
        RunnerHarness harness(OneObjectGame("ObjPainter", kWidth, kHeight), TestGame_Link);
        ASSERT_TRUE(harness.Started());
        EXPECT_TRUE(LayerModeEnabled);
    }
    EXPECT_FALSE(LayerModeEnabled);
}

// The tests' passes take the same seeds from randomize in every run (so that what a game draws at random cannot pass
// one run and fail the next), a pass after another the same as the first, and the clock serves again after them.
TEST(GamePasses, EveryPassOfTheHarnessTakesTheSameSeeds) {
    TestGameFunctions = kPainter;
    std::vector<uint32_t> seeds[2];
    for (std::vector<uint32_t>& pass : seeds) {
        RunnerHarness harness(OneObjectGame("ObjPainter", kWidth, kHeight), TestGame_Link);
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(1);
        for (int i = 0; i < 3; ++i) pass.push_back(Random_ClockSeed());
    }
    EXPECT_EQ(seeds[0], seeds[1]);
    EXPECT_NE(seeds[0][0], seeds[0][1]);
    EXPECT_EQ(Random_GetClockSeedSource(), nullptr);
}

}  // namespace game_passes_test
