// Vector sprites as the runner loads and draws them: the sprite record of the data file and sprite files, the
// size, box and masks they give, frames drawn with clip masks counted in the stencil buffer, the vertex limit,
// and the shape built-ins (draw_shape, collision_shape) with the precise refusal of a sprite without masks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/debug_lines.h"
#include "core/testing/raised_errors.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/screen_frame.h"
#include "graphics/shader_resource.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/tint_shader.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"
#include "sprites/sprite.h"
#include "sprites/sprite_creation_builtins.h"
#include "sprites/sprite_property_builtins.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/vector_shapes.h"
#include "sprites/testing/written_sprites.h"
#include "sprites/vector_payload.h"
#include "sprites/vector_shape_builtins.h"

namespace vector_sprite_test {

using core_testing::Real;
using datafile::SpriteInfo;
using datafile::VectorPayloadInfo;
using vector_testing::OneFrame;
using vector_testing::Place;
using vector_testing::Rectangle;

// Payload colours are 0xAARRGGBB; the frame reads back red in the low byte.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRedPixel = 0xFF0000FFu, kGreenPixel = 0xFF00FF00u, kBluePixel = 0xFFFF0000u;
constexpr uint32_t kBlackPixel = 0xFF000000u;

SpriteInfo VectorSprite(const char* name, VectorPayloadInfo payload, bool precise = false) {
    SpriteInfo info;
    info.name = name;
    info.width = 5, info.height = 6;
    info.bboxLeft = 1, info.bboxTop = 2, info.bboxRight = 3, info.bboxBottom = 4;
    info.xOrigin = 7, info.yOrigin = 8;
    info.collisionKind = precise ? 1 : 0;
    info.vector = std::move(payload);
    return info;
}

// A data file holding the sprites (a one-frame strip stands for the texture pages).
class VectorFile : public WrittenSprites {
public:
    explicit VectorFile(std::vector<std::optional<SpriteInfo>> sprites)
        : WrittenSprites(SpriteStrip{2, 2, {0xFFFFFFFFu}}, std::move(sprites)) {}
};

// collision_shape's answer, which is of the boolean kind.
bool Inside(std::initializer_list<core_testing::Arg> args) {
    const core_testing::Result r = core_testing::Call("collision_shape", args);
    EXPECT_EQ(r.v.kind, VALUE_BOOL);
    return r.v.real != 0.0;
}

class VectorSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("draw_shape", [] { Function_AddGroup(VectorShapeBuiltins()); });
        core_testing::RegisterOnce("sprite_get_xoffset", [] { Function_AddGroup(SpritePropertyBuiltins(true)); });
        core_testing::RegisterOnce("sprite_merge", [] { Function_AddGroup(SpriteCreationBuiltins(800)); });
    }
    void TearDown() override { Sprite_ResetTable(); }
};

TEST_F(VectorSpriteTest, TheRecordGivesAVectorSpriteSizedByItsBounds) {
    VectorPayloadInfo payload = OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)}, 40.7f, 30.2f);
    payload.bounds = {-3.5f, 40.7f, -2.5f, 30.2f};
    payload.frames.push_back(payload.frames[0]);
    VectorPayloadInfo masked = payload;
    masked.maskWidth = 4;
    masked.maskHeight = 2;
    masked.maskRuns = {{0x82, 0x04}, {0x87}};  // 3 solid then 5 empty; 8 solid
    VectorFile file({VectorSprite("plain", payload), VectorSprite("masked", masked, true),
                     VectorSprite("short", OneFrame({}, {}))});
    ASSERT_TRUE(file.Loaded());

    const CSprite* plain = Sprite_Get(0);
    EXPECT_EQ(plain->kind, eSpriteKind_Vector);
    EXPECT_EQ(plain->frameCount, 2);
    EXPECT_EQ(plain->width, 40);
    EXPECT_EQ(plain->height, 30);
    // Not precise: the record's box and origin stay.
    EXPECT_EQ(plain->bboxRight, 3);
    EXPECT_EQ(plain->xOrigin, 7);
    EXPECT_TRUE(plain->masks.empty());
    EXPECT_EQ(plain->GetTexture(0), -1);
    const SpriteRect frame = plain->GetFrameBounds(1);
    EXPECT_EQ(frame.right, 40);
    EXPECT_EQ(frame.bottom, 30);
    // A new box mode takes the box of the vector frames.
    core_testing::Call("sprite_set_bbox_mode", {0, 1});
    EXPECT_EQ(Real("sprite_get_bbox_left", {0}), -3);
    EXPECT_EQ(Real("sprite_get_bbox_bottom", {0}), 30);

    const CSprite* precise = Sprite_Get(1);
    EXPECT_EQ(precise->width, 4);
    EXPECT_EQ(precise->height, 2);
    EXPECT_EQ(precise->bboxLeft, -3);
    EXPECT_EQ(precise->bboxRight, 40);
    EXPECT_EQ(precise->bboxTop, -2);
    EXPECT_EQ(precise->bboxBottom, 30);
    ASSERT_EQ(precise->masks.size(), 2u);
    EXPECT_EQ(precise->masks[0], (SpriteMask{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(precise->masks[1], SpriteMask(8, 1));
    // The farthest corner of the box from the origin (7, 8) is (40, 30).
    EXPECT_EQ(precise->boundingRadius, 39);

    // A payload without styles loads and draws nothing.
    EXPECT_EQ(Sprite_Get(2)->frameCount, 1);
    EXPECT_FALSE(Sprite_Get(2)->HasVectorFrames());
}

TEST_F(VectorSpriteTest, ADamagedPayloadFailsTheLoadWithItsReason) {
    VectorPayloadInfo payload = OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)});
    payload.frames[0].objects[0].style = 4;
    DebugLines lines;
    VectorFile file({VectorSprite("bad", payload)});
    EXPECT_FALSE(file.Loaded());
    EXPECT_NE(lines.Take().find("Damaged chunk SPRT: the vector payload of the sprite record at"), std::string::npos);
}

TEST_F(VectorSpriteTest, PreciseIsRefusedForAVectorSpriteWithoutMasks) {
    VectorPayloadInfo masked = OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)});
    masked.maskWidth = masked.maskHeight = 1;
    masked.maskRuns = {{0x80}};
    VectorFile file({VectorSprite("bare", OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)})),
                     VectorSprite("masked", masked)});
    ASSERT_TRUE(file.Loaded());
    const auto reportOf = [](int32_t sprite, int precise) {
        RaisedErrors errors;
        core_testing::Call("sprite_set_precise", {sprite, precise});
        return errors.LastReport();
    };
    EXPECT_EQ(reportOf(0, 0), "");
    EXPECT_NE(reportOf(0, 1).find("sprite_set_precise: can't set precise collision on vector sprite with no "
                                  "collision masks generated"),
              std::string::npos);
    EXPECT_EQ(Real("sprite_get_precise", {0}), 0);
    // With stored runs the masks are made when precise goes on.
    EXPECT_EQ(reportOf(1, 1), "");
    ASSERT_EQ(Sprite_Get(1)->masks.size(), 1u);
    EXPECT_EQ(Sprite_Get(1)->masks[0], SpriteMask{1});
}

TEST_F(VectorSpriteTest, CollisionShapeFindsThePointInsideTheShapeAsPlaced) {
    VectorFile file({VectorSprite("shapes", OneFrame({Rectangle(3, 0, 0, 10, 4, kRed)}, {Place(0, 1)}))});
    ASSERT_TRUE(file.Loaded());
    struct Case {
        double x, y, angle, xscale, yscale, px, py;
        bool inside;
    } cases[] =
        {
            {100, 50, 0, 1, 1, 105, 52, true},   {100, 50, 0, 1, 1, 111, 52, false},
            {100, 50, 0, 2, 1, 115, 52, true},   {100, 50, 0, 1, 1, 95, 52, false},
            {100, 50, 90, 1, 1, 102, 45, true},  // turned counter-clockwise: the bar points up
            {100, 50, 90, 1, 1, 105, 52, false},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " angle " << c.angle);
        EXPECT_EQ(Inside({0, 3, c.x, c.y, c.angle, c.xscale, c.yscale, c.px, c.py}), c.inside);
    }
    EXPECT_FALSE(Inside({0, 99, 100, 50, 0, 1, 1, 105, 52}));  // no such shape
    RaisedErrors errors;
    EXPECT_FALSE(Inside({5, 3, 100, 50, 0, 1, 1, 105, 52}));
    EXPECT_NE(errors.LastReport().find("Trying to draw non-existing sprite."), std::string::npos);
}

TEST_F(VectorSpriteTest, AVectorFileIsAddedWithItsOwnBoxAndOrigin) {
    VectorPayloadInfo payload = OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)}, 12.0f, 9.0f);
    payload.maskWidth = 2;
    payload.maskHeight = 1;
    payload.maskRuns = {{0x81}};
    const std::vector<uint8_t> bytes = datafile::WriteVectorPayload(payload);
    ASSERT_TRUE(LoadSave_WriteFile("runner_vector_shape.QBS", bytes.data(), static_cast<int32_t>(bytes.size())));
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    ASSERT_TRUE(LoadSave_WriteFile("runner_vector_cut.qbs", cut.data(), static_cast<int32_t>(cut.size())));

    const auto index = static_cast<int32_t>(Real("sprite_add", {"runner_vector_shape.QBS", 0, 0, 0, 3, 4}));
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->kind, eSpriteKind_Vector);
    EXPECT_EQ(Real("sprite_get_number", {index}), 1);
    EXPECT_EQ(Real("sprite_get_width", {index}), 2);
    EXPECT_EQ(Real("sprite_get_xoffset", {index}), 3);
    EXPECT_EQ(Real("sprite_get_bbox_right", {index}), 12);
    EXPECT_EQ(Real("sprite_get_precise", {index}), 1);
    EXPECT_EQ(sprite->masks.size(), 1u);

    DebugLines lines;
    const double count = Sprite_Count();
    EXPECT_EQ(Real("sprite_add", {"runner_vector_cut.qbs", 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(Sprite_Count(), count);
    EXPECT_NE(lines.Take().find("Vector sprite runner_vector_cut.qbs could not be read: mask"), std::string::npos);
    LoadSave_DeleteFile("runner_vector_shape.QBS");
    LoadSave_DeleteFile("runner_vector_cut.qbs");
}

// The radius from an origin far outside the box is worked out without overflowing: the largest there is.
TEST_F(VectorSpriteTest, AVectorFileWithAFarOriginGetsTheLargestRadius) {
    const std::vector<uint8_t> bytes =
        datafile::WriteVectorPayload(OneFrame({Rectangle(1, 0, 0, 10, 10, kRed)}, {Place(0, 1)}, 12.0f, 9.0f));
    ASSERT_TRUE(LoadSave_WriteFile("runner_vector_far.qbs", bytes.data(), static_cast<int32_t>(bytes.size())));
    for (const double origin : {-2147483647.0, 2147483647.0}) {
        SCOPED_TRACE(origin);
        const auto index = static_cast<int32_t>(Real("sprite_add", {"runner_vector_far.qbs", 0, 0, 0, origin, 0}));
        ASSERT_GE(index, 0);
        EXPECT_EQ(Sprite_Get(index)->boundingRadius, 0x7FFFFFFF);
    }
    LoadSave_DeleteFile("runner_vector_far.qbs");
}

// Drawing on a surface, whose render target has the stencil buffer the clip masks count in, or on the window's frame:
// straight on the window's back buffer, which has a stencil buffer of its own, or in the frame's texture, which has
// one as a surface's has: a real window's frame always (its swap loses the back buffer), the off-screen one's while
// the back buffer's size differs from the frame's (a window being resized).
enum class DrawnOn { Surface, Window, WindowsTexture };

class VectorSpriteDraw : public VectorSpriteTest {
protected:
    static constexpr int32_t kWidth = 96, kHeight = 64;

    void SetUp() override { Begin(DrawnOn::Surface); }
    void Begin(DrawnOn target) {
        VectorSpriteTest::SetUp();
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        if (target == DrawnOn::WindowsTexture) {
            TestDevice_BeginFrame();
            End_Frame(false);
            gl::Targets_SetBackBufferSize(kTestDeviceWidth + 32, kTestDeviceHeight);
            m_resized = true;
        }
        TestDevice_BeginFrame();
        if (target == DrawnOn::Surface) {
            m_surface = Surface_Create(kWidth, kHeight, -1);
            ASSERT_TRUE(Surface_SetTarget(0, m_surface));
        } else {
            ASSERT_EQ(GR_Screen_OnBackBuffer(GR_Texture_GetScreenTarget()),
                      target == DrawnOn::Window && GR_Screen_SwapKeepsPixels());
            m_stride = kTestDeviceWidth;
        }
        GR_D3D_ClearTarget(kBlackPixel, 1.0f, 0, 3);
    }
    void TearDown() override {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        if (m_surface >= 0) Surface_Free(m_surface, true);
        if (m_resized) {
            End_Frame(false);
            gl::Targets_SetBackBufferSize(kTestDeviceWidth, kTestDeviceHeight);
        }
        VectorSpriteTest::TearDown();
    }
    std::vector<uint32_t> Pixels() {
        GR_Batch_Flush();
        if (m_surface < 0) return TestDevice_ReadFrame();
        Surface_ResetTarget();
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
        uint8_t* block = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(m_surface)), 0, 0, kWidth, kHeight);
        if (block != nullptr) {
            std::memcpy(pixels.data(), block, pixels.size() * 4);
            MemoryManager::Free(block);
        }
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * m_stride + x];
    }
    // Each byte within 3 of the expected one: colours scaled by 255 / 256 and blended at alpha 254 come out a
    // step or two below the full value.
    static bool Near(uint32_t actual, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual >> shift) & 0xFF),
                      e = static_cast<int>((expected >> shift) & 0xFF);
            if (a < e - 3 || a > e + 3) return false;
        }
        return true;
    }

    int32_t m_surface = -1;
    int32_t m_stride = kWidth;
    bool m_resized = false;
};

class VectorSpriteClip : public VectorSpriteDraw, public testing::WithParamInterface<DrawnOn> {
protected:
    void SetUp() override { Begin(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(OnSurfaceAndWindow, VectorSpriteClip,
                         testing::Values(DrawnOn::Surface, DrawnOn::Window, DrawnOn::WindowsTexture),
                         [](const testing::TestParamInfo<DrawnOn>& info) -> std::string {
                             switch (info.param) {
                                 case DrawnOn::Surface: return "Surface";
                                 case DrawnOn::Window: return "Window";
                                 case DrawnOn::WindowsTexture: return "WindowsTexture";
                             }
                             return "";
                         });

TEST_P(VectorSpriteClip, AClipMaskHidesWhatLiesOutsideItUpToItsClipDepth) {
    // The mask covers columns 20..40; red (depth 3) and green (depth 5) rows are clipped by it, the blue row
    // (depth 6) is not, and the white row after the frame's last object shows the stencil given back.
    VectorFile file(
        {VectorSprite("clipped", OneFrame({Rectangle(1, 20, 0, 40, 60, kWhite), Rectangle(2, 0, 0, 60, 10, kRed),
                                           Rectangle(3, 0, 20, 60, 30, kGreen), Rectangle(4, 0, 40, 60, 50, kBlue)},
                                          {Place(0, 1, 5), Place(1, 3), Place(2, 5), Place(3, 6)}))});
    ASSERT_TRUE(file.Loaded());
    CSprite* sprite = Sprite_Get(0);
    sprite->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);  // at its origin: shapes land where the payload puts them
    const std::vector<uint32_t> pixels = Pixels();
    const struct {
        int32_t x, y;
        uint32_t colour;
    } expected[] = {
        {30, 5, kRedPixel},    {10, 5, kBlackPixel},  {50, 5, kBlackPixel}, {30, 25, kGreenPixel},
        {10, 25, kBlackPixel}, {50, 25, kBlackPixel}, {10, 45, kBluePixel}, {30, 45, kBluePixel},
        {50, 45, kBluePixel},  {30, 15, kBlackPixel},  // the mask itself draws no colour
    };
    for (const auto& e : expected) {
        EXPECT_TRUE(Near(At(pixels, e.x, e.y), e.colour))
            << e.x << "," << e.y << ": " << std::hex << At(pixels, e.x, e.y);
    }
}

TEST_F(VectorSpriteDraw, ObjectsArePlacedByOriginScaleAndColour) {
    VectorPayloadInfo payload = OneFrame({Rectangle(1, 0, 0, 10, 10, kWhite)}, {Place(0, 1)});
    payload.frames[0].objects[0].multipliers = {256, 0, 0, 256};  // only red stays
    payload.frames[0].objects[0].offsets = {0, 0, 64, 0};
    VectorFile file({VectorSprite("square", payload)});
    ASSERT_TRUE(file.Loaded());
    Sprite_Get(0)->DrawExt(0, 50, 30, 2, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    // Origin (7, 8) at (50, 30), twice as wide: columns 36..56, rows 22..32.
    EXPECT_TRUE(Near(At(pixels, 37, 23), 0xFF4000FEu)) << std::hex << At(pixels, 37, 23);  // blue offset 64
    EXPECT_TRUE(Near(At(pixels, 55, 31), 0xFF4000FEu)) << std::hex << At(pixels, 55, 31);
    EXPECT_EQ(At(pixels, 34, 23), kBlackPixel);
    EXPECT_EQ(At(pixels, 58, 23), kBlackPixel);
    EXPECT_EQ(At(pixels, 40, 34), kBlackPixel);
}

TEST_F(VectorSpriteDraw, AMeshOfTooManyPointsIsSkippedWithItsMessage) {
    datafile::VectorStyleInfo big = Rectangle(1, 0, 0, 30, 30, kRed);
    big.subshapes[0].meshes[0].fillPoints.resize(65537 * 2, 0.0f);
    datafile::VectorStyleInfo small = Rectangle(2, 40, 0, 50, 10, kGreen);
    VectorFile file({VectorSprite("big", OneFrame({big, small}, {Place(0, 1), Place(1, 2)}))});
    ASSERT_TRUE(file.Loaded());
    DebugLines lines;
    Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(lines.Take(), "SWF subshape has too many verts!!\n");
    EXPECT_EQ(At(pixels, 10, 10), kBlackPixel);
    EXPECT_TRUE(Near(At(pixels, 45, 5), kGreenPixel)) << std::hex << At(pixels, 45, 5);
}

TEST_F(VectorSpriteDraw, DrawShapeClipsLaterShapesUpToTheClipDepth) {
    VectorFile file(
        {VectorSprite("shapes", OneFrame({Rectangle(1, 0, 0, 20, 40, kWhite), Rectangle(2, 0, 0, 60, 10, kWhite)},
                                         {Place(0, 1)}))});
    ASSERT_TRUE(file.Loaded());
    core_testing::Call("draw_shape", {0, -1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1});
    core_testing::Call("draw_shape", {0, 1, 1, 3, 20, 0, 1, 1, 0, 0xFFFFFF, 0, 1});  // mask: columns 20..40
    core_testing::Call("draw_shape", {0, 2, 2, 0, 0, 5, 1, 1, 0, 0xFFFFFF, 0, 1});   // white, clipped
    core_testing::Call("draw_shape", {0, 2, 4, 0, 0, 25, 1, 1, 0, 0x0000FF, 0, 1});  // depth 4 closes the mask
    core_testing::Call("draw_shape", {0, -2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1});
    const std::vector<uint32_t> pixels = Pixels();
    // 255 x 255 >> 8, then x 255 >> 8 again; the second colour's alpha byte (255) is added to the alpha.
    EXPECT_EQ(At(pixels, 30, 10), 0xFFFDFDFDu);
    EXPECT_EQ(At(pixels, 10, 10), kBlackPixel);
    EXPECT_EQ(At(pixels, 50, 10), kBlackPixel);
    EXPECT_EQ(At(pixels, 10, 30), 0xFF0000FDu);  // red, drawn unclipped after the mask closed
    EXPECT_EQ(At(pixels, 50, 30), 0xFF0000FDu);
}

TEST_F(VectorSpriteDraw, GradientFillsRunAcrossTheirTextures) {
    // A gradient from red to blue across columns 0..64: the fill matrix maps a twip x to 25.6 x - 16384, so that
    // the texture's u runs from 0 to 1 over the rectangle.
    datafile::VectorStyleInfo gradient = Rectangle(1, 0, 0, 64, 10, 0);
    datafile::VectorFillInfo& fill = gradient.subshapes[0].fills[0];
    fill.type = 2;
    fill.matrix = {25.6f, 0, -16384, 0, 0, 0, 0, 0, 1};
    fill.entries = {{0, kRed}, {255, kBlue}};
    // A radial one over the square 0..40 x 20..60, its centre (20, 40) at the middle of the texture.
    datafile::VectorStyleInfo radial = Rectangle(2, 0, 20, 40, 60, 0);
    datafile::VectorFillInfo& ring = radial.subshapes[0].fills[0];
    ring.type = 2;
    ring.gradientKind = 1;
    ring.matrix = {40.96f, 0, -16384, 0, 40.96f, -32768, 0, 0, 1};
    ring.entries = fill.entries;
    VectorFile file({VectorSprite("fills", OneFrame({gradient, radial}, {Place(0, 1), Place(1, 2)}))});
    ASSERT_TRUE(file.Loaded());
    Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    const auto red = [](uint32_t p) { return p & 0xFF; };
    const auto green = [](uint32_t p) { return (p >> 8) & 0xFF; };
    const auto blue = [](uint32_t p) { return (p >> 16) & 0xFF; };
    EXPECT_GT(red(At(pixels, 1, 5)), 240u);
    EXPECT_LT(blue(At(pixels, 1, 5)), 15u);
    EXPECT_LT(red(At(pixels, 62, 5)), 15u);
    EXPECT_GT(blue(At(pixels, 62, 5)), 240u);
    EXPECT_NEAR(static_cast<double>(red(At(pixels, 32, 5))), 127.0, 8.0);
    EXPECT_EQ(green(At(pixels, 32, 5)), 0u);
    EXPECT_GT(red(At(pixels, 20, 40)), 200u);
    EXPECT_GT(blue(At(pixels, 1, 21)), 240u);
    EXPECT_GT(blue(At(pixels, 20, 21)), 200u);  // the edge's middle: radius 1, near the end colour
}

TEST_F(VectorSpriteDraw, EveryStoredBitmapKindGivesTheSamePicture) {
    // Two pixels, red then green, as a PNG, as one-byte indices into a table, and as direct pixels.
    const std::vector<uint32_t> twoPixels = {kRedPixel, kGreenPixel};
    uint32_t pngSize = 0;
    uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(twoPixels.data()), 2, 1, pngSize);
    const std::vector<uint8_t> pngBytes(png, png + pngSize);
    MemoryManager::Free(png);
    const std::vector<uint8_t> direct = {255, 0, 0, 255, 0, 255, 0, 255};
    const struct {
        int32_t kind;
        std::array<std::vector<uint8_t>, 3> blocks;
    } cases[] = {
        {3, {{pngBytes, {}, {}}}},
        {5, {{{1, 0, 7, 7}, {}, {0, 255, 0, 255, 255, 0, 0, 255}}}},  // a row padded to 4; table green, red
        {8, {{{1, 0, 0, 0}, {}, {0, 255, 0, 255, 255, 0, 0, 255}}}},
        {9, {{direct, {}, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        datafile::VectorStyleInfo bitmap;
        bitmap.type = 2;
        bitmap.id = 50;
        bitmap.bitmapKind = c.kind;
        bitmap.bitmapWidth = 2;
        bitmap.bitmapHeight = 1;
        bitmap.blocks = c.blocks;
        datafile::VectorStyleInfo pictured = Rectangle(2, 0, 0, 20, 10, 0);
        datafile::VectorFillInfo& picture = pictured.subshapes[0].fills[0];
        picture.type = 3;
        picture.bitmapId = 50;
        picture.matrix = {1.0f / 200.0f, 0, 0, 0, 1.0f / 200.0f, 0, 0, 0, 1};
        VectorPayloadInfo payload = OneFrame({bitmap, pictured}, {Place(1, 1)});
        payload.version = 7;
        VectorFile file({VectorSprite("kind", payload)});
        ASSERT_TRUE(file.Loaded());
        ASSERT_TRUE(Surface_SetTarget(0, m_surface));
        GR_D3D_ClearTarget(kBlackPixel, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
        const std::vector<uint32_t> pixels = Pixels();
        EXPECT_TRUE(Near(At(pixels, 3, 5), kRedPixel)) << std::hex << At(pixels, 3, 5);
        EXPECT_TRUE(Near(At(pixels, 17, 5), kGreenPixel)) << std::hex << At(pixels, 17, 5);
    }
}

TEST_F(VectorSpriteDraw, ABitmapOfAPayloadFromVersionEightIsAPageEntryOfTheSprite) {
    datafile::VectorStyleInfo bitmap;
    bitmap.type = 2;
    bitmap.id = 50;
    bitmap.bitmapWidth = bitmap.bitmapHeight = 2;
    bitmap.pageEntry = 1;
    datafile::VectorStyleInfo pictured = Rectangle(2, 0, 0, 20, 20, 0);
    datafile::VectorFillInfo& picture = pictured.subshapes[0].fills[0];
    picture.type = 3;
    picture.bitmapId = 50;
    picture.matrix = {1.0f / 200.0f, 0, 0, 0, 1.0f / 200.0f, 0, 0, 0, 1};
    SpriteInfo info = VectorSprite("paged", OneFrame({bitmap, pictured}, {Place(1, 1)}));
    info.frames = {WrittenSprites::Frame(0), WrittenSprites::Frame(1)};
    // Two page entries of 2 x 2 pixels: red, then green.
    WrittenSprites file(SpriteStrip{2, 2, {kRedPixel, kGreenPixel}}, {info});
    ASSERT_TRUE(file.Loaded());
    EXPECT_EQ(Sprite_Get(0)->pageEntries.size(), 2u);
    Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_TRUE(Near(At(pixels, 10, 10), kGreenPixel)) << std::hex << At(pixels, 10, 10);
    EXPECT_TRUE(Near(At(pixels, 18, 18), kGreenPixel)) << std::hex << At(pixels, 18, 18);
}

// Under a user shader a solid fill carries texture coordinates at the top-left corner of the sprite's first page
// entry, with its texture: a shader that samples its texture shows that entry's colour where the fill lies.
TEST_F(VectorSpriteDraw, SolidFillsUnderAUserShaderSampleTheFirstPageEntry) {
    SpriteInfo info = VectorSprite("paged", OneFrame({Rectangle(1, 0, 0, 20, 20, kWhite)}, {Place(0, 1)}));
    info.frames = {WrittenSprites::Frame(0), WrittenSprites::Frame(1)};
    WrittenSprites file(SpriteStrip{2, 2, {kGreenPixel, kRedPixel}}, {info});
    ASSERT_TRUE(file.Loaded());
    tint_shader::Load({tint_shader::Shader("shd_tint", tint_shader::VertexStage(4), tint_shader::PixelStage(4))});
    ASSERT_TRUE(Shader_Set(0));
    const ShaderProgram& program = *Shader_AppliedProgram();
    const float tint[4] = {1, 1, 1, 1};
    const int32_t once = 1;
    ShaderM_SetUniformF(ShaderProgram_FindUniform(program, "tint"), 4, tint);
    ShaderM_SetUniformI(ShaderProgram_FindUniform(program, "count"), 1, &once);
    Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    Shader_Reset();
    Shader_FreeAll();
    EXPECT_TRUE(Near(At(pixels, 10, 10), kGreenPixel)) << std::hex << At(pixels, 10, 10);
    EXPECT_TRUE(Near(At(pixels, 18, 18), kGreenPixel)) << std::hex << At(pixels, 18, 18);
    EXPECT_EQ(At(pixels, 30, 30), kBlackPixel);
}

TEST_F(VectorSpriteDraw, AntiAliasingAddsAFringeThatFadesOutward) {
    // The top edge of a rectangle at rows 10..20, its two corners pushed up along (0, -1).
    datafile::VectorStyleInfo style = Rectangle(1, 0, 10, 30, 20, kRed);
    datafile::VectorMeshInfo& mesh = style.subshapes[0].meshes[0];
    mesh.fillFringeEdges = {0, 0, 1, 0};
    mesh.fillFringeOffsets = {0, -1};
    VectorFile file({VectorSprite("edge", OneFrame({style}, {Place(0, 1)}))});
    ASSERT_TRUE(file.Loaded());
    for (const bool antialias : {false, true}) {
        SCOPED_TRACE(antialias);
        swfAntiAliasing = antialias;
        ASSERT_TRUE(Surface_SetTarget(0, m_surface));
        GR_D3D_ClearTarget(kBlackPixel, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0, 7, 8, 1, 1, 0, 0xFFFFFF, 1);
        const std::vector<uint32_t> pixels = Pixels();
        // A level of 1 is two pixels at this scale: the fringe covers rows 8 and 9, fading toward row 8.
        const uint32_t fringe = At(pixels, 15, 9) & 0xFF;
        if (antialias) {
            EXPECT_GT(fringe, 20u);
            EXPECT_LT(fringe, 240u);
        } else {
            EXPECT_EQ(fringe, 0u);
        }
        EXPECT_EQ(At(pixels, 15, 6), kBlackPixel);
        EXPECT_GT(At(pixels, 15, 15) & 0xFF, 240u);
    }
    swfAntiAliasing = false;
}

TEST_F(VectorSpriteDraw, TilingRepeatsTheFrameEveryWidthFromTheOrigin) {
    // Width 10 (the bounds), origin (7, 8): tiles start at x - 7 + 10 k, so the squares of 0..4 land at 3..7,
    // 13..17 and so on; one row, at y - 8.
    VectorFile file({VectorSprite("tile", OneFrame({Rectangle(1, 0, 0, 4, 4, kRed)}, {Place(0, 1)}, 10, 10))});
    ASSERT_TRUE(file.Loaded());
    Sprite_Get(0)->DrawTiled(0, 0, 8, 1, 1, true, false, 0, 0, kWidth, kHeight, 0xFFFFFF, 1);
    const std::vector<uint32_t> pixels = Pixels();
    for (int32_t x : {5, 15, 25, 85}) EXPECT_TRUE(Near(At(pixels, x, 2), kRedPixel)) << x;
    for (int32_t x : {1, 10, 20, 90}) EXPECT_EQ(At(pixels, x, 2), kBlackPixel) << x;
    EXPECT_EQ(At(pixels, 5, 12), kBlackPixel);
}

// Tiles smaller than a pixel of the view are left out (a tiny scale would draw millions of frames); a view zoomed in
// shows tiles smaller than a unit.
TEST_F(VectorSpriteDraw, TilesSmallerThanAPixelOfTheViewAreLeftOut) {
    VectorFile file({VectorSprite("tile", OneFrame({Rectangle(1, 0, 0, 4, 4, kRed)}, {Place(0, 1)}, 10, 10))});
    ASSERT_TRUE(file.Loaded());
    const struct {
        float viewWidth, scale;  // the view's height in proportion, on the whole surface
        bool drawn;
    } cases[] = {{kWidth, 0.05f, false}, {kWidth, 0.0001f, false}, {kWidth, 0.1f, true}, {kWidth / 4.0f, 0.05f, true}};
    for (const auto& c : cases) {
        GR_SetViewProjection(0, 0, c.viewWidth, c.viewWidth * kHeight / kWidth, 0);
        GR_Batch_Flush();
        const int32_t before = batchCounters.verticesThisFrame;
        Sprite_Get(0)->DrawTiled(0, 0, 8, c.scale, c.scale, true, false, 0, 0, kWidth, kHeight, 0xFFFFFF, 1);
        GR_Batch_Flush();
        EXPECT_EQ(batchCounters.verticesThisFrame > before, c.drawn) << c.viewWidth << " scale " << c.scale;
    }
}

}  // namespace vector_sprite_test
