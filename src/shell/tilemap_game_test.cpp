// Tile maps and cameras end to end, run headless: a controller makes a tile map in its Create event, sets two of its
// cells and moves the view's camera; the frames read back show the tiles where the cells put them, shifted by the
// camera, and a tile drawn on its own in the Draw event. A second game checks that the tile maps' global mask outlives a room change.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "background_writer.h"
#include "core/game_code.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "texture_writer.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room_draw.h"

namespace tilemap_game_test {

constexpr uint32_t kBlue = 0xFFFF0000u;  // RGBA bytes in memory
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr int32_t kWidth = 64, kHeight = 48;

const kzl::Builtin layer_create("layer_create");
const kzl::Builtin layer_tilemap_create("layer_tilemap_create");
const kzl::Builtin tilemap_set("tilemap_set");
const kzl::Builtin view_get_camera("view_get_camera");
const kzl::Builtin camera_get_view_x("camera_get_view_x");
const kzl::Builtin camera_set_view_pos("camera_set_view_pos");
const kzl::Builtin tilemap_set_global_mask("tilemap_set_global_mask");
const kzl::Builtin tilemap_get_global_mask("tilemap_get_global_mask");
const kzl::Builtin room_goto_next("room_goto_next");
const kzl::Builtin draw_tile("draw_tile");

// A 64 x 32 tile set of two 32-pixel tiles: tile 0 green (never drawn: it is the empty tile), tile 1 blue.
std::vector<uint8_t> TileSetPng() {
    std::vector<uint32_t> pixels(64 * 32);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 64; ++x) pixels[static_cast<size_t>(y) * 64 + x] = x < 32 ? kGreen : kBlue;
    }
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 64, 32, size);
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    return png;
}

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    const kzl::Value layer = layer_create(s, 100.0, "Tiles");
    const kzl::Value map = layer_tilemap_create(s, layer, 0.0, 0.0, 0.0, 8.0, 4.0);
    tilemap_set(s, map, 1.0, 1.0, 0.0);
    tilemap_set(s, map, 1.0, 2.0, 1.0);
    const kzl::Value camera = view_get_camera(s, 0.0);
    camera_set_view_pos(s, camera, camera_get_view_x(s, camera).Real() + 16.0, 0.0);
}

// One tile drawn on its own, at room (16, 32): the left edge of the view.
void ControllerDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Draw_0");
    draw_tile(s, 0.0, 1.0, 0.0, 16.0, 32.0);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Draw_0", ControllerDraw, nullptr},
};

std::vector<uint8_t> TilemapGame() {
    TestGame game;
    game.header.windowWidth = kWidth;
    game.header.windowHeight = kHeight;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {kEventDraw, kDrawNormal, 1}};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = 256;
    room.height = 128;
    room.colour = 0x0000FF;  // red, as 0xBBGGRR
    room.viewsEnabled = true;
    datafile::RoomViewInfo view;
    view.visible = true;
    view.width = view.portWidth = kWidth;
    view.height = view.portHeight = kHeight;
    room.views = {view};
    datafile::RoomLayerInfo instances;
    instances.name = "Instances";
    instances.id = 1;
    instances.instanceIds = {100001};
    room.layers = {instances};

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{0, 0, 64, 32, 0, 0, 64, 32, 64, 32, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, TileSetPng()}});
    datafile::BackgroundInfo tiles;
    tiles.name = "ts_ground";
    tiles.entry = entries[0];
    tiles.tileWidth = tiles.tileHeight = 32;
    tiles.tileColumns = 2;
    tiles.framesPerTile = 1;
    tiles.tileCount = 2;
    tiles.frameValue = 1000000;
    tiles.tileIds = {0, 1};
    datafile::WriteBackgrounds(writer, {tiles});
    datafile::WriteObjectChunk(writer, game.header.formatVersion, {controller});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(TilemapGame, CellsShowWhereTheyWereSetShiftedByTheCamera) {
    TestGameFunctions = kFunctions;
    RunnerHarness harness(TilemapGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](int32_t x, int32_t y) { return frame[y * kWidth + x]; };
    // Cell (1, 0) covers room x 32 to 64 and y 0 to 32, cell (2, 1) x 64 to 96 and y 32 to 64; the camera looks
    // from x 16.
    const struct {
        int32_t x, y;
        uint32_t colour;
    } cases[] = {
        {16, 0, kBlue}, {47, 31, kBlue}, {15, 10, kRed}, {48, 10, kRed},  // cell (1, 0) and beside it
        {48, 32, kBlue}, {63, 47, kBlue}, {40, 40, kRed},                  // cell (2, 1) and beside it
        {0, 32, kBlue}, {31, 47, kBlue}, {32, 40, kRed},                   // the tile drawn on its own
        {10, 10, kRed},                                                    // empty cells draw nothing
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

void MaskCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMask_Create_0");
    if (tilemap_get_global_mask(s).Real() == static_cast<double>(0x7FFFFFFF)) {
        tilemap_set_global_mask(s, 255.0);
        room_goto_next(s);
    } else {
        EventLog.push_back("mask " + std::to_string(static_cast<int64_t>(tilemap_get_global_mask(s).Real())));
    }
}

constexpr CompiledFunction kMaskFunctions[] = {
    {"kzl_Object_ObjMask_Create_0", MaskCreate, nullptr},
};

TEST(TilemapGame, TheGlobalMaskOutlivesARoomChange) {
    TestGame game;
    game.header.roomOrder = {0, 1};
    datafile::ObjectDefinition object;
    object.name = "ObjMask";
    object.events = {{EVENT_CREATE, 0, 0}};
    game.objects = {object};
    for (int32_t i = 0; i < 2; ++i) {
        datafile::RoomInfo room = TestRoom("room" + std::to_string(i), {0}, 100001 + i);
        datafile::RoomLayerInfo instances;
        instances.name = "Instances";
        instances.instanceIds = {100001 + i};
        room.layers = {instances};
        game.rooms.push_back(room);
    }
    TestGameFunctions = kMaskFunctions;
    EventLog.clear();
    TilemapGlobalMask = 0x7FFFFFFF;
    RunnerHarness harness(game.Build(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    harness.RunFrames(3);
    EXPECT_EQ(EventLog, (std::vector<std::string>{"mask 255"}));
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace tilemap_game_test
