// A skeleton drawn under a user shader gives the shader's zk_SpineTintBlackColour uniform each slot's dark colour
// times the draw colour, with the draw's alpha: the pixels show it slot by slot, and a slot that draws nothing gives
// it too. Setting it flushes the batch, so it is set only when the value or the shader changes (also a shader of a
// table loaded later at an index seen before): slots with the same dark colour draw in one batch.
#include <gtest/gtest.h>

#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/shader_resource.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/tint_shader.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_sprites.h"

namespace skeleton_black_tint_test {

constexpr uint32_t kGrey = 0xFF404040u, kBlack = 0xFF000000u, kGreen = 0xFF00FF00u, kHalfBlue = 0xFF800000u;

// On the root, in draw order: four 20 x 20 squares of the arm's upper image centred 10, 40, 70 and 100 along it,
// the first two dark green, the third without a dark colour, the fourth dark blue; then a bounding box, dark
// green, which draws nothing.
constexpr char kDarkSquares[] = R"({
  "bones": [{"name": "root"}],
  "slots": [
    {"name": "a", "bone": "root", "attachment": "upper", "dark": "00ff00"},
    {"name": "b", "bone": "root", "attachment": "upper", "dark": "00ff00"},
    {"name": "c", "bone": "root", "attachment": "upper"},
    {"name": "d", "bone": "root", "attachment": "upper", "dark": "0000ff"},
    {"name": "box", "bone": "root", "attachment": "box", "dark": "00ff00"}
  ],
  "skins": [{"name": "default", "attachments": {
    "a": {"upper": {"x": 10, "width": 20, "height": 20}},
    "b": {"upper": {"x": 40, "width": 20, "height": 20}},
    "c": {"upper": {"x": 70, "width": 20, "height": 20}},
    "d": {"upper": {"x": 100, "width": 20, "height": 20}},
    "box": {"box": {"type": "boundingbox", "vertices": [0, 0, 10, 0, 10, 10]}}
  }}]
})";

// The tests' tint shader with the float4 register its pixel stage adds last named zk_SpineTintBlackColour: with its
// other uniforms left zero the stage's colour is that uniform alone. Listed first, the uniform takes another handle.
std::optional<datafile::ShaderInfo> BlackTintShader(const char* name, bool listedFirst) {
    datafile::ShaderStageInfo pixel = tint_shader::PixelStage(4);
    pixel.uniforms.pop_back();
    const datafile::ShaderUniformInfo blackTint{"zk_SpineTintBlackColour", 0, 64, 16, 3, 4, 1, 0};
    pixel.uniforms.insert(listedFirst ? pixel.uniforms.begin() : pixel.uniforms.end(), blackTint);
    return tint_shader::Shader(name, tint_shader::VertexStage(4), pixel);
}

class SkeletonBlackTintDraw : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    }
    void TearDown() override {
        Shader_Reset();
        Shader_FreeAll();
    }
};

TEST_F(SkeletonBlackTintDraw, EachSlotsDarkColourReachesTheShaderAndOnlyANewValueOrShaderFlushesTheBatch) {
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite(kDarkSquares)}), true);
    ASSERT_TRUE(file.Loaded());
    ASSERT_NE(Sprite_Get(0)->skeleton, nullptr);
    TextureObject* page = GR_Texture_GetObject(Sprite_Get(0)->skeleton->PageTexture(0));
    // Drawn once without a shader first: the batcher's staging room grows over its first draws, splitting batches.
    Sprite_Get(0)->DrawExt(0.0f, 4.0f, 30.0f, 1.0f, 1.0f, 0.0f, 0x80FFFF, 1.0f);
    GR_Batch_Flush();
    // From the second step on, the value the skeleton left in the shader before (the box's) is its first slot's: the
    // new shader takes it all the same. The last step loads a table of its own, as another pass of the game does,
    // whose first shader has the index of the one drawn under before.
    const struct {
        const char* step;
        std::vector<std::optional<datafile::ShaderInfo>> table;  // loaded first when not empty
        int32_t shader;
    } steps[] = {
        {"the table's second shader", {BlackTintShader("shd_first", false), BlackTintShader("shd_second", false)}, 1},
        {"its first shader", {}, 0},
        {"the first shader of a table loaded later", {BlackTintShader("shd_later", true)}, 0},
    };
    for (const auto& step : steps) {
        if (!step.table.empty()) tint_shader::Load(step.table);
        ASSERT_TRUE(Shader_Get(step.shader) != nullptr && Shader_Get(step.shader)->error.empty()) << step.step;
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kGrey, 1.0f, 0, 3);
        ASSERT_TRUE(Shader_Set(step.shader)) << step.step;
        // a and b share a batch; c (no dark colour: zero) and d each start one; the box draws nothing. A slot per
        // batch would take four draws.
        const int32_t draws = batchCounters.draws;
        Sprite_Get(0)->DrawExt(0.0f, 4.0f, 30.0f, 1.0f, 1.0f, 0.0f, 0x80FFFF, 1.0f);  // blue at half
        GR_Batch_Flush();
        EXPECT_EQ(batchCounters.draws - draws, 3) << step.step;
        // A quad drawn after the skeleton under the same shader, over y 60..80, shows the tint the box left.
        auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleList, page, kFormatUVColourPos, 6));
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 6; ++i) {
            v[i] = {corners[i][0], corners[i][1], 0xFFFFFFFFu, 10 + 20 * corners[i][0], 60 + 20 * corners[i][1], 0};
        }
        GR_Batch_Flush();
        const std::vector<uint32_t> frame = TestDevice_ReadFrame();
        auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
        const struct {
            const char* slot;
            int32_t x;
            uint32_t colour;
        } slots[] = {{"a", 14, kGreen}, {"b", 44, kGreen}, {"c", 74, kBlack}, {"d", 104, kHalfBlue}};
        for (const auto& s : slots) EXPECT_EQ(at(s.x, 30), s.colour) << step.step << ": " << s.slot;
        EXPECT_EQ(at(29, 30), kGrey) << step.step << ": between a and b";
        EXPECT_EQ(at(20, 70), kGreen) << step.step << ": the box's tint";
    }
}

}  // namespace skeleton_black_tint_test
