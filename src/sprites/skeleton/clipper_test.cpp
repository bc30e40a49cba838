#include "sprites/skeleton/clipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton_data.h"

namespace clipper_test {

using namespace skeleton;

// A one-bone skeleton whose only slot shows the clipping polygon (x, y pairs) at the origin.
struct ClippingSkeleton {
    Atlas atlas;
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;

    explicit ClippingSkeleton(const std::string& points) {
        const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "clip", "bone": "root",
            "attachment": "c"}], "skins": [{"name": "default", "attachments": {"clip": {"c": {"type": "clipping",
            "vertices": [)" + points + "]}}}}]}";
        std::string error;
        data = ReadSkeletonData(json.data(), json.size(), atlas, error);
        EXPECT_NE(data, nullptr) << error;
        skeleton = std::make_unique<Skeleton>(*data);
        skeleton->UpdateWorldTransform();
    }
};

// The sum of the areas of the triangles.
float Area(const Clipper& c) {
    const std::vector<float>& p = c.Positions();
    float area = 0.0f;
    for (size_t t = 0; t + 2 < c.Indices().size(); t += 3) {
        const float* a = &p[c.Indices()[t] * 2u];
        const float* b = &p[c.Indices()[t + 1] * 2u];
        const float* d = &p[c.Indices()[t + 2] * 2u];
        area += std::fabs((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0])) / 2.0f;
    }
    return area;
}

TEST(SkeletonClipper, CutsTrianglesToConvexAndConcavePolygonsCarryingTheirUVs) {
    const char* square = "0, 0, 10, 0, 10, 10, 0, 10";
    const char* squareTurnedTheOtherWay = "0, 10, 10, 10, 10, 0, 0, 0";
    // Listed from a corner that does not see the whole L, so that a fan from the first point would cover the notch.
    const char* ell = "20, 0, 20, 10, 10, 10, 10, 20, 0, 20, 0, 0";
    const struct {
        const char* polygon;
        float triangle[6];
        float area;  // worked out by hand
    } cases[] = {
        // The triangle's hypotenuse passes beyond the square: what is left is the square (5, 5)..(10, 10).
        {square, {5, 5, 15, 5, 5, 15}, 25.0f},
        {squareTurnedTheOtherWay, {5, 5, 15, 5, 5, 15}, 25.0f},
        {square, {30, 30, 40, 30, 30, 40}, 0.0f},
        {square, {2, 2, 4, 2, 2, 4}, 2.0f},
        // The half of the 20 x 20 square below its diagonal less the quarter of the L's notch below it (50): the
        // L's convex hull would leave 175.
        {ell, {0, 0, 20, 0, 20, 20}, 150.0f},
    };
    for (const auto& c : cases) {
        ClippingSkeleton s(c.polygon);
        Clipper clipper;
        clipper.ClipStart(*s.skeleton, s.skeleton->slots[0], *s.skeleton->slots[0].attachment);
        ASSERT_TRUE(clipper.IsClipping());
        float uvs[6];
        for (int i = 0; i < 6; ++i) uvs[i] = c.triangle[i] / 40.0f;
        const uint32_t indices[3] = {0, 1, 2};
        clipper.ClipTriangles(c.triangle, uvs, indices, 3);
        EXPECT_NEAR(Area(clipper), c.area, 1e-3f) << c.polygon << " " << c.triangle[0];
        const std::vector<float>& p = clipper.Positions();
        ASSERT_EQ(p.size(), clipper.UVs().size());
        for (size_t i = 0; i < p.size(); i += 2) {
            // Every point lies in the polygon's box and outside the L's notch, and keeps the uv of its place.
            EXPECT_TRUE(p[i] >= -1e-4f && p[i] <= 20.0001f && p[i + 1] >= -1e-4f && p[i + 1] <= 20.0001f);
            EXPECT_FALSE(p[i] > 10.0001f && p[i + 1] > 10.0001f) << p[i] << ", " << p[i + 1];
            EXPECT_NEAR(clipper.UVs()[i], p[i] / 40.0f, 1e-5f);
            EXPECT_NEAR(clipper.UVs()[i + 1], p[i + 1] / 40.0f, 1e-5f);
        }
        clipper.ClipEnd();
        EXPECT_FALSE(clipper.IsClipping());
    }
}

}  // namespace clipper_test
