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
#include "sprite_writer.h"
#include "text/font_table.h"
#include "text/text.h"
#include "texture_writer.h"
#include "world/room_draw.h"

namespace text_drawing_test {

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

constexpr float kColourX = 4.0f, kColourY = 4.0f, kTurnedX = 120.0f, kTurnedY = 75.0f;

// Red to blue from left to right at the top left; turned a quarter counter-clockwise, reading upwards, at the right.
void DrawColouredAndTurned(CInstance*, CInstance*) {
    Text_SetFont(Font_FindByName("fnt_hello"));
    Text_SetHAlign(eTextLeft);
    Text_SetVAlign(eTextTop);
    GR_SetDrawColour(0xFFFFFF);
    GR_SetDrawAlpha(1.0f);
    Text_DrawColour(kColourX, kColourY, "Hello", -1, -1, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 1.0f);
    Text_DrawTransformed(kTurnedX, kTurnedY, "Hello", -1, -1, 1.0f, 1.0f, 90.0f);
}

constexpr CompiledFunction kColourFunctions[] = {{"kzl_Object_ObjHello_Draw_0", DrawColouredAndTurned, nullptr}};

// The frame read back, released with the holder.
class Frame {
public:
    Frame() : m_block(GR_ReadBackBuffer(0, 0, kWidth, kHeight)) {}
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() { MemoryManager::Free(m_block); }
    bool Read() const { return m_block != nullptr; }
    uint32_t At(int32_t x, int32_t y) const { return reinterpret_cast<const uint32_t*>(m_block)[y * kWidth + x]; }

private:
    uint8_t* m_block;
};

// A font made at run time from the game's sprite: "a" and "b" are its two frames, 4 x 6 and solid green.
void DrawWithSpriteFont(CInstance*, CInstance*) {
    static int32_t font = -1;
    if (!Font_Exists(font)) font = Font_AddFromSpriteChars(0, "ab", false, 1);
    Text_SetFont(font);
    Text_SetHAlign(eTextLeft);
    Text_SetVAlign(eTextTop);
    GR_SetDrawColour(0xFFFFFF);
    GR_SetDrawAlpha(1.0f);
    Text_Draw(10.0f, 20.0f, "a b", -1, -1);
}

constexpr CompiledFunction kSpriteFontFunctions[] = {{"kzl_Object_ObjHello_Draw_0", DrawWithSpriteFont, nullptr}};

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
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(
        writer,
        {{0, 0, w, h, 0, 0, w, h, w, h, 0}, {0, 0, 4, 6, 0, 0, 4, 6, 4, 6, 1}, {4, 0, 4, 6, 0, 0, 4, 6, 4, 6, 1}});
    std::vector<uint8_t> greenPage = datafile::RawImageFromAlpha(8, 6, std::vector<uint8_t>(8 * 6, 0xFF));
    for (size_t p = 16; p < greenPage.size(); p += 4) greenPage[p] = greenPage[p + 2] = 0;  // no red, no blue
    datafile::WriteTexturePages(writer, true,
                                {{false, 0, datafile::RawImageFromAlpha(w, h, rendered.alpha)}, {false, 0, greenPage}});
    datafile::SpriteInfo sprite;
    sprite.name = "spr_ab";
    sprite.width = 4;
    sprite.height = 6;
    sprite.frames = {entries[1], entries[2]};
    datafile::WriteSprites(writer, true, {sprite});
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
    const Frame frame;
    ASSERT_TRUE(frame.Read());
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (frame.At(x, y) == kBlack) continue;
            const bool inBox = x >= left - 1 && x <= left + w && y >= top && y < top + h;
            (inBox ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(harness.End(), 0);
}

TEST(TextDrawing, CornerColoursBlendAlongTheLineAndTurnedTextReadsUpwards) {
    TestGameFunctions = kColourFunctions;
    RunnerHarness harness(HelloGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    const int32_t w = Text_Width("Hello", -1), h = Text_Height("Hello", -1, -1);
    const Frame frame;
    ASSERT_TRUE(frame.Read());
    // The coloured line: bright pixels near its left end lean red, near its right end blue (RGBA bytes in memory).
    int32_t redLeft = 0, blueRight = 0, turned = 0, stray = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t p = frame.At(x, y);
            if (p == kBlack) continue;
            const int32_t red = static_cast<int32_t>(p & 0xFF), blue = static_cast<int32_t>((p >> 16) & 0xFF);
            const bool inColoured = x >= kColourX - 1 && x <= kColourX + w && y >= kColourY && y < kColourY + h;
            // Turned: the line runs up from the start, each glyph reaching right by the line height.
            const bool inTurned =
                x >= kTurnedX - 1 && x <= kTurnedX + h + 1 && y >= kTurnedY - w - 1 && y <= kTurnedY + 1;
            if (inColoured && x < kColourX + w / 4 && red > blue) ++redLeft;
            if (inColoured && x > kColourX + 3 * w / 4 && blue > red) ++blueRight;
            if (inTurned) ++turned;
            if (!inColoured && !inTurned) ++stray;
        }
    }
    EXPECT_GT(redLeft, 5);
    EXPECT_GT(blueRight, 5);
    EXPECT_GT(turned, 40);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(harness.End(), 0);
}

TEST(TextDrawing, SpriteFontsDrawAFramePerGlyphAndNothingForASpace) {
    TestGameFunctions = kSpriteFontFunctions;
    RunnerHarness harness(HelloGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(2);
    const Frame frame;
    ASSERT_TRUE(frame.Read());
    constexpr uint32_t kGreen = 0xFF00FF00u;
    // Each glyph advances by the sprite's width plus the separation of 1: a at 10, the space at 15, b at 20.
    for (int32_t y = 20; y < 26; ++y) {
        for (int32_t x = 10; x < 14; ++x) EXPECT_EQ(frame.At(x, y), kGreen) << x << ", " << y;
        for (int32_t x = 14; x < 20; ++x) EXPECT_EQ(frame.At(x, y), kBlack) << x << ", " << y;
        for (int32_t x = 20; x < 24; ++x) EXPECT_EQ(frame.At(x, y), kGreen) << x << ", " << y;
        EXPECT_EQ(frame.At(24, y), kBlack);
    }
    EXPECT_EQ(frame.At(12, 19), kBlack);
    EXPECT_EQ(frame.At(12, 26), kBlack);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace text_drawing_test
