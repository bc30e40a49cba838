// Long batches are handed to the device while later ones are built, and every change of the shader constants goes
// to a fresh store. Drawing handed over early must stay, and each draw must see the constants set just before it,
// not those of a draw still queued.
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

namespace batch_submit_test {

constexpr int32_t kSide = 16;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
// More vertices than the batcher queues before it hands drawing to the device.
constexpr int32_t kLongBatchQuads = 2000;

class BatchSubmitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        surface = Surface_Create(kSide, kSide, -1);
        for (int32_t slot = 0; slot < 3; ++slot) GR_GetMatrix(slot, saved[slot]);
        StateManager_PushState();
        StateManager_SetState(kRS_CullMode, 0);
        Surface_SetTarget(0, surface);
    }
    void TearDown() override {
        if (surface < 0) return;
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        StateManager_PopState();
        GR_SetMatrices(&saved[kMatrixWorld], &saved[kMatrixView], &saved[kMatrixProjection]);
        Surface_Free(surface, true);
    }

    // quads copies of the quadrant of clip space left of x = 0 and above y = 0, moved by (dx, dy) through the
    // world matrix, in one batch.
    static void DrawTopLeft(int32_t quads, float dx, float dy, uint32_t colour) {
        Matrix4x4 identity, world;
        Matrix_Identity(identity);
        Matrix_Identity(world);
        world(3, 0) = dx;
        world(3, 1) = dy;
        GR_SetMatrices(&world, &identity, &identity);
        auto* v = static_cast<Vertex_PosColour*>(GR_Batch_Alloc(kPrimTriangleList, nullptr, kFormatPosColour, quads * 6));
        for (int32_t q = 0; q < quads; ++q, v += 6) {
            v[0] = {-1.0f, 0.0f, 0.5f, colour};
            v[1] = {-1.0f, 1.0f, 0.5f, colour};
            v[2] = {0.0f, 0.0f, 0.5f, colour};
            v[3] = {0.0f, 0.0f, 0.5f, colour};
            v[4] = {-1.0f, 1.0f, 0.5f, colour};
            v[5] = {0.0f, 1.0f, 0.5f, colour};
        }
        GR_Batch_Flush();
    }

    uint32_t Pixel(const uint8_t* block, int32_t x, int32_t y) const {
        return reinterpret_cast<const uint32_t*>(block)[y * kSide + x];
    }

    int32_t surface = -1;
    Matrix4x4 saved[3];
};

TEST_F(BatchSubmitTest, EachDrawSeesItsOwnConstantsAcrossHandOvers) {
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 1);
    // Four quadrants, each drawn with the world matrix moved since the draw before; the first is one long batch.
    DrawTopLeft(kLongBatchQuads, 0.0f, 0.0f, kGreen);
    DrawTopLeft(1, 1.0f, 0.0f, kWhite);
    DrawTopLeft(kLongBatchQuads, 0.0f, -1.0f, kGrey);
    DrawTopLeft(1, 1.0f, -1.0f, kGreen);
    Surface_ResetTarget();
    uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(surface)), 0, 0, kSide, kSide);
    ASSERT_NE(block, nullptr);
    const int32_t low = kSide / 4, high = kSide * 3 / 4;
    struct Case {
        int32_t x, y;
        uint32_t colour;
    };
    // The surface's rows run from the top; clip space's y runs up.
    for (const Case& c : {Case{low, low, kGreen}, Case{high, low, kWhite}, Case{low, high, kGrey},
                          Case{high, high, kGreen}}) {
        EXPECT_EQ(Pixel(block, c.x, c.y), c.colour) << "at " << c.x << ", " << c.y;
    }
    MemoryManager::Free(block);
}

}  // namespace batch_submit_test
