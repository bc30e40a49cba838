// A game that draws its own geometry: an object builds a vertex buffer of two coloured triangles in a format of its
// own and submits it in its Draw event with additive blending, run headless and read back.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/room_draw.h"

namespace vertex_drawing_test {

const kzl::Builtin vertex_format_begin("vertex_format_begin");
const kzl::Builtin vertex_format_add_position("vertex_format_add_position");
const kzl::Builtin vertex_format_add_colour("vertex_format_add_colour");
const kzl::Builtin vertex_format_end("vertex_format_end");
const kzl::Builtin vertex_create_buffer("vertex_create_buffer");
const kzl::Builtin vertex_begin("vertex_begin");
const kzl::Builtin vertex_position("vertex_position");
const kzl::Builtin vertex_colour("vertex_colour");
const kzl::Builtin vertex_end("vertex_end");
const kzl::Builtin vertex_submit("vertex_submit");

// gpu_set_blendmode belongs to new-format data files only: it is called through the table by name, so that the
// older-format games of the other tests in this program need not resolve a slot for it.
void gpu_set_blendmode(kzl::Scope& s, double mode) {
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("gpu_set_blendmode", id));
    TaggedValue argument, result;
    Value_InitReal(&argument, mode);
    Value_InitUndefined(&result);
    Builtin_CallWithValues(s.self, s.other, result, 1, id, &argument);
}

constexpr double kTriangleList = 4;
constexpr double kAdditive = 1;
double g_buffer = -1;

void MeshCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMesh_Create_0");
    vertex_format_begin(s);
    vertex_format_add_position(s);
    vertex_format_add_colour(s);
    const kzl::Value format = vertex_format_end(s);
    g_buffer = vertex_create_buffer(s).Real();
    vertex_begin(s, g_buffer, format);
    // Half red over the top-left corner, half green over the bottom-right one (colours are 0xBBGGRR).
    const struct {
        double x, y, colour;
    } corners[] = {{0, 0, 0x000080}, {32, 0, 0x000080}, {0, 48, 0x000080},
                   {64, 48, 0x008000}, {32, 48, 0x008000}, {64, 0, 0x008000}};
    for (const auto& c : corners) {
        vertex_position(s, g_buffer, c.x, c.y);
        vertex_colour(s, g_buffer, c.colour, 1.0);
    }
    vertex_end(s, g_buffer);
}

void MeshDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMesh_Draw_0");
    gpu_set_blendmode(s, kAdditive);
    vertex_submit(s, g_buffer, kTriangleList, -1.0);
    gpu_set_blendmode(s, 0.0);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjMesh_Create_0", MeshCreate, nullptr},
    {"kzl_Object_ObjMesh_Draw_0", MeshDraw, nullptr},
};

TEST(VertexDrawing, TwoTrianglesAddTheirColoursOverTheBackground) {
    TestGame game;
    datafile::ObjectDefinition object;
    object.name = "ObjMesh";
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{kEventDraw, kDrawNormal, 1}};
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = 64;
    room.height = 48;
    room.colour = 0x404040;
    game.rooms = {room};
    game.header.roomOrder = {0};
    TestGameFunctions = kFunctions;
    RunnerHarness harness(game.Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    uint8_t* block = GR_ReadBackBuffer(0, 0, 64, 48);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    auto at = [&](int32_t x, int32_t y) { return frame[y * 64 + x]; };
    // RGBA bytes in memory: the background is 0x40 in every channel, each triangle adds 0x80 to its own channel.
    EXPECT_EQ(at(4, 4), 0xFF4040C0u);
    EXPECT_EQ(at(58, 42), 0xFF40C040u);
    EXPECT_EQ(at(20, 40), 0xFF404040u);
    EXPECT_EQ(at(44, 6), 0xFF404040u);
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace vertex_drawing_test
