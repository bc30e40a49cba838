// Text drawing end to end, run headless: a font rendered by the data-file writer from an installed TrueType font,
// and an object whose Draw event writes a word centred on a point. The frame read back has the word's pixels inside
// the box that string_width and string_height give around the point, and none outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "font_writer.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "text/font_table.h"
#include "text/text.h"
#include "texture_writer.h"
#include "world/room_draw.h"

namespace {

constexpr int32_t kWidth = 160, kHeight = 80;
constexpr float kCentreX = 80.0f, kCentreY = 40.0f;
constexpr uint32_t kBlack = 0xFF000000u;

void DrawHello(CInstance*, CInstance*) {
    Text_SetFont(Font_FindByName("fnt_hello"));
    Text_SetHAlign(eTextCentre);
    Text_SetVAlign(eTextMiddle);
    GR_SetDrawColour(0xFFFFFF);
    GR_SetDrawAlpha(1.0f);
    Text_Draw(kCentreX, kCentreY, "Hello", -1, -1);
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjHello_Draw_0", DrawHello, nullptr}};

std::vector<uint8_t> HelloGame() {
    datafile::HeaderInfo header;
    header.gameName = "hello_game";
    header.windowWidth = kWidth;
    header.windowHeight = kHeight;
    header.lastInstanceId = 100100;
    header.roomOrder = {0};
    datafile::ObjectDefinition object;
    object.name = "ObjHello";
    object.events = {datafile::ObjectEvent{kEventDraw, kDrawNormal, 0}};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x000000;
    datafile::RoomLayerInfo layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.instanceIds = {100001};
    room.layers.push_back(layer);

    const datafile::RenderedFont rendered =
        datafile::RenderTrueTypeFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14.0f, 32, 127);
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, header);
    const auto w = static_cast<int16_t>(rendered.width), h = static_cast<int16_t>(rendered.height);
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{0, 0, w, h, 0, 0, w, h, w, h, 0}});
    datafile::WriteTexturePages(writer, true, {{false, 0, datafile::RawImageFromAlpha(w, h, rendered.alpha)}});
    datafile::FontInfo font;
    font.name = "fnt_hello";
    font.family = "DejaVu Sans";
    font.size = 14.0f;
    font.entry = entries[0];
    font.glyphs = rendered.glyphs;
    datafile::WriteFonts(writer, header.formatVersion, {font});
    datafile::WriteObjectChunk(writer, header.formatVersion, {object});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(TextDrawing, ACentredWordLiesInsideItsMeasuredBox) {
    TestGameFunctions = kFunctions;
    RunnerHarness harness(HelloGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    const int32_t w = Text_Width("Hello", -1), h = Text_Height("Hello", -1, -1);
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 10);
    const int32_t left = static_cast<int32_t>(kCentreX) - w / 2, top = static_cast<int32_t>(kCentreY) - h / 2;
    uint8_t* block = GR_ReadBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (frame[y * kWidth + x] == kBlack) continue;
            const bool inBox = x >= left - 1 && x <= left + w && y >= top && y < top + h;
            (inBox ? inside : outside) += 1;
        }
    }
    MemoryManager::Free(block);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace
