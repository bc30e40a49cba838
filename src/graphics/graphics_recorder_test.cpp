// Recorded geometry: strips and fans turned into lists with their facing kept, recolouring of the vertices that took
// the draw colour, and one upload per list.
#include "graphics/graphics_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/testing/test_device.h"

namespace graphics_recorder_test {

// Vertices numbered by their x, all with the colour given.
std::vector<Vertex_PosNormalColourUV> Numbered(int32_t n, uint32_t colour = 0x10203040) {
    std::vector<Vertex_PosNormalColourUV> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = {static_cast<float>(i), 0, 0, 0, 0, 0, colour, 0, 0};
    return v;
}

// Reduces a list to the vertex numbers that Numbered put in x, so that the order of corners can be
// compared directly.
std::vector<float> Xs(const RecordedList& list) {
    std::vector<float> xs;
    for (const Vertex_PosNormalColourUV& v : list.vertices) xs.push_back(v.x);
    return xs;
}

TEST(GraphicsRecorder, StripsAndFansBecomeListsThatKeepTheirFacing) {
    // A line strip of one vertex yields nothing, and type 9, which Add has no case for, ends among
    // the points.
    const struct {
        int32_t type;
        int32_t count;
        std::vector<float> triangles, lines, points;
    } cases[] = {
        {kPrimTriangleStrip, 5, {0, 1, 2, 3, 2, 1, 2, 3, 4}, {}, {}},
        {kPrimTriangleFan, 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}, {}, {}},
        {kPrimTriangleList, 3, {0, 1, 2}, {}, {}},
        {kPrimLineStrip, 3, {}, {0, 1, 1, 2}, {}},
        {kPrimLineStrip, 1, {}, {}, {}},
        {kPrimLineList, 2, {}, {0, 1}, {}},
        {kPrimPointList, 2, {}, {}, {0, 1}},
        {9, 2, {}, {}, {0, 1}},
    };
    for (const auto& c : cases) {
        RecordedBatch batch;
        // The temporary vector lives until the end of this statement, which is long enough because
        // Add copies the vertices.
        batch.Add(c.type, c.count, Numbered(c.count).data());
        EXPECT_EQ(Xs(batch.triangles), c.triangles) << c.type;
        EXPECT_EQ(Xs(batch.lines), c.lines) << c.type;
        EXPECT_EQ(Xs(batch.points), c.points) << c.type;
    }
}

TEST(GraphicsRecorder, RecolouringChangesOnlyTheRecordedColour) {
    RecordedBatch batch;
    batch.recordedColour = 0x10203040;
    batch.Add(kPrimTriangleList, 3, Numbered(3).data());
    // This colour differs from the recorded one in bit 0 alone, which is enough for Recolour to
    // leave the vertex as it is.
    batch.Add(kPrimPointList, 1, Numbered(1, 0x10203041).data());
    batch.Recolour(0xFFFFFFFF);
    EXPECT_EQ(batch.recordedColour, 0xFFFFFFFEu);
    EXPECT_EQ(batch.triangles.vertices[2].colour, 0xFFFFFFFEu);
    EXPECT_EQ(batch.points.vertices[0].colour, 0x10203041u);

    // An odd recorded colour makes Recolour return at once, so neither the vertices nor the
    // recorded value change.
    batch.recordedColour = 1;
    batch.Recolour(0x00000000);
    EXPECT_EQ(batch.triangles.vertices[0].colour, 0xFFFFFFFEu);
    EXPECT_EQ(batch.recordedColour, 1u);
}

TEST(GraphicsRecorder, EachListIsUploadedOnceUntilRecoloured) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    RecordedBatch batch;
    batch.recordedColour = 0x10203040;
    batch.Add(kPrimTriangleStrip, 4, Numbered(4).data());
    batch.Add(kPrimLineList, 2, Numbered(2).data());
    Matrix4x4 before, after;
    GR_GetMatrix(kMatrixWorld, before);
    batch.Draw(1, 2, 3);
    GR_GetMatrix(kMatrixWorld, after);
    // The move by x = 1 was undone when Draw put the saved world matrix back.
    EXPECT_EQ(after.m[12], before.m[12]);
    const VertexBufferNode* triangles = batch.triangles.node;
    ASSERT_NE(triangles, nullptr);
    ASSERT_NE(batch.lines.node, nullptr);
    // The point list is empty, so no buffer was made for it.
    EXPECT_EQ(batch.points.node, nullptr);
    // Another position needs no new upload, since the move goes into the world matrix and not into
    // the vertices; the same node must still be there.
    batch.Draw(0, 0, 0);
    EXPECT_EQ(batch.triangles.node, triangles);
    // Recolouring with the same colour still drops the buffers.
    batch.Recolour(0x10203040);
    EXPECT_EQ(batch.triangles.node, nullptr);
    EXPECT_EQ(batch.lines.node, nullptr);
    TestDevice_ReadFrame();
}

}  // namespace graphics_recorder_test
