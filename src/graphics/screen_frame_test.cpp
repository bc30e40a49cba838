// The frame is drawn straight onto the window's back buffer when it has the screen target's size: reads of the screen
// must find the drawn pixels there, right side up, also after the present, and whatever needs the screen target as a
// texture (a sample of it, fog at the present) or a back buffer of another size must fall back to the texture with
// the frame drawn so far.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/screen_frame.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace screen_frame_test {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr int32_t kWidth = kTestDeviceWidth, kHeight = kTestDeviceHeight;

class ScreenFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
    }
    void TearDown() override { GR_SetFog(false, 0, 0, 1000); }

    static TextureObject* Screen() { return GR_Texture_GetScreenTarget(); }
    // Black with a white rectangle of 16 x 8 pixels whose top-left corner is (8, 4), on the current target.
    static void DrawPattern() {
        GR_ViewportRaw(0, 0, kWidth, kHeight);
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 1);
        GR_ViewportRaw(8, 4, 16, 8);
        GR_D3D_ClearTarget(kWhite, 1.0f, 0, 1);
        GR_ViewportRaw(0, 0, kWidth, kHeight);
        GR_Batch_Flush();
    }
    static void ExpectPattern(const std::vector<uint32_t>& frame, const char* where) {
        const auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kWidth + x]; };
        EXPECT_EQ(at(8, 4), kWhite) << where;
        EXPECT_EQ(at(23, 11), kWhite) << where;
        EXPECT_EQ(at(7, 4), kBlack) << where;
        EXPECT_EQ(at(8, 12), kBlack) << where;
        EXPECT_EQ(at(8, 3), kBlack) << where;
        EXPECT_EQ(at(kWidth - 1, kHeight - 1), kBlack) << where;
    }
    // The back buffer as shown, rows from the top.
    static std::vector<uint32_t> Shown() {
        std::vector<uint32_t> rows(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_TRUE(gl::Targets_ReadBackBuffer(0, 0, kWidth, kHeight, reinterpret_cast<uint8_t*>(rows.data()),
                                               kWidth * 4));
        return rows;
    }
    // The screen target's own texture, rows from the top.
    static std::vector<uint32_t> InTexture() {
        std::vector<uint32_t> rows(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_TRUE(gl::Texture_Read(*Screen()->device, 0, 0, kWidth, kHeight,
                                     reinterpret_cast<uint8_t*>(rows.data()), kWidth * 4));
        return rows;
    }
};

TEST_F(ScreenFrameTest, TheFrameIsDrawnOnTheBackBufferAndReadsBackRightSideUp) {
    ASSERT_TRUE(GR_Screen_OnBackBuffer(Screen())) << "the test window's back buffer has the screen's size";
    const std::vector<uint32_t> before = InTexture();
    DrawPattern();
    ExpectPattern(TestDevice_ReadFrame(), "the frame read back");
    ExpectPattern(Shown(), "the back buffer");
    EXPECT_EQ(InTexture(), before) << "the frame was copied into the screen target's texture";

    // A rectangle of the frame keeps its rows in order; one reaching past the frame's corner holds zeros there.
    uint8_t* block = GR_ReadBackBuffer(4, 2, 32, 16);
    ASSERT_NE(block, nullptr);
    const auto* part = reinterpret_cast<const uint32_t*>(block);
    EXPECT_EQ(part[2 * 32 + 4], kWhite);
    EXPECT_EQ(part[2 * 32 + 3], kBlack);
    EXPECT_EQ(part[1 * 32 + 4], kBlack);
    EXPECT_EQ(part[9 * 32 + 19], kWhite);
    EXPECT_EQ(part[10 * 32 + 19], kBlack);
    MemoryManager::Free(block);
    EXPECT_EQ(GR_GetPixel(8, 4), kWhite);
    EXPECT_EQ(GR_GetPixel(8, kHeight - 5), kBlack);
    block = GR_ReadBackBuffer(-2, kHeight - 2, 4, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(block)[2], kBlack);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(block)[4 * 3 + 3], 0u);
    MemoryManager::Free(block);
}

// A real window's swap leaves its back buffer undefined; the off-screen one keeps it. Either way the frame reads back
// after its present, and the next frame draws on it where it does not clear it first.
TEST_F(ScreenFrameTest, TheFrameReadsBackAfterItsPresentWhateverTheSwapDoes) {
    for (const SwapPixels swap : {SwapPixels::kKept, SwapPixels::kLost}) {
        SCOPED_TRACE(swap == SwapPixels::kKept ? "a swap that keeps the back buffer" : "a swap that loses it");
        GR_Screen_SetSwapPixels(swap);
        TestDevice_BeginFrame();
        DrawPattern();
        End_Frame(true);
        ExpectPattern(TestDevice_ReadFrame(), "after the present");
        TestDevice_BeginFrame();
        GR_ViewportRaw(kWidth - 4, 0, 4, 4);
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
        GR_ViewportRaw(0, 0, kWidth, kHeight);
        GR_Batch_Flush();
        const std::vector<uint32_t> frame = TestDevice_ReadFrame();
        ExpectPattern(frame, "the next frame");
        EXPECT_EQ(frame[kWidth - 1], kBlue);
        End_Frame(true);
    }
    GR_Screen_SetSwapPixels(SwapPixels::kAsDriver);
}

// Sampling the screen target needs its texture: the frame drawn so far moves there, right side up, and the rest of
// the frame is drawn there too and shown by the present.
TEST_F(ScreenFrameTest, SamplingTheScreenMovesTheFrameToItsTexture) {
    ASSERT_TRUE(GR_Screen_OnBackBuffer(Screen()));
    DrawPattern();
    const int32_t surface = Surface_Create(kWidth, kHeight, -1);
    Surface_SetTarget(0, surface);
    GR_ViewportRaw(0, 0, kWidth, kHeight);
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    TextureObject* copy = GR_Texture_GetObject(Surface_GetTexture(surface));
    Surface_CopyPart(copy, 0.0f, 0.0f, Screen(), 0.0f, 0.0f, kWidth, kHeight);
    Surface_ResetTarget();
    EXPECT_FALSE(GR_Screen_OnBackBuffer(Screen()));
    uint8_t* block = GR_ReadTexture(copy, 0, 0, kWidth, kHeight);
    ASSERT_NE(block, nullptr);
    const auto* p = reinterpret_cast<const uint32_t*>(block);
    ExpectPattern(std::vector<uint32_t>(p, p + static_cast<size_t>(kWidth) * kHeight), "the sampled screen");
    MemoryManager::Free(block);
    Surface_Free(surface, true);

    GR_ViewportRaw(kWidth - 4, 0, 4, 4);
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    GR_ViewportRaw(0, 0, kWidth, kHeight);
    std::vector<uint32_t> frame = InTexture();
    ExpectPattern(frame, "the texture");
    EXPECT_EQ(frame[kWidth - 1], kBlue);
    End_Frame(true);
    frame = Shown();
    ExpectPattern(frame, "the back buffer after the present");
    EXPECT_EQ(frame[kWidth - 1], kBlue);
}

// Fog at the present draws the screen target through the fog: the frame drawn on the back buffer moves to the
// texture first, and reads still find it unfogged.
TEST_F(ScreenFrameTest, FogAtThePresentDrawsTheFrameFromTheTexture) {
    DrawPattern();
    GR_SetFog(true, 0x0000FF, 0, 1000);
    End_Frame(true);
    EXPECT_FALSE(GR_Screen_OnBackBuffer(Screen()));
    ExpectPattern(InTexture(), "the texture");
    ExpectPattern(TestDevice_ReadFrame(), "the frame read back");
}

// A back buffer of another size (a window being resized) cannot stand in for the screen target: the frame is drawn
// into the texture as before, and the back buffer stands in again once the sizes agree.
TEST_F(ScreenFrameTest, ABackBufferOfAnotherSizeLeavesTheFrameInTheTexture) {
    End_Frame(false);
    gl::Targets_SetBackBufferSize(kWidth + 32, kHeight);
    TestDevice_BeginFrame();
    const bool onBackBuffer = GR_Screen_OnBackBuffer(Screen());
    DrawPattern();
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    const std::vector<uint32_t> texture = InTexture();
    End_Frame(false);
    gl::Targets_SetBackBufferSize(kWidth, kHeight);
    TestDevice_BeginFrame();
    EXPECT_FALSE(onBackBuffer);
    ExpectPattern(frame, "the frame read back");
    ExpectPattern(texture, "the texture");
    EXPECT_TRUE(GR_Screen_OnBackBuffer(Screen()));
}

// The application surface of the back buffer's size is drawn on the back buffer while the screen holds nothing of
// the frame but a clear, and copied over the whole screen it hands the back buffer back with its pixels: nothing is
// copied, and its pixels are read from the back buffer, also after the present, until something else is drawn there.
class ApplicationSurfaceTest : public ScreenFrameTest {
protected:
    void SetUp() override {
        ScreenFrameTest::SetUp();
        if (IsSkipped()) return;
        ApplicationSurfaceId = Surface_Create(kWidth, kHeight, -1);
        GR_Texture_EnsureUploaded(Surface(), false, -1);
        TestDevice_BeginFrame();
        // The screen's clear at the frame's start, as a room's pre-draw gives it.
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    }
    void TearDown() override {
        GR_Screen_SetSwapPixels(SwapPixels::kAsDriver);
        if (ApplicationSurfaceId != kNoApplicationSurface) {
            TestDevice_BeginFrame();
            Surface_Free(ApplicationSurfaceId, true);
            ApplicationSurfaceId = kNoApplicationSurface;
        }
        ScreenFrameTest::TearDown();
    }
    static TextureObject* Surface() { return GR_Texture_GetObject(Surface_GetTexture(ApplicationSurfaceId)); }
    static std::vector<uint32_t> SurfaceTexture() {
        std::vector<uint32_t> rows(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_TRUE(gl::Texture_Read(*Surface()->device, 0, 0, kWidth, kHeight,
                                     reinterpret_cast<uint8_t*>(rows.data()), kWidth * 4));
        return rows;
    }
    static std::vector<uint32_t> SurfaceRead() {
        std::vector<uint32_t> rows(static_cast<size_t>(kWidth) * kHeight);
        uint8_t* block = GR_ReadTexture(Surface(), 0, 0, kWidth, kHeight);
        EXPECT_NE(block, nullptr);
        if (block != nullptr) std::memcpy(rows.data(), block, rows.size() * 4);
        MemoryManager::Free(block);
        return rows;
    }
    // The surface over the screen from its top-left corner, unblended, as the frame's end draws it (scale 1: texel for
    // pixel over the whole screen).
    static void DrawSurfaceOverScreen(float scale) {
        GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight), 0.0f);
        StateManager_SetState(kRS_BlendEnable, 0);
        Surface_DrawStretched(ApplicationSurfaceId, 0.0f, 0.0f, kWidth * scale, kHeight * scale, 0xFFFFFF, 1.0f);
        GR_Batch_Flush();
        StateManager_SetState(kRS_BlendEnable, 1);
    }
};

TEST_F(ApplicationSurfaceTest, TheRoomIsDrawnOnTheBackBufferAndHandedToTheScreen) {
    const std::vector<uint32_t> texture = SurfaceTexture();
    Surface_SetTarget(0, ApplicationSurfaceId);
    EXPECT_TRUE(GR_Screen_OnBackBuffer(Surface()));
    EXPECT_FALSE(GR_Screen_OnBackBuffer(Screen()));
    DrawPattern();
    ExpectPattern(SurfaceRead(), "the surface read on the back buffer");
    Surface_ResetTarget();
    DrawSurfaceOverScreen(1.0f);
    EXPECT_TRUE(GR_Screen_OnBackBuffer(Screen()));
    EXPECT_FALSE(GR_Screen_OnBackBuffer(Surface()));
    ExpectPattern(Shown(), "the back buffer");
    ExpectPattern(TestDevice_ReadFrame(), "the screen read back");
    EXPECT_EQ(SurfaceTexture(), texture) << "the surface was copied into its texture";
    ExpectPattern(SurfaceRead(), "the surface read after its hand-back");
    End_Frame(true);
    ExpectPattern(TestDevice_ReadFrame(), "the screen after the present");

    // The next frame builds on the surface's last pixels where it draws without a clear first.
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    Surface_SetTarget(0, ApplicationSurfaceId);
    EXPECT_TRUE(GR_Screen_OnBackBuffer(Surface()));
    GR_ViewportRaw(kWidth - 4, 0, 4, 4);
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    GR_ViewportRaw(0, 0, kWidth, kHeight);
    Surface_ResetTarget();
    DrawSurfaceOverScreen(1.0f);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    ExpectPattern(frame, "the next frame");
    EXPECT_EQ(frame[kWidth - 1], kBlue);
}

// A real window's swap loses the back buffer's pixels: there the frame is drawn in the screen's texture and the
// surface in its own, where their pixels are read after the swap and the next frame draws on them where it does not
// clear them first.
TEST_F(ApplicationSurfaceTest, InARealWindowTheSurfaceAndTheScreenKeepTheirPixelsAcrossTheSwap) {
    GR_Screen_SetSwapPixels(SwapPixels::kLost);
    for (int32_t frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
        EXPECT_FALSE(GR_Screen_OnBackBuffer(Screen()));
        Surface_SetTarget(0, ApplicationSurfaceId);
        EXPECT_FALSE(GR_Screen_OnBackBuffer(Surface()));
        DrawPattern();
        Surface_ResetTarget();
        DrawSurfaceOverScreen(1.0f);
        End_Frame(true);
        ExpectPattern(Shown(), "what the present showed");
        ExpectPattern(TestDevice_ReadFrame(), "the screen read after the swap");
        ExpectPattern(SurfaceRead(), "the surface read after the swap");
    }
    TestDevice_BeginFrame();
    Surface_SetTarget(0, ApplicationSurfaceId);
    GR_ViewportRaw(kWidth - 4, 0, 4, 4);
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    GR_ViewportRaw(0, 0, kWidth, kHeight);
    Surface_ResetTarget();
    std::vector<uint32_t> read = SurfaceRead();
    ExpectPattern(read, "the surface drawn on after the swap");
    EXPECT_EQ(read[kWidth - 1], kBlue);
    GR_ViewportRaw(0, kHeight - 4, 4, 4);
    GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
    GR_ViewportRaw(0, 0, kWidth, kHeight);
    GR_Batch_Flush();
    read = TestDevice_ReadFrame();
    ExpectPattern(read, "the screen drawn on after the swap");
    EXPECT_EQ(read[static_cast<size_t>(kHeight - 1) * kWidth], kBlue);
}

// In a real window the surface stays in its texture whatever the back buffer's size (one of another size, as while
// the window is resized, could not be borrowed anyway), and every frame shows it.
TEST_F(ApplicationSurfaceTest, InARealWindowTheSurfaceIsDrawnInItsTextureAtEveryBackBufferSize) {
    GR_Screen_SetSwapPixels(SwapPixels::kLost);
    for (const int32_t width : {kWidth, kWidth + 32, kWidth}) {
        SCOPED_TRACE(width);
        gl::Targets_SetBackBufferSize(width, kHeight);
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
        Surface_SetTarget(0, ApplicationSurfaceId);
        EXPECT_FALSE(GR_Screen_OnBackBuffer(Surface()));
        DrawPattern();
        Surface_ResetTarget();
        DrawSurfaceOverScreen(1.0f);
        ExpectPattern(TestDevice_ReadFrame(), "the frame");
        End_Frame(width == kWidth);
    }
}

// Sampling the surface otherwise, or a depth test on it, needs its texture: the pixels drawn so far move there, the
// rest of the surface is drawn there, and the screen, cleared in its texture, is shown by the present.
TEST_F(ApplicationSurfaceTest, SamplingTheSurfaceOrADepthTestMovesItToItsTexture) {
    for (const bool depthTest : {false, true}) {
        SCOPED_TRACE(depthTest ? "a depth test" : "a sample");
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
        Surface_SetTarget(0, ApplicationSurfaceId);
        ASSERT_TRUE(GR_Screen_OnBackBuffer(Surface()));
        DrawPattern();
        if (depthTest) {
            // A clear of part of the colour and depth is drawn with the depth test.
            GR_ViewportRaw(kWidth - 4, 0, 4, 4);
            GR_D3D_ClearTarget(kBlue, 1.0f, 0, 3);
            GR_ViewportRaw(0, 0, kWidth, kHeight);
            GR_Batch_Flush();
            EXPECT_FALSE(GR_Screen_OnBackBuffer(Surface()));
            Surface_ResetTarget();
            DrawSurfaceOverScreen(0.5f);
        } else {
            Surface_ResetTarget();
            DrawSurfaceOverScreen(0.5f);
            EXPECT_FALSE(GR_Screen_OnBackBuffer(Surface()));
        }
        ExpectPattern(SurfaceTexture(), "the surface's texture");
        EXPECT_EQ(SurfaceTexture()[kWidth - 1], depthTest ? kBlue : kBlack);
        EXPECT_FALSE(GR_Screen_OnBackBuffer(Screen()));
        End_Frame(true);
        const std::vector<uint32_t> shown = Shown();
        EXPECT_EQ(shown[static_cast<size_t>(4 / 2) * kWidth + 8 / 2], kWhite) << "the surface at half its size";
        EXPECT_EQ(shown[static_cast<size_t>(kHeight - 1) * kWidth + kWidth - 1], kBlue) << "the screen's clear";
    }
}

// Nothing in a frame whose room is drawn on the back buffer waits for the device, and a swap that keeps the pixels
// waits for nothing either: the present must, or a software rasteriser queues every frame, each with its own memory,
// without bound. The frames run with the surface re-created and resized as rooms do; a fence after each frame's
// drawing must be passed once the frame two presents later is shown.
TEST_F(ApplicationSurfaceTest, AtMostTwoFramesAreQueuedOnTheDevice) {
    constexpr int32_t kFrames = 48;
    std::vector<GLsync> drawn;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 0) {
            TestDevice_BeginFrame();
            GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
        }
        if (frame % 8 == 4) {
            Surface_Resize(ApplicationSurfaceId, kWidth / 2, kHeight / 2);
            Surface_Resize(ApplicationSurfaceId, kWidth, kHeight);
        } else if (frame % 8 == 0 && frame > 0) {
            Surface_Free(ApplicationSurfaceId, true);
            ApplicationSurfaceId = Surface_Create(kWidth, kHeight, -1);
        }
        GR_Texture_EnsureUploaded(Surface(), false, -1);
        Surface_SetTarget(0, ApplicationSurfaceId);
        ASSERT_TRUE(GR_Screen_OnBackBuffer(Surface()));
        DrawPattern();
        Surface_ResetTarget();
        DrawSurfaceOverScreen(1.0f);
        ASSERT_TRUE(GR_Screen_OnBackBuffer(Screen()));
        drawn.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        End_Frame(true);
        if (frame >= 2) {
            GLint status = GL_UNSIGNALED;
            glGetSynciv(drawn[static_cast<size_t>(frame - 2)], GL_SYNC_STATUS, 1, nullptr, &status);
            EXPECT_EQ(status, GL_SIGNALED) << "the frame two presents back is still queued";
        }
    }
    ExpectPattern(Shown(), "the last frame");
    for (GLsync fence : drawn) glDeleteSync(fence);
}

}  // namespace screen_frame_test
