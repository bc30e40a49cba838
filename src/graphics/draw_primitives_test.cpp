// The shapes as the batch receives them and as they land on the frame: circle tables, vertex counts, pixel
// coverage of rectangles, the health bar's colour, and the user primitive's limits and texture check.
#include "graphics/draw_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/testing/raised_errors.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/testing/test_device.h"

namespace draw_primitives_test {

// Each test starts from the same state: full white draw colour, alpha 1, precision 24 and an
// opaque black target, so a pixel of 0xFF000000 means that nothing was drawn there.
class DrawPrimitives : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so nothing below is
        // called without a device.
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        GR_SetDrawColour(0xFFFFFF);
        GR_SetDrawAlpha(1.0f);
        GR_InitCirclePrecision();
        GR_Draw_Clear(0xFF000000u);
    }
    void TearDown() override { GR_InitCirclePrecision(); }

    // The vertices that one drawing call adds to an empty batch.
    template <class Draw>
    static int32_t VerticesOf(Draw draw) {
        // Vertices left by earlier drawing would be counted too, so the batch is emptied first.
        // The count is read before the second flush, which leaves the batch empty for the next
        // measurement.
        GR_Batch_Flush();
        draw();
        const int32_t count = batch.count;
        GR_Batch_Flush();
        return count;
    }

    // Rows are stored one after another, so y selects a row of kTestDeviceWidth pixels. There is
    // no bounds check: x and y must lie inside the frame.
    static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
        return frame[static_cast<size_t>(y) * kTestDeviceWidth + x];
    }
};

TEST_F(DrawPrimitives, CirclePrecisionIsAMultipleOfFourFromFourToSixtyFour) {
    const struct {
        int32_t asked, kept;
    } cases[] = {{30, 28}, {2, 4}, {3, 4}, {100, 64}, {24, 24}, {-5, 4}};
    for (const auto& c : cases) {
        GR_SetCirclePrecision(c.asked);
        EXPECT_EQ(GR_GetCirclePrecision(), c.kept) << c.asked;
    }
}

TEST_F(DrawPrimitives, ShapesWriteTheirVertexCounts) {
    // At precision 24 a filled circle takes 24 x 3 = 72 vertices and an outline 24 + 1 = 25. A
    // line or arrow whose ends coincide adds nothing.
    EXPECT_EQ(VerticesOf([] { GR_Draw_Circle(50, 50, 10, false); }), 72);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Circle(50, 50, 10, true); }), 25);
    EXPECT_EQ(VerticesOf([] { GR_Draw_RoundRect(10, 10, 40, 30, 10, 10, false); }), 30);
    EXPECT_EQ(VerticesOf([] { GR_Draw_LineWidth(5, 5, 5, 5, 3); }), 0);
    EXPECT_EQ(VerticesOf([] { GR_Draw_Arrow(5, 5, 5, 5, 3); }), 0);
}

TEST_F(DrawPrimitives, AFilledRectangleCoversOnePixelPastItsSecondCorner) {
    // Both corners are inclusive: 10 to 20 covers 11 pixels each way, so 9 and 21 keep the clear
    // colour.
    GR_Draw_Rectangle(10, 10, 20, 20, false);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 9, 15), 0xFF000000u);
    EXPECT_EQ(At(frame, 21, 15), 0xFF000000u);
    EXPECT_EQ(At(frame, 15, 21), 0xFF000000u);
}

TEST_F(DrawPrimitives, AHealthBarAtSeventyFiveFillsThreeQuartersInTheUpperHalfColour) {
    // min red, mid green, max blue: at 75 the colour is halfway between green and blue.
    GR_Draw_Healthbar(0, 0, 100, 10, 75, 0, 0x0000FF, 0x00FF00, 0xFF0000, 0, false, false);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    // Green and blue are each 255 x 0.5 = 127.5, which rounds to the even 128, so the expected
    // pixel is 0xFF808000.
    const uint32_t halfway = 0xFF000000u | Colour_Merge(0x00FF00, 0xFF0000, 0.5f);
    EXPECT_EQ(At(frame, 1, 5), halfway);
    EXPECT_EQ(At(frame, 75, 5), halfway);
    EXPECT_EQ(At(frame, 77, 5), 0xFF000000u);
    // At amount 0 with no background nothing is written, even though the border is asked for.
    EXPECT_EQ(VerticesOf([] { GR_Draw_Healthbar(0, 0, 100, 10, 0, 0, 0, 0, 0, 0, false, true); }), 0);
}

TEST_F(DrawPrimitives, TheUserPrimitiveKeepsAtMostOneThousandAndOneVertices) {
    GR_PrimitiveBegin(kPrimPointList, -1);
    // One vertex more than the limit is offered; the extra one is dropped and the 1001 before it
    // stay.
    for (int i = 0; i < 1002; ++i) GR_PrimitiveVertex(static_cast<float>(i % 100), 1.0f);
    EXPECT_EQ(GR_PrimitiveVertexCount(), 1001);
    EXPECT_EQ(VerticesOf([] { GR_PrimitiveEnd(); }), 1001);

    GR_PrimitiveBegin(kPrimTriangleList, -1);
    GR_PrimitiveVertex(1, 1);
    GR_PrimitiveVertex(5, 1);
    // Two vertices do not complete a triangle, so the end adds nothing to the batch.
    EXPECT_EQ(VerticesOf([] { GR_PrimitiveEnd(); }), 0);
}

TEST_F(DrawPrimitives, AnUnknownTextureNumberIsRefusedAndNeverTakenAsAnAddress) {
    RaisedErrors errors;
    // The values cover whole numbers that name no texture, one beyond any 64-bit integer, a
    // negative other than -1, a fraction and not a number.
    for (double texture : {5000.0, 20000.0, 1.0e20, -7.0, 2.5, std::nan("")}) {
        GR_PrimitiveBegin(kPrimTriangleList, texture);
        EXPECT_NE(errors.LastReport().find("Illegal texture supplied."), std::string::npos) << texture;
        EXPECT_EQ(GR_PrimitiveVertexCount(), 0);
    }
}

}  // namespace draw_primitives_test
