/*
 * Checks texture objects and the slot table through their public functions. Some tests look only
 * at the CPU copy or at a returned object, and need no graphics device; the ones that bind, upload
 * or draw first ask for a test device and skip themselves without one. Objects and slots live in
 * tables shared by the whole program, so a test that makes them frees them before it ends.
 */
#include "graphics/texture_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/batcher.h"
#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace texture_object_test {

// Reads four bytes per pixel with the object's own width as the row length. After padding that is
// the power of two, not the width of the image passed in.
uint32_t CpuPixel(const TextureObject* object, int32_t x, int32_t y) {
    uint32_t p;
    std::memcpy(&p, object->cpuCopy + (static_cast<size_t>(y) * object->width + x) * 4, 4);
    return p;
}

TEST(TextureObjectTest, PixelsGoToAPowerOfTwoTextureWithOnePixelOfEdgeRepeat) {
    std::vector<uint32_t> pixels(300 * 200);
    for (int32_t y = 0; y < 200; ++y) {
        // Each pixel holds its own position, so a shifted or swapped copy shows up: (299, 17) is
        // 0xFF01112B.
        for (int32_t x = 0; x < 300; ++x) pixels[static_cast<size_t>(y) * 300 + x] = 0xFF000000u | (y << 12) | x;
    }
    TextureObject* object =
        TextureObject_CreateFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 300, 200, nullptr);
    EXPECT_EQ(object->width, 512);
    EXPECT_EQ(object->height, 256);
    EXPECT_EQ(CpuPixel(object, 300, 17), CpuPixel(object, 299, 17));
    EXPECT_EQ(CpuPixel(object, 42, 200), CpuPixel(object, 42, 199));
    EXPECT_EQ(CpuPixel(object, 300, 200), CpuPixel(object, 299, 199));
    // Only one column and one row repeat the edge; the padding beyond them stays zero.
    EXPECT_EQ(CpuPixel(object, 301, 17), 0u);
    EXPECT_EQ(CpuPixel(object, 42, 201), 0u);
    GR_Texture_DeleteObject(object);
}

TEST(TextureObjectTest, AnOversizedTextureShowsTheSizeMessageAndBindsTheDefault) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    const uint32_t width = 20000, height = 10;
    // A 16-byte header and 20000 x 10 x 4 bytes of pixels: the data is complete, so only the size
    // can be at fault.
    std::vector<uint8_t> raw(16 + width * height * 4, 0x80);
    std::memcpy(raw.data(), "RAW ", 4);
    std::memcpy(raw.data() + 4, &width, 4);
    std::memcpy(raw.data() + 8, &height, 4);
    std::memset(raw.data() + 12, 0, 4);
    int32_t id = GR_Texture_CreateFromData(raw.data(), static_cast<uint32_t>(raw.size()), true);
    TextureObject* object = GR_Texture_GetObject(id);
    ASSERT_NE(object, nullptr);
    testing::internal::CaptureStderr();
    GR_SetTextureStage(0, object, true);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Attempting to create a texture of size 20000 x 10 in SetupD3DTexture, this is bigger than "
                         "the maximum allowable dimension (16384)"),
              std::string::npos)
        << shown;
    EXPECT_EQ(object->device, nullptr);
    EXPECT_EQ(GR_GetStageTexture(0), nullptr);
    GR_Texture_Free(id);
}

TEST(TextureObjectTest, RawDataThatPromisesMoreThanItHoldsIsRefused) {
    // An 8 x 8 image needs 256 bytes of pixels, and only 16 follow the header.
    uint8_t raw[32] = {'R', 'A', 'W', ' ', 8, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(GR_Texture_CreateObject(raw, sizeof raw, nullptr, true), nullptr);
}

TEST(TextureObjectTest, MipmapsFollowTheStageMode) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    std::vector<uint32_t> pixels(64 * 4, 0xFF808080u);
    TextureObject* object =
        TextureObject_CreateFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 64, 4, nullptr);
    object->flags |= kTO_WantsMipmaps;
    GR_Texture_EnsureUploaded(object, true, 2);
    ASSERT_NE(object->device, nullptr);
    EXPECT_EQ(object->device->levels, 7);  // 64 x 4 down to 1 x 1
    // The same object, already uploaded with a full chain, must drop to one level when the mode
    // changes.
    GR_Texture_EnsureUploaded(object, true, 0);
    EXPECT_EQ(object->device->levels, 1);
    GR_Texture_DeleteObject(object);
}

// Making a texture between two draws of another (a surface made in a draw event, a sprite page sent on first use)
// leaves the drawing texture bound: the second rectangle samples the white texture, not the new grey one.
TEST(TextureObjectTest, ATextureMadeBetweenTwoDrawsLeavesTheDrawingTextureBound) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    GR_Draw_Clear(0xFF000000u);
    GR_SetDrawColour(0xFFFFFF);
    GR_SetDrawAlpha(1.0f);
    GR_Draw_Rectangle(0, 0, 9, 9, false);
    // Sends the first rectangle now, so that the upload below really falls between two draws.
    GR_Batch_Flush();
    std::vector<uint32_t> grey(16 * 16, 0xFF808080u);
    TextureObject* made =
        TextureObject_CreateFromPixels(reinterpret_cast<const uint8_t*>(grey.data()), 16, 16, nullptr);
    GR_Texture_EnsureUploaded(made, true, -1);
    ASSERT_NE(made->device, nullptr);
    GR_Draw_Rectangle(20, 0, 29, 9, false);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    // Pixel (5, 5) lies in the first rectangle and (25, 5) in the second; sampling the grey
    // texture would darken the latter.
    EXPECT_EQ(frame[5 * kTestDeviceWidth + 5], 0xFFFFFFFFu);
    EXPECT_EQ(frame[5 * kTestDeviceWidth + 25], 0xFFFFFFFFu);
    GR_Texture_DeleteObject(made);
}

TEST(TextureSlotTest, FreedSlotsAreReusedFirst) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(GR_Texture_Create(4, 4, false, false, 0));
    GR_Texture_Free(ids[3]);
    EXPECT_FALSE(GR_Texture_Exists(ids[3]));
    // Each creation takes the lowest free slot, so the fourth id is the only gap among these ten.
    EXPECT_EQ(GR_Texture_Create(4, 4, false, false, 0), ids[3]);
    for (int32_t id : ids) GR_Texture_Free(id);
}

}  // namespace texture_object_test
