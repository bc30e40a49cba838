// The overlay's markers (nesting, the per-frame cap, what the end of a frame closes), the bars they become, and the
// debug-font text: advances, tab stops, glyphs that draw no quad, and formatted text far over the buffer.
#include "graphics/debug_overlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/timing.h"
#include "graphics/batcher.h"
#include "graphics/draw_primitives.h"
#include "graphics/testing/test_device.h"

namespace debug_overlay_test {

class DebugOverlay : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        DebugOverlay_Init();
        GR_Batch_Flush();
    }
    void TearDown() override {
        if (DebugTimer_FrameOpen()) DebugTimer_EndFrame();
        GR_Batch_Flush();
    }

    static const Vertex_UVColourPos* Staged() { return reinterpret_cast<const Vertex_UVColourPos*>(batch.staging); }
};

TEST_F(DebugOverlay, MarkersNestAndTheFrameEndClosesOnlyTheInnermost) {
    DebugTimer_BeginFrame();
    DebugTimer_Push(0xFF0000FFu, "Update");
    DebugTimer_Push(0xFF00FF00u, "Inner");
    DebugTimer_Pop();
    DebugTimer_Push(0xFF00FFFFu, "Left open");
    DebugTimer_Push(0xFF808080u, "Innermost");
    ASSERT_EQ(DebugTimer_MarkerCount(), 5);
    EXPECT_STREQ(DebugTimer_Marker(0).name, "Total");
    EXPECT_GT(DebugTimer_Marker(2).end, 0);
    EXPECT_EQ(DebugTimer_Marker(1).end, 0);  // Update is still open

    DebugTimer_EndFrame();
    EXPECT_FALSE(DebugTimer_FrameOpen());
    EXPECT_GE(DebugTimer_Marker(4).end, DebugTimer_Marker(4).start);  // the innermost got its end
    EXPECT_EQ(DebugTimer_Marker(3).end, 0);                            // the others keep none
    EXPECT_EQ(DebugTimer_Marker(1).end, 0);
    for (int32_t i = 1; i < 5; ++i) EXPECT_GE(DebugTimer_Marker(i).start, DebugTimer_Marker(i - 1).start);
}

TEST_F(DebugOverlay, APushWithNoFrameOpenOpensOneAndTheCapDropsTheRest) {
    DebugTimer_Push(0xFFFFFFFFu, "First");
    EXPECT_TRUE(DebugTimer_FrameOpen());
    EXPECT_STREQ(DebugTimer_Marker(0).name, "Total");
    for (int32_t i = 0; i < 2 * kDebugMarkerCapacity; ++i) DebugTimer_Push(0xFFFFFFFFu, "More");
    EXPECT_EQ(DebugTimer_MarkerCount(), kDebugMarkerCapacity);
    // Pops beyond the stack do nothing.
    for (int32_t i = 0; i < 3 * kDebugMarkerCapacity; ++i) DebugTimer_Pop();
    EXPECT_GE(DebugTimer_EndFrame(), 0);
}

TEST_F(DebugOverlay, AMarkerLongerThanFourFramesReachesPastTheRightEdge) {
    GR_Draw_Clear(0xFF000000u);
    DebugTimer_BeginFrame();
    DebugTimer_Push(0xFF0000FFu, "Long");
    Timing_Sleep(70000);
    DebugTimer_Pop();
    DebugTimer_EndFrame();
    DebugOverlay_Begin();
    DebugOverlay_DrawTimingBars(static_cast<float>(kTestDeviceWidth));
    DebugOverlay_End();
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    const auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    EXPECT_EQ(at(kTestDeviceWidth - 4, 15), 0xFF0000FFu);  // the later marker covers "Total"
    EXPECT_EQ(at(kTestDeviceWidth / 4 + 3, 15), 0xFF0000FFu);
    // The tick of the first quarter, from above the bars down through them (a line may land on either pixel).
    const int32_t q = kTestDeviceWidth / 4;
    for (int32_t y : {9, 15}) EXPECT_TRUE(at(q - 1, y) == 0xFFFFFFFFu || at(q, y) == 0xFFFFFFFFu) << y;
    EXPECT_EQ(at(q + 3, 9), 0xFF000000u);
    EXPECT_EQ(at(kTestDeviceWidth / 2, 30), 0xFF000000u);
}

TEST_F(DebugOverlay, TextAdvancesByGlyphWidthsAndTabsStopAtMultiplesOf64) {
    const struct {
        float x;
        const char* text;
        int32_t advance, quads;
    } cases[] = {
        {0.0f, "\tA", 11, 1},    // a tab at pen x 0 stays there; 'A' is 11 wide
        {1.0f, "\tA", 74, 1},    // at pen x 1 it moves to 64
        {0.0f, "W i", 27, 2},    // 15 + space 7 + 5; the space draws no quad
        {0.0f, "A\x01\xC8", 11, 1},  // codes with no glyph neither draw nor advance
        {0.0f, "", 0, 0},
    };
    for (const auto& c : cases) {
        GR_Batch_Flush();
        EXPECT_EQ(Debug_DrawString(c.x, 5.0f, 1.0f, 1.0f, 0xFFFFFFFFu, c.text, -1), c.advance) << c.text;
        EXPECT_EQ(batch.count, 6 * c.quads) << c.text;
    }
    EXPECT_EQ(Debug_TextWidth("W i", -1), 27);
    EXPECT_EQ(Debug_TextWidth("W i", 1), 15);
}

TEST_F(DebugOverlay, GlyphQuadsTakeTheirRectangleOfTheFontImage) {
    Debug_DrawString(10.0f, 20.0f, 2.0f, 1.0f, 0xFF00FF00u, "a", -1);  // 'a': 11, 65, 9 x 14
    ASSERT_EQ(batch.count, 6);
    const Vertex_UVColourPos* v = Staged();
    EXPECT_EQ(v[0].x, 10.0f);
    EXPECT_EQ(v[0].y, 20.0f);
    EXPECT_FLOAT_EQ(v[0].u, 11.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[0].v, 65.0f / 128.0f);
    EXPECT_EQ(v[2].x, 28.0f);  // width 9 at scale 2
    EXPECT_EQ(v[2].y, 34.0f);
    EXPECT_FLOAT_EQ(v[2].u, 20.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[2].v, 79.0f / 128.0f);
    EXPECT_EQ(v[0].z, 0.7f);
}

TEST_F(DebugOverlay, FormattedTextLongerThanItsBufferIsCut) {
    const std::string longText(5000, 'i');
    const int32_t advance = Debug_Printf(0.0f, 0.0f, 0xFFFFFFFFu, "%s", longText.c_str());
    EXPECT_EQ(advance, 2047 * 5);
    EXPECT_EQ(batch.count, 2047 * 6);
    GR_Batch_Flush();
    // Four outline copies and the text; the advance has 2 added.
    EXPECT_EQ(Debug_DrawText(1.0f, 1.0f, 0xFF000000u, 0xFFFFFFFFu, "%dfps", 60), 11 + 11 + 7 + 10 + 9 + 2);
    EXPECT_EQ(Debug_DrawText(1.0f, 1.0f, 0, 0, nullptr), 0);
}

}  // namespace debug_overlay_test
