// The old-format 3D builder: long primitives split without a seam, short ones dropped, vertex colours and texture
// mapping, and the shapes' vertex counts and face order.
#include "graphics/legacy3d_primitive.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/builtin_calls.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_builtins.h"
#include "graphics/render_state.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace legacy3d_primitive_test {

using core_testing::Arg;
using core_testing::Result;

// One part as the recorder received it. A long primitive yields several of these from a single
// begin and end.
struct Ended {
    int32_t kind;
    std::vector<Vertex_PosNormalColourUV> vertices;
};
// Shared by the tests because the recorder is a plain function pointer and can carry no context of
// its own.
std::vector<Ended> ended;

// Copies the vertices, so a record stays good whatever later happens to the array behind the
// pointer.
void Capture(int32_t kind, int32_t count, const Vertex_PosNormalColourUV* vertices) {
    ended.push_back({kind, std::vector<Vertex_PosNormalColourUV>(vertices, vertices + count)});
}

// Runs the built-ins by name, as a script would, and inspects what reaches the recorder in place
// of the batcher. Tests that handle several cases clear the records themselves between them.
class LegacyPrimitives : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("d3d_primitive_begin", [] { Function_AddGroup(Legacy3DPrimitiveBuiltins()); });
        ended.clear();
        LegacyPrimitive_Recorder = Capture;
        // The lowest bit of this colour is set, so the tests can see it being cleared: 0x336699
        // must be stored as ...98.
        GR_SetDrawColour(0x336699);
        GR_SetDrawAlpha(1.0f);
    }
    // The recorder is global; left in place it would go on swallowing primitives after this
    // fixture's tests.
    void TearDown() override { LegacyPrimitive_Recorder = nullptr; }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    // A primitive of n vertices numbered by their x.
    static void Numbered(int32_t kind, int32_t n) {
        Call("d3d_primitive_begin", {kind});
        for (int32_t i = 0; i < n; ++i) Call("d3d_vertex", {i, 0, 0});
        Call("d3d_primitive_end");
    }
    // One vertex count per recorded part, in order, so a single comparison checks both the split
    // and the sizes.
    static std::vector<size_t> Counts() {
        std::vector<size_t> counts;
        for (const Ended& e : ended) counts.push_back(e.vertices.size());
        return counts;
    }
    static std::vector<float> Xs(const Ended& e) {
        std::vector<float> xs;
        for (const Vertex_PosNormalColourUV& v : e.vertices) xs.push_back(v.x);
        return xs;
    }
};

// A full part holds 1000 vertices, and the next one repeats what its kind needs to carry on. A
// strip of 1001 restarts with 998 and 999 before 1000, giving 3; a fan of 1500 restarts with its
// centre 0 and the last rim vertex 999, giving 2 + 500 = 502; a line strip repeats one vertex. A
// triangle list breaks at 999, a multiple of 3, and repeats nothing. A point list of exactly 1000
// must not leave an empty second part, and the unlisted kind 7 draws nothing.
TEST_F(LegacyPrimitives, LongPrimitivesContinueWithoutASeamAndShortOnesDrawNothing) {
    const struct {
        int32_t kind;
        int32_t n;
        std::vector<size_t> counts;
        std::vector<float> restart;  // the first xs of the second part
    } cases[] = {
        {kPrimTriangleStrip, 1001, {1000, 3}, {998, 999, 1000}},
        {kPrimTriangleList, 1000, {999}, {}},  // the single vertex left over forms no triangle
        {kPrimTriangleFan, 1500, {1000, 502}, {0, 999, 1000}},
        {kPrimLineStrip, 1001, {1000, 2}, {999, 1000}},
        {kPrimPointList, 1000, {1000}, {}},
        {kPrimTriangleFan, 2, {}, {}},
        {kPrimTriangleStrip, 2, {}, {}},
        {kPrimLineList, 1, {}, {}},
        {7, 10, {}, {}},
    };
    for (const auto& c : cases) {
        ended.clear();
        Numbered(c.kind, c.n);
        EXPECT_EQ(Counts(), c.counts) << c.kind << " x " << c.n;
        if (c.restart.empty()) continue;
        ASSERT_EQ(ended.size(), 2u);
        const std::vector<float> xs = Xs(ended[1]);
        // Compares just the head of the second part, where the repeated vertices and the first new
        // one stand.
        EXPECT_EQ(std::vector<float>(xs.begin(), xs.begin() + static_cast<long>(c.restart.size())), c.restart)
            << c.kind;
    }
}

// Bit 0 marks the source of a colour: cleared for the draw colour, set for a vertex's own. Alpha
// is limited to 0..1 before it becomes the top byte, so 1.5 gives 0xFF and -1 gives 0x00; 0x00FF00
// with alpha -1 is therefore stored as 0x0000FF01.
TEST_F(LegacyPrimitives, VerticesTellTheDrawColourFromTheirOwn) {
    Call("d3d_primitive_begin", {kPrimPointList});
    Call("d3d_vertex", {1, 2, 3});
    Call("d3d_vertex_colour", {0, 0, 0, 0x0000FF, 1.5});
    Call("d3d_vertex_normal_texture_colour", {0, 0, 0, 0, 0, 1, 0.25, 0.5, 0x00FF00, -1});
    Call("d3d_primitive_end");
    ASSERT_EQ(ended.size(), 1u);
    const std::vector<Vertex_PosNormalColourUV>& v = ended[0].vertices;
    EXPECT_EQ(v[0].colour, 0xFF336698u);
    EXPECT_EQ(v[1].colour, 0xFF0000FFu);
    EXPECT_EQ(v[2].colour, 0x0000FF01u);
    EXPECT_EQ(v[2].nz, 1.0f);
    EXPECT_EQ(v[2].u, 0.25f);
    EXPECT_EQ(v[2].v, 0.5f);
}

// Six faces of two triangles each make 36 vertices. The order of the faces is part of what is
// checked: low z, high z, high y, high x, low y, low x.
TEST_F(LegacyPrimitives, ABlockIsThirtySixVerticesFaceByFace) {
    Call("d3d_draw_block", {0, 0, 0, 10, 20, 30, -1, 2, 3});
    ASSERT_EQ(Counts(), (std::vector<size_t>{36}));
    EXPECT_EQ(ended[0].kind, kPrimTriangleList);
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    const float planes[6] = {0, 30, 20, 10, 0, 0};  // the face's own coordinate
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 6; ++corner) {
            const Vertex_PosNormalColourUV& v = ended[0].vertices[static_cast<size_t>(face * 6 + corner)];
            EXPECT_EQ((std::vector<float>{v.nx, v.ny, v.nz}),
                      (std::vector<float>{normals[face][0], normals[face][1], normals[face][2]}))
                << face;
            // Picks the coordinate along the face's normal, which must be the same for all six
            // corners of that face.
            const float own = normals[face][0] != 0 ? v.x : normals[face][1] != 0 ? v.y : v.z;
            EXPECT_EQ(own, planes[face]) << face;
            EXPECT_EQ(v.colour, 0xFF336698u);
        }
    }
    // The third vertex is the corner of the first face opposite the origin, so it carries the full
    // repeats 2 and 3 as its texture coordinates.
    const Vertex_PosNormalColourUV& third = ended[0].vertices[2];
    EXPECT_EQ((std::vector<float>{third.x, third.y, third.u, third.v}), (std::vector<float>{10, 20, 2, 3}));
}

// Steps of 2 are raised to 3: the cylinder's caps have 3 + 2 = 5 vertices and its side 2 * (3 + 1)
// = 8. Steps of 500 drop to 128, so the open side has 2 * 129 = 258. The cone with 4 steps gives 2
// * (4 + 1) = 10 and 4 + 2 = 6. A wall whose ends share x and y, or a floor with no extent in x,
// records nothing.
TEST_F(LegacyPrimitives, RoundShapesClampTheirStepsAndFlatOnesSkipZeroLength) {
    const struct {
        const char* name;
        std::vector<Arg> args;
        std::vector<size_t> counts;
    } cases[] = {
        {"d3d_draw_cylinder", {0, 0, 0, 10, 10, 10, -1, 1, 1, 1, 2}, {5, 8, 5}},
        {"d3d_draw_cylinder", {0, 0, 0, 10, 10, 10, -1, 1, 1, 0, 500}, {258}},
        {"d3d_draw_cone", {0, 0, 0, 10, 10, 10, -1, 1, 1, 1, 4}, {10, 6}},
        {"d3d_draw_ellipsoid", {0, 0, 0, 10, 10, 10, -1, 1, 1, 3}, {8, 8}},
        {"d3d_draw_wall", {0, 0, 0, 10, 0, 10, -1, 1, 1}, {4}},
        {"d3d_draw_wall", {5, 5, 0, 5, 5, 10, -1, 1, 1}, {}},
        {"d3d_draw_floor", {0, 0, 0, 0, 10, 0, -1, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        ended.clear();
        // Set before every shape, so that the check after the call shows the shape left the
        // setting off.
        GR_SetTextureRepeat(false);
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        EXPECT_EQ(Counts(), c.counts) << c.name;
        EXPECT_FALSE(GR_GetTextureRepeat()) << c.name;
    }
    // The wall faces to the right of its direction.
    ended.clear();
    Call("d3d_draw_wall", {0, 0, 0, 10, 0, 10, -1, 1, 1});
    EXPECT_EQ(ended[0].vertices[0].ny, -1.0f);
}

// Coordinates of a page entry are relative to its region and get mapped onto the whole page. The
// region starts at (64, 32) and is 32 wide on a 256-pixel page, so u = 1 becomes (64 + 32) / 256 =
// 0.375 and v = 0 becomes 32 / 256 = 0.125.
TEST_F(LegacyPrimitives, PageEntriesMapTextureCoordinatesAndUnknownNumbersDrawUntextured) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    std::vector<uint8_t> pixels(256 * 256 * 4, 0xFF);
    const int32_t slot = GR_Texture_CreateFromPixels(256, 256, pixels.data(), static_cast<uint32_t>(pixels.size()));
    ASSERT_GE(slot, 0);
    TexturePageEntry entry{64, 32, 32, 32, 0, 0, 32, 32, 32, 32, static_cast<int16_t>(slot)};
    const double handle = TPE_ToHandle(&entry);

    Call("d3d_primitive_begin_texture", {kPrimPointList, handle});
    Call("d3d_vertex_texture", {0, 0, 0, 1, 0});
    Call("d3d_primitive_end");
    EXPECT_EQ(LegacyPrimitive.textureSlot, slot);
    EXPECT_EQ(ended[0].vertices[0].u, 0.375f);
    EXPECT_EQ(ended[0].vertices[0].v, 0.125f);

    // A plain slot number must also drop the page entry of the previous begin, or its mapping
    // would be applied to the wrong texture.
    Call("d3d_primitive_begin_texture", {kPrimPointList, slot});
    EXPECT_EQ(LegacyPrimitive.textureSlot, slot);
    EXPECT_EQ(LegacyPrimitive.pageEntry, nullptr);
    Call("d3d_primitive_begin_texture", {kPrimPointList, 123456789});
    EXPECT_EQ(LegacyPrimitive.textureSlot, -1);
    EXPECT_EQ(LegacyPrimitive.pageEntry, nullptr);
    // The entry is a local variable, so its handle has to be forgotten before the test returns.
    TPE_ForgetHandle(&entry);
    GR_Texture_Free(slot);
}

}  // namespace legacy3d_primitive_test
