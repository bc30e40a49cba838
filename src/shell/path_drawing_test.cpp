// A path drawn as the batch receives it: one vertex per 4 pixels of length from the path's start, never its last
// point, one more for a closed path, moved to the given position unless absolute.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/testing/test_device.h"
#include "motion/path.h"

namespace path_drawing_test {

class PathDrawing : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        GR_SetDrawColour(0x00FF00);
        GR_SetDrawAlpha(1.0f);
        GR_Batch_Flush();
        path.AddPoint(10, 20, 100);
        path.AddPoint(50, 20, 100);
    }
    void TearDown() override { GR_Batch_Flush(); }

    const Vertex_PosColour& Vertex(int32_t i) const {
        return reinterpret_cast<const Vertex_PosColour*>(batch.staging)[i];
    }

    CPath path;
};

TEST_F(PathDrawing, AnOpenPathStopsShortOfItsLastPoint) {
    path.SetClosed(false);
    path.Draw(0, 0, true);
    ASSERT_EQ(batch.count, 10);
    EXPECT_EQ(batch.type, kPrimLineStrip);
    EXPECT_FLOAT_EQ(Vertex(0).x, 10);
    EXPECT_FLOAT_EQ(Vertex(9).x, 46);
    EXPECT_FLOAT_EQ(Vertex(9).y, 20);
    EXPECT_EQ(Vertex(0).colour, GR_GetDrawColour());
}

TEST_F(PathDrawing, AClosedPathReturnsToItsStartAndARelativeOneStartsAtThePosition) {
    path.SetClosed(true);
    path.Draw(100, 50, false);
    ASSERT_EQ(batch.count, 21);
    EXPECT_FLOAT_EQ(Vertex(0).x, 100);
    EXPECT_FLOAT_EQ(Vertex(0).y, 50);
    EXPECT_NEAR(Vertex(20).x, 100, 1e-3);
}

TEST_F(PathDrawing, APathShorterThanTwoPixelsDrawsNothing) {
    CPath dot;
    dot.AddPoint(0, 0, 100);
    dot.AddPoint(1, 0, 100);
    dot.SetClosed(false);
    dot.Draw(0, 0, true);
    EXPECT_EQ(batch.count, 0);
}

}  // namespace path_drawing_test
