// A surface's depth-stencil buffer is attached only while depth or stencil tests run. A depth clear made while it
// is not attached must still hold when a depth test starts, also after the target changed in between.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace target_depth_test {

constexpr int32_t kSide = 16;
constexpr uint32_t kClearColour = 0xFF000000u;
constexpr uint32_t kQuadColour = 0xFF00FF00u;
constexpr uint32_t kDepthLess = 2;
constexpr float kQuadDepth = 0.5f;

class TargetDepthTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        surface = Surface_Create(kSide, kSide, -1);
        other = Surface_Create(kSide, kSide, -1);
        for (int32_t slot = 0; slot < 3; ++slot) GR_GetMatrix(slot, saved[slot]);
    }
    void TearDown() override {
        if (surface < 0) return;
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        SetDepthTest(false);
        GR_SetMatrices(&saved[kMatrixWorld], &saved[kMatrixView], &saved[kMatrixProjection]);
        Surface_Free(surface, true);
        Surface_Free(other, true);
    }

    static void SetDepthTest(bool on) {
        StateManager_SetState(kRS_DepthTest, on ? 1 : 0);
        StateManager_SetState(kRS_DepthFunc, kDepthLess);
        StateManager_SetState(kRS_DepthWrite, 0);
        // Handed on to the device now, not at the next draw: the clears that follow meet the buffer attached or not.
        GR_Batch_Flush();
        stateManager.Flush(true);
    }
    static void ClearTo(float depth) { GR_D3D_ClearTarget(kClearColour, depth, 0, 3); }

    // A quad over the whole target at a depth between the two the cases clear to, drawn with the depth test on;
    // the centre pixel of the surface afterwards.
    uint32_t DrawQuadAndReadCentre() {
        SetDepthTest(true);
        Matrix4x4 identity;
        Matrix_Identity(identity);
        GR_SetMatrices(&identity, &identity, &identity);
        auto* v = static_cast<Vertex_PosColour*>(GR_Batch_Alloc(kPrimTriangleStrip, nullptr, kFormatPosColour, 4));
        v[0] = {-1.0f, -1.0f, kQuadDepth, kQuadColour};
        v[1] = {-1.0f, 1.0f, kQuadDepth, kQuadColour};
        v[2] = {1.0f, -1.0f, kQuadDepth, kQuadColour};
        v[3] = {1.0f, 1.0f, kQuadDepth, kQuadColour};
        GR_Batch_Flush();
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(surface)), 0, 0, kSide, kSide);
        if (block == nullptr) return 0;
        const uint32_t centre = reinterpret_cast<const uint32_t*>(block)[kSide / 2 * kSide + kSide / 2];
        MemoryManager::Free(block);
        return centre;
    }

    int32_t surface = -1;
    int32_t other = -1;
    Matrix4x4 saved[3];
};

// Each case clears the depth first with the test on (the buffer attached), then, the target set again with the test
// off, once more (the buffer not attached); the second clear is the one the quad must meet.
TEST_F(TargetDepthTest, TheLastClearHoldsWhetherOrNotTheBufferWasAttached) {
    struct Case {
        float attachedClear, detachedClear;
        bool switchTargets;
        uint32_t expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f, false, kClearColour},  // the quad is behind the later clear
        {0.0f, 1.0f, false, kQuadColour},   // the quad is in front of the later clear
        {1.0f, 0.0f, true, kClearColour},   // the kept clear survives another target in between
        {0.0f, 1.0f, true, kQuadColour},
    };
    for (const Case& c : cases) {
        SetDepthTest(true);
        ASSERT_TRUE(Surface_SetTarget(0, surface));
        ClearTo(c.attachedClear);
        Surface_ResetTarget();
        SetDepthTest(false);
        ASSERT_TRUE(Surface_SetTarget(0, surface));
        ClearTo(c.detachedClear);
        if (c.switchTargets) {
            Surface_ResetTarget();
            ASSERT_TRUE(Surface_SetTarget(0, other));
            ClearTo(c.attachedClear);
            Surface_ResetTarget();
            ASSERT_TRUE(Surface_SetTarget(0, surface));
        }
        EXPECT_EQ(DrawQuadAndReadCentre(), c.expected)
            << c.attachedClear << " then " << c.detachedClear << (c.switchTargets ? " with a switch" : "");
        SetDepthTest(false);
    }
}

}  // namespace target_depth_test
