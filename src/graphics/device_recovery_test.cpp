// A lost device rebuilt in place: textures made before draw the same after, surfaces are gone, and the frame after
// the rebuild draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/draw_primitives.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace device_recovery_test {

// A 2 x 2 checker of red and blue over the top-left quarter of the frame.
std::vector<uint32_t> DrawChecker(TextureObject* texture) {
    TestDevice_BeginFrame();
    GR_Draw_Clear(0xFF000000u);
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleStrip, texture, kFormatUVColourPos, 4));
    const float w = kTestDeviceWidth / 2.0f, h = kTestDeviceHeight / 2.0f;
    v[0] = {0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, h, 0.5f};
    v[1] = {0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.5f};
    v[2] = {1.0f, 1.0f, 0xFFFFFFFFu, w, h, 0.5f};
    v[3] = {1.0f, 0.0f, 0xFFFFFFFFu, w, 0.0f, 0.5f};
    return TestDevice_ReadFrame();
}

TEST(DeviceRecovery, TexturesDrawTheSameAfterTheRebuildAndSurfacesAreGone) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu};
    const int32_t slot = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(pixels), sizeof pixels);
    TextureObject* texture = GR_Texture_GetSlot(slot)->texture;
    const int32_t surface = Surface_Create(16, 16, -1);
    ASSERT_TRUE(Surface_Exists(surface));
    const std::vector<uint32_t> before = DrawChecker(texture);
    ASSERT_NE(before[5], before[kTestDeviceWidth / 2 - 5]);  // the checker shows

    TestDevice_BeginFrame();
    End_Frame(false);
    ASSERT_TRUE(GR_D3D_RecoverDeviceLost());
    EXPECT_TRUE(GR_DeviceExists());
    EXPECT_FALSE(Surface_Exists(surface));
    EXPECT_EQ(DrawChecker(texture), before);
    GR_Texture_Free(slot);
}

}  // namespace device_recovery_test
