// A skeleton sprite end to end, run headless: an instance draws a two-bone arm whose second bone turns 90 degrees
// over one second, and half a second in the read-back frame shows the forearm turned half way about the elbow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprite_writer.h"
#include "sprites/testing/skeleton_sprites.h"
#include "world/room.h"

namespace skeleton_game_test {

constexpr uint32_t kGreen = 0xFF00FF00u;  // RGBA bytes in memory
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr int32_t kWidth = 128, kHeight = 96;

// Root at the instance, a 40 x 10 red bar along the root bone, a 40 x 10 green bar along the elbow bone.
constexpr char kTwoBones[] = R"({
  "bones": [{"name": "root"}, {"name": "elbow", "parent": "root", "x": 40}],
  "slots": [{"name": "upper", "bone": "root", "attachment": "upper"},
            {"name": "lower", "bone": "elbow", "attachment": "lower"}],
  "skins": [{"name": "default", "attachments": {
    "upper": {"upper": {"x": 20, "width": 40, "height": 10}},
    "lower": {"lower": {"x": 20, "width": 40, "height": 10}}}}],
  "animations": {"bend": {"bones": {"elbow": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}
})";

std::vector<uint8_t> ArmGame() {
    datafile::HeaderInfo header;
    header.gameName = "skeleton_game";
    header.windowWidth = kWidth;
    header.windowHeight = kHeight;
    header.lastInstanceId = 100100;
    header.roomOrder = {0};
    header.gameSpeed = 30.0f;
    datafile::ObjectDefinition object;
    object.name = "ObjArm";
    object.sprite = 0;
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.speed = 30;
    room.colour = 0xFF0000;  // blue, as 0xBBGGRR
    room.instances[0].x = 10, room.instances[0].y = 30;
    datafile::RoomLayerInfo layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.instanceIds = {100001};
    room.layers.push_back(layer);

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, header);
    datafile::WriteSprites(writer, true, {SkeletonSprite(kTwoBones)});
    datafile::WriteObjectChunk(writer, header.formatVersion, {object});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(SkeletonGame, HalfASecondInTheForearmHasTurnedHalfWayAboutTheElbow) {
    TestGameFunctions = {};
    RunnerHarness harness(ArmGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(15);
    ASSERT_NE(CurrentRoom, nullptr);
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](float x, float y) {
        return frame[static_cast<int32_t>(std::lround(y)) * kWidth + static_cast<int32_t>(std::lround(x))];
    };
    // The upper arm lies still from the root (10, 30) to the elbow (50, 30).
    EXPECT_EQ(at(30, 30), kRed);
    // The forearm runs from the elbow at about 45 degrees, turned as in the tool (whose y runs up): counter-clockwise
    // on screen; not along the upper arm and not yet at 90 degrees.
    const float radians = 45.0f * 3.1415927f / 180.0f;
    for (float along : {10.0f, 20.0f, 30.0f}) {
        EXPECT_EQ(at(50 + along * std::cos(radians), 30 - along * std::sin(radians)), kGreen) << along;
    }
    EXPECT_EQ(at(80, 30), kBlue);
    EXPECT_EQ(at(50, 60), kBlue);
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace skeleton_game_test
