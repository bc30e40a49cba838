/*
 * Checks the vertex batcher on a live OpenGL test device by watching its counters. The drawing
 * cases note a counter, request vertices through the fixture and compare the difference, because
 * the counters are global and keep values from earlier work. A request only fills the staging
 * buffer, and a draw is counted when its batch ends, either through an incompatible request or an
 * explicit flush. The matrix case works on the slots alone and draws nothing.
 */
#include "graphics/batcher.h"

#include <gtest/gtest.h>

#include "graphics/render_state.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace batcher_test {

class BatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        white = GR_Texture_GetObject(GR_WhiteTexture);
        // Room for several small batches, so that only the causes under test end one.
        GR_Batch_Alloc(kPrimTriangleList, white, kFormatUVColourPos, 1024);
        // Handing all 1024 vertices back keeps the capacity without queueing geometry, and the
        // flush closes that batch before a test takes its counter baselines.
        GR_Batch_Uncount(1024);
        GR_Batch_Flush();
    }

    // The positions (i, i * i) lie on a parabola, so no three are in line: a count of 4 gives
    // (0,0), (1,1), (2,4), (3,9).
    void AllocTriangles(TextureObject* texture, int32_t type = kPrimTriangleList, int32_t count = 3) {
        auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(type, texture, kFormatUVColourPos, count));
        for (int32_t i = 0; i < count; ++i) v[i] = {0.0f, 0.0f, 0xFFFFFFFFu, float(i), float(i * i), 0.0f};
    }

    TextureObject* white = nullptr;
};

TEST_F(BatcherTest, SameTextureListsBatchIntoOneDrawAndATextureChangeFlushes) {
    TextureObject* other = TextureObject_Create(4, 4, 0, 0, kTextureFormatRGBA8);
    int32_t before = batchCounters.draws;
    AllocTriangles(white);
    AllocTriangles(white);
    EXPECT_EQ(batchCounters.draws, before);
    // The new texture forces out the six white vertices as one draw; these three stay pending
    // until the flush, which makes the second.
    AllocTriangles(other);
    EXPECT_EQ(batchCounters.draws, before + 1);
    GR_Batch_Flush();
    EXPECT_EQ(batchCounters.draws, before + 2);
    GR_Texture_DeleteObject(other);
}

TEST_F(BatcherTest, StripsAlwaysEndTheirBatch) {
    int32_t before = batchCounters.draws;
    AllocTriangles(white, kPrimTriangleStrip, 4);
    AllocTriangles(white, kPrimTriangleStrip, 4);
    GR_Batch_Flush();
    EXPECT_EQ(batchCounters.draws, before + 2);
}

TEST_F(BatcherTest, AStateChangeSplitsTheBatchButASetAndRevertDoesNot) {
    int32_t before = batchCounters.draws;
    AllocTriangles(white);
    // The pair counts as a revert only if blending is on when the test starts.
    StateManager_SetRenderState(kRS_BlendEnable, 0);
    StateManager_SetRenderState(kRS_BlendEnable, 1);
    AllocTriangles(white);
    EXPECT_EQ(batchCounters.draws, before);
    StateManager_SetRenderState(kRS_BlendEnable, 0);
    AllocTriangles(white);
    EXPECT_EQ(batchCounters.draws, before + 1);
    GR_Batch_Flush();
}

TEST_F(BatcherTest, FansBecomeListsAndShortFansDrawNothing) {
    struct Case {
        int32_t fanVertices;
        int32_t drawnVertices;
    };
    // A fan of n vertices becomes n - 2 separate triangles, so 5 gives 3 x 3 = 9 list vertices and
    // anything below 3 gives none.
    const Case cases[] = {{5, 9}, {3, 3}, {2, 0}, {1, 0}};
    for (const Case& c : cases) {
        int32_t vertices = batchCounters.verticesThisFrame;
        int32_t draws = batchCounters.draws;
        AllocTriangles(white, kPrimTriangleFan, c.fanVertices);
        GR_Batch_Flush();
        EXPECT_EQ(batchCounters.verticesThisFrame - vertices, c.drawnVertices) << c.fanVertices;
        EXPECT_EQ(batchCounters.draws - draws, c.drawnVertices > 0 ? 1 : 0) << c.fanVertices;
    }
}

TEST_F(BatcherTest, StagingGrowsToTheNextPowerOfTwoAndFollowsTheStride) {
    // 15000 x 36 = 540000 bytes is just over 524288, so the buffer has to go to the next power,
    // 1048576.
    GR_Batch_Alloc(kPrimTriangleList, white, kFormatPosNormalColourUV, 15000);
    EXPECT_EQ(batch.stagingBytes, 1048576u);  // 540000 bytes asked
    EXPECT_EQ(batch.capacityVertices, 1048576 / 36);
    GR_Batch_Uncount(15000);
    // The buffer keeps its size here; only the divisor changes, from 36 to 16, which raises the
    // capacity from 29127 to 65536 vertices.
    GR_Batch_Alloc(kPrimTriangleList, white, kFormatPosColour, 3);
    EXPECT_EQ(batch.capacityVertices, 1048576 / 16);
    GR_Batch_Flush();
}

TEST_F(BatcherTest, MatrixSlotsDeriveWorldViewAndProjection) {
    Matrix4x4 world, viewMatrix, projection, derived;
    Matrix_RotationZ(world, 30.0f);
    Matrix_Identity(viewMatrix);
    viewMatrix(3, 0) = 7.0f;
    Matrix_Ortho(projection, 100.0f, 50.0f, 1.0f, 10.0f);
    GR_SetMatrices(&world, &viewMatrix, &projection);
    Matrix4x4 expected, expectedAll;
    Matrix_Multiply(expected, world, viewMatrix);
    Matrix_Multiply(expectedAll, expected, projection);
    GR_GetMatrix(kMatrixWorldView, derived);
    // Exact float equality holds only if the slots multiply in the same order, (world x view) x
    // projection; another grouping may round differently.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(derived.m[i], expected.m[i]);
    GR_GetMatrix(kMatrixWorldViewProjection, derived);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(derived.m[i], expectedAll.m[i]);
}

}  // namespace batcher_test
