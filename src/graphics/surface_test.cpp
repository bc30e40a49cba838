/*
 * Runs the surface stack and the texture readback against a real OpenGL device, calling the C++
 * functions directly rather than through the built-ins. The fixture begins a frame, turns error
 * catching on so that a refused call can be seen in a global flag, and afterwards unwinds the
 * targets and frees the surfaces a test made. Most pixel checks clear a surface while it is the
 * target, reset the target, then read the texture back into a block that the test must free.
 */
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "graphics/batcher.h"
#include "graphics/readback.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace surface_test {

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        // Both flags are global, so they are set here and cleared again in TearDown to keep one
        // test's error out of the next.
        runner::CatchingErrors = true;
        runner::ErrorRaised = false;
    }
    void TearDown() override {
        runner::CatchingErrors = false;
        // The stack is emptied before the surfaces are freed, since the overflow tests end with
        // their targets still set.
        runner::ErrorRaised = false;
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        for (int32_t id : made) Surface_Free(id, true);
    }
    int32_t Make(int32_t w, int32_t h) {
        made.push_back(Surface_Create(w, h, -1));
        return made.back();
    }
    // Ids that TearDown frees; a test that frees one itself must take it out.
    std::vector<int32_t> made;
};

// Each level uses a different surface here; nesting one surface repeatedly goes deeper, as the
// next test shows.
TEST_F(SurfaceTest, TheNinthNestedTargetOverflowsTheTextureStack) {
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Surface_SetTarget(0, Make(8, 8))) << i;
        ASSERT_FALSE(runner::ErrorRaised);
    }
    EXPECT_FALSE(Surface_SetTarget(0, Make(8, 8)));
    EXPECT_TRUE(runner::ErrorRaised);
    EXPECT_EQ(Surface_StackDepth(), 9);  // the surface-stack entry stays pushed
}

TEST_F(SurfaceTest, TheSameSurfaceNestsSeventeenTimes) {
    int32_t id = Make(8, 8);
    for (int i = 0; i < kSurfaceStackSize; ++i) ASSERT_TRUE(Surface_SetTarget(0, id)) << i;
    EXPECT_FALSE(runner::ErrorRaised);
    EXPECT_FALSE(Surface_SetTarget(0, id));
    EXPECT_TRUE(runner::ErrorRaised);
}

TEST_F(SurfaceTest, DrawingGoesToTheTargetAndResetRestoresTheFrame) {
    int32_t id = Make(32, 16);
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    EXPECT_EQ(Surface_GetTarget(), id);
    GR_D3D_ClearTarget(0xFF00FF00u, 1.0f, 0, 3);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(Surface_GetTarget(), -1);
    EXPECT_EQ(Surface_GetTargetExt(4), -1);
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(frame[0], 0xFF000000u);
    uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(id)), 0, 0, 32, 16);
    ASSERT_NE(block, nullptr);
    // Index 31 + 15 * 32 = 511 is the last pixel of the 32 by 16 block, so the clear has to reach
    // the far corner.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(block)[31 + 15 * 32], 0xFF00FF00u);
    MemoryManager::Free(block);
}

TEST_F(SurfaceTest, AReadPartlyOutsideIsZeroFilled) {
    int32_t id = Make(100, 100);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    GR_D3D_ClearTarget(0xFF102030u, 1.0f, 0, 3);
    Surface_ResetTarget();
    TextureObject* texture = GR_Texture_GetObject(Surface_GetTexture(id));
    uint8_t* block = GR_ReadTexture(texture, -10, 0, 20, 20);
    ASSERT_NE(block, nullptr);
    const auto* pixels = reinterpret_cast<const uint32_t*>(block);
    for (int32_t y = 0; y < 20; ++y) {
        // The read starts at x = -10, so block columns 0 to 9 lie off the texture and columns 10
        // to 19 hold its columns 0 to 9.
        for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(pixels[y * 20 + x], x < 10 ? 0u : 0xFF102030u) << x << "," << y;
    }
    MemoryManager::Free(block);
    // x = 100 is the first column past the right edge, so nothing overlaps and there is no block
    // to free.
    EXPECT_EQ(GR_ReadTexture(texture, 100, 0, 4, 4), nullptr);
}

TEST_F(SurfaceTest, WritingARegionChangesExactlyThatSquare) {
    int32_t id = Make(64, 64);
    TextureObject* texture = GR_Texture_GetObject(Surface_GetTexture(id));
    ASSERT_TRUE(Surface_SetTarget(0, id));
    GR_D3D_ClearTarget(0u, 1.0f, 0, 3);
    Surface_ResetTarget();
    std::vector<uint32_t> square(16 * 16, 0xFFABCDEFu);
    GR_WriteTexture(reinterpret_cast<const uint8_t*>(square.data()), texture, 32, 48, 16, 16);
    uint8_t* block = GR_ReadTexture(texture, 0, 0, 64, 64);
    ASSERT_NE(block, nullptr);
    const auto* pixels = reinterpret_cast<const uint32_t*>(block);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // The square covers x 32 to 47 and y 48 to 63; it ends at the bottom edge, so y needs
            // no upper bound.
            bool inside = x >= 32 && x < 48 && y >= 48;
            ASSERT_EQ(pixels[y * 64 + x], inside ? 0xFFABCDEFu : 0u) << x << "," << y;
        }
    }
    MemoryManager::Free(block);
}

TEST_F(SurfaceTest, FreeingTheCurrentTargetPopsTheStackFirst) {
    int32_t id = Make(8, 8);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    Surface_Free(id, false);
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_FALSE(Surface_Exists(id));
    // The id is already freed, so TearDown must not free it again.
    made.clear();
}

}  // namespace surface_test
