/*
 * Draws small scenes on the test device and compares single pixels of the frame read back. The
 * fixture begins a frame before each test, or skips the test when there is no OpenGL device. The
 * pixel tests start from a cleared target, so a pixel that still has the clear colour shows that
 * nothing was drawn there. The view test checks computed bounds instead and reads no frame.
 */
#include <gtest/gtest.h>

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/render_state.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace frame_test {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
    }
    static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
        return frame[static_cast<size_t>(y) * kTestDeviceWidth + x];
    }
};

TEST_F(FrameTest, AClearedFrameReadsBackItsColour) {
    GR_D3D_ClearTarget(0xFF336699u, 1.0f, 0, 3);
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 0, 0), 0xFF336699u);
    EXPECT_EQ(At(frame, kTestDeviceWidth - 1, kTestDeviceHeight - 1), 0xFF336699u);
    End_Frame(true);
}

TEST_F(FrameTest, AClearInsideAPartialViewportStaysInIt) {
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    // The viewport covers columns 8 to 23 and rows 4 to 11, so (23, 11) is the last pixel inside,
    // and column 24, row 12 and column 7 are the first ones outside.
    GR_ViewportRaw(8, 4, 16, 8);
    GR_D3D_ClearTarget(0xFFFFFFFFu, 1.0f, 0, 3);
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 8, 4), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 23, 11), 0xFFFFFFFFu);
    EXPECT_EQ(At(frame, 24, 11), 0xFF000000u);
    EXPECT_EQ(At(frame, 8, 12), 0xFF000000u);
    EXPECT_EQ(At(frame, 7, 4), 0xFF000000u);
}

TEST_F(FrameTest, ATexturedQuadLandsWhereItsCornersPutIt) {
    // Texels: red, green on the top row, blue, white below, each drawn 8 x 8 pixels.
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    int32_t id = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(texels), 16);
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    // Without interpolation each texel keeps a hard edge: the first covers columns 10 to 17 and
    // the second starts at 18.
    GR_SetTextureInterpolation(false);
    ASSERT_TRUE(GR_Texture_DrawExt(id, 0.0f, 0.0f, 10.0f, 20.0f, 8.0f, 8.0f, 0.0f, 0xFFFFFF, 1.0f));
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 10, 20), texels[0]);
    EXPECT_EQ(At(frame, 17, 27), texels[0]);
    EXPECT_EQ(At(frame, 18, 20), texels[1]);
    EXPECT_EQ(At(frame, 10, 28), texels[2]);
    EXPECT_EQ(At(frame, 25, 35), texels[3]);
    EXPECT_EQ(At(frame, 26, 20), 0xFF000000u);
    EXPECT_EQ(At(frame, 10, 36), 0xFF000000u);
    EXPECT_EQ(At(frame, 9, 20), 0xFF000000u);
    GR_Texture_Free(id);
}

TEST_F(FrameTest, AlphaTestDiscardsWhereTheReferenceReachesTheAlpha) {
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    GR_SetAlphaTest(true);
    // Alpha 0x80 is 128, equal to the reference, and is discarded; 0x81 is 129 and passes.
    GR_SetAlphaTestRef(128);
    const uint32_t texels[2] = {0x80FFFFFFu, 0x81FFFFFFu};
    int32_t id = GR_Texture_CreateFromPixels(2, 1, reinterpret_cast<const uint8_t*>(texels), 8);
    GR_SetTextureInterpolation(false);
    GR_SetBlendModeExt(2, 1);  // one, zero: the texel as it is
    GR_Texture_DrawExt(id, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0xFFFFFF, 1.0f);
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 1, 1), 0xFF000000u);
    EXPECT_EQ(At(frame, 5, 1), 0x81FFFFFFu);
    GR_Texture_Free(id);
}

TEST_F(FrameTest, ViewBoundsTruncateTowardZero) {
    GR_SetViewProjection(0.0f, 0.0f, 640.0f, 480.0f, 0.0f);
    EXPECT_EQ(view.bounds.left, 0);
    EXPECT_EQ(view.bounds.right, 640);
    // A quarter turn about the centre (320, 240) swaps the half sizes, so the exact edges are 80,
    // -80, 560 and 560. The left edge comes out just under 80 in floating point and truncates to
    // 79.
    GR_SetViewProjection(0.0f, 0.0f, 640.0f, 480.0f, 90.0f);
    EXPECT_EQ(view.bounds.left, 79);
    EXPECT_EQ(view.bounds.top, -80);
    EXPECT_EQ(view.bounds.right, 560);
    EXPECT_EQ(view.bounds.bottom, 560);
}

}  // namespace frame_test
