// Room drawing end to end, run headless: sprites shown where the instances stand over the room's background colour,
// the cursor sprite at the mouse, and a surface target left open by a draw handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "input/io_state.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprite_writer.h"
#include "texture_writer.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/run_state.h"

namespace room_drawing_test {

// In a little-endian word the red byte is the lowest and alpha the highest, so 0xFFFF0000 is
// opaque blue and not red.
constexpr uint32_t kBlue = 0xFFFF0000u;  // RGBA bytes in memory
constexpr uint32_t kRed = 0xFF0000FFu;

std::vector<uint8_t> BlueSquarePng() {
    const std::vector<uint32_t> pixels(16, kBlue);
    uint32_t size = 0;
    // The encoder hands back a block that the caller owns, so it is copied into the vector and
    // then freed through MemoryManager.
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 4, 4, size);
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    return png;
}

// Builds the data file chunk by chunk. The texture page entries have to be written before the
// sprites, because the marks they return become the sprite's frames. The room is as large as the
// window, 64 by 48, so the tests can take room positions as window pixels.
std::vector<uint8_t> SpriteGame() {
    datafile::HeaderInfo header;
    header.gameName = "sprite_game";
    header.windowWidth = 64;
    header.windowHeight = 48;
    header.lastInstanceId = 100100;
    header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjFox";
    object.sprite = 0;
    datafile::RoomInfo room = TestRoom("room0", {0, 0}, 100001);
    room.width = 64;
    room.height = 48;
    room.colour = 0x0000FF;  // red, as 0xBBGGRR
    room.instances[0].x = 10, room.instances[0].y = 10;
    room.instances[1].x = 40, room.instances[1].y = 20;
    // New-format rooms hold their instances on layers.
    datafile::RoomLayerInfo layer;
    layer.name = "Instances";
    layer.id = 1;
    // These ids have to match the ones TestRoom gives the two instances, counting from 100001.
    layer.instanceIds = {100001, 100002};
    room.layers.push_back(layer);

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, header);
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, {{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, BlueSquarePng()}});
    datafile::SpriteInfo sprite;
    sprite.name = "spr_fox";
    sprite.width = sprite.height = 4;
    sprite.frames = entries;
    datafile::WriteSprites(writer, true, {sprite});
    datafile::WriteObjectChunk(writer, header.formatVersion, {object});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(RoomDrawing, BothInstancesShowOverTheBackgroundColour) {
    TestGameFunctions = {};
    RunnerHarness harness(SpriteGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(3);
    ASSERT_NE(CurrentRoom, nullptr);
    uint8_t* block = GR_ReadBackBuffer(0, 0, 64, 48);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](int32_t x, int32_t y) { return frame[y * 64 + x]; };
    // The sprite is 4 pixels wide, so the instance at (10, 10) covers 10 to 13 each way: (13, 13)
    // is its last blue pixel and (14, 11) is background just past it. Likewise (39, 21) lies one
    // pixel left of the instance at x 40.
    EXPECT_EQ(at(11, 11), kBlue);
    EXPECT_EQ(at(13, 13), kBlue);
    EXPECT_EQ(at(41, 21), kBlue);
    EXPECT_EQ(at(30, 30), kRed);
    EXPECT_EQ(at(14, 11), kRed);
    EXPECT_EQ(at(39, 21), kRed);
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

// The cursor sprite is drawn at the mouse in window pixels, above the room; none when cursor_sprite names no
// sprite.
TEST(RoomDrawing, TheCursorSpriteIsDrawnAtTheMouse) {
    TestGameFunctions = {};
    RunnerHarness harness(SpriteGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    const auto pixelAtMouse = [] {
        // One pixel in from the mouse lies within the 4 by 4 sprite. If the read fails, the pixel
        // stays 0, which matches neither colour.
        uint8_t* block = GR_ReadBackBuffer(io::mouseX + 1, io::mouseY + 1, 1, 1);
        uint32_t pixel = 0;
        if (block != nullptr) std::memcpy(&pixel, block, 4);
        MemoryManager::Free(block);
        return pixel;
    };
    run::cursorSprite = 7;  // no such sprite
    harness.RunFrames(1);
    // The instances are the same blue as the cursor, so this holds only with the mouse clear of
    // both squares.
    EXPECT_EQ(pixelAtMouse(), kRed) << io::mouseX << ", " << io::mouseY;
    run::cursorSprite = 0;
    harness.RunFrames(1);
    EXPECT_EQ(pixelAtMouse(), kBlue) << io::mouseX << ", " << io::mouseY;
    // The variable is global and outlasts this harness, so it is put back to a value that names no
    // sprite.
    run::cursorSprite = -1;
    EXPECT_EQ(harness.End(), 0);
}

void LeaveTargetOpen(CInstance*, CInstance*) {
    EventLog.push_back("draw");
    // The target is set and not reset, so the surface stack is one deeper after each call.
    Surface_SetTarget(0, Surface_Create(8, 8, -1));
}
void Gui(CInstance*, CInstance*) { EventLog.push_back("gui"); }

// The last number of each event in the test below is the place of its function in this table: 0
// for Draw_0 and 1 for Draw_64.
constexpr CompiledFunction kOpenTargetFunctions[] = {
    {"kzl_Object_ObjOpen_Draw_0", LeaveTargetOpen, nullptr},
    {"kzl_Object_ObjOpen_Draw_64", Gui, nullptr},
};

TEST(RoomDrawing, ATargetLeftOpenIsReportedEveryFrameAndNoGUIEventRuns) {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjOpen";
    object.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}, datafile::ObjectEvent{kEventDraw, kDrawGUI, 1}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    TestGameFunctions = kOpenTargetFunctions;
    EventLog.clear();
    testing::internal::CaptureStdout();
    RunnerHarness harness(game.Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    // Tested only after the capture has been taken back, so that a skip does not leave standard
    // output captured.
    const bool device = GR_DeviceExists();
    harness.RunFrames(2);
    const std::string output = testing::internal::GetCapturedStdout();
    if (!device) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(EventLog, (std::vector<std::string>{"draw", "draw"}));
    const std::string error = "ERROR!!! :: Unbalanced surface stack. You MUST use surface_reset_target() for each set.";
    const size_t first = output.find(error);
    ASSERT_NE(first, std::string::npos) << output;
    // Starting one character past the first match, the search can find only a further message, as
    // two frames have to give at least two.
    EXPECT_NE(output.find(error, first + 1), std::string::npos) << output;
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    harness.End();
}

}  // namespace room_drawing_test
