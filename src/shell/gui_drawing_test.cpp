// The GUI draw event run headless with a GUI size of half the window: what it draws comes out twice as large, also
// after a surface target was set and reset.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/draw_primitives.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/gui_layer.h"
#include "world/room_draw.h"

namespace gui_drawing_test {

constexpr uint32_t kBlue = 0xFFFF0000u;  // RGBA bytes in memory
constexpr uint32_t kRed = 0xFF0000FFu;

void HalfSizeLayer(CInstance*, CInstance*) { GUI_SetSize(32, 24); }
// A filled square from GUI (4, 4) to (11, 9): window pixels 8 to 23 across and 8 to 19 down. A surface target set
// and reset before it must leave the GUI projection in place.
void DrawSquare(CInstance*, CInstance*) {
    Surface_SetTarget(0, Surface_Create(8, 8, -1));
    Surface_ResetTarget();
    constexpr uint32_t kBlueBgr = 0xFF0000;
    GR_Draw_RectangleColour(4.0f, 4.0f, 11.0f, 9.0f, kBlueBgr, kBlueBgr, kBlueBgr, kBlueBgr, false);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjPanel_Create_0", HalfSizeLayer, nullptr},
    {"kzl_Object_ObjPanel_Draw_64", DrawSquare, nullptr},
};

TEST(GuiDrawing, AGuiSizeOfHalfTheWindowDrawsTwiceAsLarge) {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjPanel";
    object.events = {datafile::ObjectEvent{0, 0, 0}, datafile::ObjectEvent{kEventDraw, kDrawGUI, 1}};
    game.objects = {object};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.colour = 0x0000FF;  // red, as 0xBBGGRR
    game.rooms = {room};
    TestGameFunctions = kFunctions;
    RunnerHarness harness(game.Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    EXPECT_EQ(GUI_Width(), 32);
    uint8_t* block = GR_ReadBackBuffer(0, 0, 64, 48);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    const auto at = [&](int32_t x, int32_t y) { return frame[y * 64 + x]; };
    const struct {
        int32_t x, y;
        uint32_t colour;
    } kPixels[] = {
        {8, 8, kBlue},  {22, 18, kBlue}, {15, 12, kBlue},  // the square, scaled
        {6, 6, kRed},   {25, 12, kRed},  {15, 21, kRed},   // around it
        {11, 9, kBlue},                                    // the unscaled square's corner is well inside
    };
    for (const auto& p : kPixels) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << ", " << p.y;
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace gui_drawing_test
