// Sprite drawing read back from an offscreen frame: frames wrap by the frame count, culling follows the view, an
// instance's frame lands where its origin, scale and angle put it, in its blend colour and alpha, alpha out of range
// is clamped, and a tiled draw queues no more tiles than the view can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/memory_manager.h"
#include "core/testing/instance_world.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/view.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/written_sprites.h"

namespace sprite_draw_test {

using datafile::SpriteInfo;

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

SpriteInfo Frames(std::vector<uint32_t> frames, int32_t xOrigin = 0, int32_t yOrigin = 0) {
    SpriteInfo info;
    info.name = "s";
    info.width = info.height = 4;
    info.xOrigin = xOrigin;
    info.yOrigin = yOrigin;
    for (uint32_t f : frames) info.frames.push_back(WrittenSprites::Frame(f));
    return info;
}

class SpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        GR_SetTextureInterpolation(false);
    }
    void TearDown() override { spriteCullingOff = false; }
    static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
        return frame[static_cast<size_t>(y) * kTestDeviceWidth + x];
    }

    const SpriteStrip strip{4, 4, {kRed, kGreen, kBlue, kWhite}};
};

TEST_F(SpriteDrawTest, FramesWrapByTheFrameCount) {
    WrittenSprites file(strip, {Frames({0, 1, 2})});
    ASSERT_TRUE(file.Loaded());
    CSprite* s = Sprite_Get(0);
    s->Draw(7, 10, 10);
    s->Draw(-1, 20, 10);
    s->DrawExt(4.9f, 30, 10, 1, 1, 0, 0xFFFFFF, 1);
    s->DrawExt(-0.5f, 40, 10, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 11, 11), kGreen);
    EXPECT_EQ(At(frame, 21, 11), kBlue);
    EXPECT_EQ(At(frame, 31, 11), kGreen);
    EXPECT_EQ(At(frame, 41, 11), kBlue);  // floor(-0.5) is -1: the last frame
}

TEST_F(SpriteDrawTest, ASpriteOutsideTheViewIsCulledUnlessCullingIsOff) {
    WrittenSprites file(strip, {Frames({0})});
    CSprite* s = Sprite_Get(0);
    view.bounds = {200, 200, 300, 300};
    GR_MarkViewBoundsDirty();
    s->Draw(0, 10, 10);
    s->DrawExt(0, 20, 10, 1, 1, 0, 0xFFFFFF, 1);
    std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 11, 11), kBlack);
    EXPECT_EQ(At(frame, 21, 11), kBlack);
    spriteCullingOff = true;
    s->Draw(0, 10, 10);
    frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 11, 11), kRed);
}

// An instance is turned away on its position and scale before the rest of its drawing state is read: it must be
// culled exactly when the same scaled draw would be, whichever way the scales reach into the view.
TEST_F(SpriteDrawTest, AnInstanceNearTheViewEdgeIsCulledAsItsScaledDrawIs) {
    WrittenSprites file(strip, {Frames({3})});
    InstanceWorld world;
    CInstance* instance = world.Create(world.AddObject(), 0, 0, 0);
    instance->spriteIndex = 0;
    view.bounds = {0, 0, kTestDeviceWidth, kTestDeviceHeight};
    GR_MarkViewBoundsDirty();
    struct Case {
        float x, y, xscale, yscale;
        bool shows;
    };
    const Case cases[] = {
        {-10, 10, 4, 1, true},   {140, 10, -4, 1, true}, {10, -10, 1, 4, true},
        {10, 110, 1, -4, true},  {-10, 10, 1, 1, false}, {-60, 10, 4, 4, false},
    };
    for (const Case& c : cases) {
        instance->x = c.x, instance->y = c.y, instance->imageXscale = c.xscale, instance->imageYscale = c.yscale;
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        Sprite_Get(0)->DrawInstance(instance);
        const std::vector<uint32_t> byInstance = TestDevice_ReadFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0, c.x, c.y, c.xscale, c.yscale, 0, 0xFFFFFF, 1);
        const std::vector<uint32_t> byDraw = TestDevice_ReadFrame();
        EXPECT_EQ(byInstance, byDraw) << c.x << ", " << c.y;
        const bool shows = std::count(byInstance.begin(), byInstance.end(), kWhite) > 0;
        EXPECT_EQ(shows, c.shows) << c.x << ", " << c.y;
    }
}

TEST_F(SpriteDrawTest, APartFlippedByTwoNegativeScalesIsDrawnNearTheViewEdge) {
    WrittenSprites file(strip, {Frames({0})});
    // Both scales -1: the part covers (0, 0) to (4, 4), a circle the view shows.
    Sprite_Get(0)->DrawGeneral(0, 0, 0, 4, 4, 4, 4, -1, -1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 1, 1), kRed);
}

TEST_F(SpriteDrawTest, AnInstanceDrawsAtItsOriginScaleAngleBlendAndAlpha) {
    WrittenSprites file(strip, {Frames({3}, 2, 2), Frames({3})});
    InstanceWorld world;
    const int32_t object = world.AddObject();
    CInstance* scaled = world.Create(object, 0, 60, 40);
    scaled->spriteIndex = 0;
    scaled->imageXscale = 2;
    scaled->imageYscale = 3;
    scaled->imageBlend = 0x00FF00;  // green, as 0xBBGGRR
    CInstance* turned = world.Create(object, 0, 20, 20);
    turned->spriteIndex = 1;
    turned->imageAngle = 90;
    turned->imageBlend = 0xFF0000;  // blue
    CInstance* faint = world.Create(object, 0, 100, 60);
    faint->spriteIndex = 1;
    faint->imageAlpha = 0.5f;
    for (CInstance* instance : {scaled, turned, faint}) Sprite_Get(instance->spriteIndex)->DrawInstance(instance);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    // Origin (2, 2) scaled 2 x 3 about (60, 40): x 56 to 63, y 34 to 45.
    EXPECT_EQ(At(frame, 56, 34), kGreen);
    EXPECT_EQ(At(frame, 63, 45), kGreen);
    EXPECT_EQ(At(frame, 64, 40), kBlack);
    EXPECT_EQ(At(frame, 55, 40), kBlack);
    EXPECT_EQ(At(frame, 60, 46), kBlack);
    // Turned 90 degrees counter-clockwise about its origin (0, 0) at (20, 20): x 20 to 23, y 16 to 19.
    EXPECT_EQ(At(frame, 22, 18), kBlue);
    EXPECT_EQ(At(frame, 22, 22), kBlack);
    // Half alpha over black.
    const uint32_t red = At(frame, 101, 61) & 0xFF;
    EXPECT_GE(red, 0x7Eu);
    EXPECT_LE(red, 0x81u);
}

// A file whose one page entry stores an 8 x 8 frame at half size: a 4 x 4 page, red on its left half and clear on
// its right; the sprite is precise.
std::vector<uint8_t> HalfSizePageFile() {
    std::vector<uint32_t> pixels(16, 0);
    for (int32_t y = 0; y < 4; ++y) pixels[static_cast<size_t>(y) * 4] = pixels[static_cast<size_t>(y) * 4 + 1] = kRed;
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 4, 4, size);
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    datafile::DataFileWriter writer;
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(writer, {{0, 0, 4, 4, 0, 0, 8, 8, 8, 8, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, png}});
    SpriteInfo info;
    info.name = "half";
    info.width = info.height = 8;
    info.frames = entries;
    std::vector<uint8_t> mask(64, 0);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x) mask[static_cast<size_t>(y) * 8 + x] = 1;
    }
    info.masks = {mask};
    datafile::WriteSprites(writer, true, {info});
    return writer.Build();
}

TEST_F(SpriteDrawTest, ADuplicateOfAFrameStoredAtHalfSizeDrawsAndCollidesAtTheSourceSize) {
    WrittenSprites file(HalfSizePageFile(), true);
    ASSERT_TRUE(file.Loaded());
    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_GE(copy, 0);
    CSprite* s = Sprite_Get(copy);
    ASSERT_EQ(s->bitmaps.size(), 1u);
    EXPECT_EQ(s->bitmaps[0].width, 4);
    const TexturePageEntry* entry = s->FrameEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->sourceWidth, 4);
    EXPECT_EQ(entry->targetWidth, 8);
    EXPECT_EQ(entry->targetHeight, 8);
    EXPECT_EQ(entry->untrimmedWidth, 8);
    EXPECT_EQ(entry->untrimmedHeight, 8);
    s->Draw(0, 10, 10);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(At(frame, 13, 17), kRed);
    EXPECT_EQ(At(frame, 14, 17), kBlack);
    EXPECT_EQ(At(frame, 18, 17), kBlack);
    const SpriteMask* mask = s->MaskForFrame(0);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->size(), 64u);
    EXPECT_NE((*mask)[7 * 8 + 3], 0);
    EXPECT_EQ((*mask)[7 * 8 + 4], 0);
}

// Alpha beyond 0..1 draws as 0 or 1, and alpha that is not a number as 0, in every draw that takes one. White quad
// colours are cached: alpha that is not a number must not reuse the alpha drawn before it.
TEST_F(SpriteDrawTest, AlphaOutsideZeroToOneIsClampedAndNotANumberIsTransparent) {
    WrittenSprites file(strip, {Frames({0})});
    CSprite* s = Sprite_Get(0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    const struct {
        float alpha;
        uint32_t seen;
    } alphas[] = {{1e7f, kRed}, {infinity, kRed}, {nan, kBlack}, {2.0f, kRed}, {-infinity, kBlack}, {nan, kBlack}};
    using Draw = void (*)(CSprite&, float);
    // Each draw puts the frame's top-left corner at (10, 10).
    const struct {
        const char* name;
        Draw draw;
    } draws[] = {
        {"ext", [](CSprite& c, float a) { c.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, a); }},
        {"general",
         [](CSprite& c, float a) {
             c.DrawGeneral(0, 0, 0, 4, 4, 10, 10, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, a);
         }},
        {"part", [](CSprite& c, float a) { c.DrawPart(0, 0, 0, 4, 4, 10, 10, 1, 1, 0xFFFFFF, a); }},
        {"stretched", [](CSprite& c, float a) { c.DrawStretched(0, 10, 10, 4, 4, 0xFFFFFF, a); }},
        {"tiled", [](CSprite& c, float a) { c.DrawTiled(0, 10, 10, 1, 1, true, true, 0, 0, 128, 96, 0xFFFFFF, a); }},
    };
    for (const auto& d : draws) {
        for (const auto& a : alphas) {
            GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
            d.draw(*s, a.alpha);
            EXPECT_EQ(At(TestDevice_ReadFrame(), 11, 11), a.seen) << d.name << " at alpha " << a.alpha;
        }
    }
}

// A tiled draw covers the view with tiles of at least a pixel of the viewport: smaller ones (a tiny scale would ask
// for billions) are grouped into blocks of a pixel or more in the tile's average colour, so the view is still
// covered, and a view zoomed in shows tiles smaller than a unit. A scale or place that is not a finite number places
// no tile.
TEST_F(SpriteDrawTest, ATiledDrawQueuesAtMostATilePerPixelOfTheView) {
    WrittenSprites file(strip, {Frames({0})});
    CSprite* s = Sprite_Get(0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    const struct {
        float viewWidth, scale, x;  // the view's height is three quarters of its width, on the whole frame
        bool drawn;
    } cases[] = {
        {128, 0.0001f, 0, true}, {128, 0.001f, 0, true}, {128, 0.05f, 0, true}, {128, 0.25f, 0, true},
        {32, 0.0625f, 0, true},  {32, 0.05f, 0, true},   {128, nan, 0, false}, {128, infinity, 0, false},
        {128, 1e30f, 0, true},    {128, 1, nan, false},    {128, 1, -infinity, false},
    };
    for (const auto& c : cases) {
        GR_SetViewProjection(0, 0, c.viewWidth, c.viewWidth * 0.75f, 0);
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        GR_Batch_Flush();
        const int32_t before = batchCounters.verticesThisFrame;
        s->DrawTiled(0, c.x, 0, c.scale, c.scale, true, true, 0, 0, 128, 96, 0xFFFFFF, 1);
        GR_Batch_Flush();
        const int32_t tiles = (batchCounters.verticesThisFrame - before) / 6;
        EXPECT_LE(tiles, (kTestDeviceWidth + 3) * (kTestDeviceHeight + 3)) << c.viewWidth << " scale " << c.scale;
        EXPECT_EQ(tiles > 0, c.drawn) << c.viewWidth << " scale " << c.scale << " at " << c.x;
        EXPECT_EQ(At(TestDevice_ReadFrame(), 64, 48), c.drawn ? kRed : kBlack) << c.viewWidth << " scale " << c.scale;
    }
}

// Over a large target (a view drawn into a 1024 x 1024 surface) tiles of a pixel each would be a million quads:
// whatever the target's size, a tiled draw queues no more than its bound, in blocks that still cover the target.
TEST_F(SpriteDrawTest, ATiledDrawOverALargeTargetQueuesABoundedNumberOfQuadsAndCoversIt) {
    WrittenSprites file(strip, {Frames({0})});
    CSprite* s = Sprite_Get(0);
    const int32_t surface = Surface_Create(1024, 1024, -1);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    GR_ViewportRaw(0, 0, 1024, 1024);
    GR_SetViewProjection(0, 0, 1024, 1024, 0);
    GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
    GR_Batch_Flush();
    const int32_t before = batchCounters.verticesThisFrame;
    s->DrawTiled(0, 0, 0, 0.25f, 0.25f, true, true, 0, 0, 1024, 1024, 0xFFFFFF, 1);
    GR_Batch_Flush();
    EXPECT_LE((batchCounters.verticesThisFrame - before) / 6, 1 << 16);
    Surface_ResetTarget();
    for (const int32_t at : {0, 511, 1023}) {
        uint8_t* pixel = Surface_GrabBitmap(surface, at, at, 1, 1);
        ASSERT_NE(pixel, nullptr);
        uint32_t seen;
        std::memcpy(&seen, pixel, 4);
        MemoryManager::Free(pixel);
        EXPECT_EQ(seen, kRed) << at;
    }
    Surface_Free(surface, true);
}

}  // namespace sprite_draw_test
