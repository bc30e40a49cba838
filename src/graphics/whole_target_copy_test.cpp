// A surface drawn texel for pixel over a whole target of its size, opaque white and without blending, is copied by
// the device instead of drawn. The copy must give exactly the drawn texels (alpha included), and any draw the copy
// would not reproduce (blending, a colour, another size, an offset) must still be drawn, and drawn right.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace whole_target_copy_test {

constexpr int32_t kSide = 16;
constexpr uint32_t kHalfBlue = 0x80FF0000u;  // alpha 0x80 over blue, as the target stores it (A B G R)
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;

class WholeTargetCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        source = Surface_Create(kSide, kSide, -1);
        target = Surface_Create(kSide, kSide, -1);
        other = Surface_Create(kSide, kSide, -1);
        StateManager_PushState();
        StateManager_SetState(kRS_CullMode, 0);
        PaintSource();
    }
    // The source: half-transparent blue, its top-left quarter opaque green.
    void PaintSource() {
        Surface_SetTarget(0, source);
        GR_D3D_ClearTarget(kHalfBlue, 1.0f, 0, 1);
        Surface_ResetTarget();
        Surface_SetTarget(0, source);
        GR_ViewportRaw(0, 0, kSide / 2, kSide / 2);
        GR_D3D_ClearTarget(kGreen, 1.0f, 0, 1);
        Surface_ResetTarget();
    }
    void TearDown() override {
        if (source < 0) return;
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        StateManager_PopState();
        Surface_Free(source, true);
        Surface_Free(target, true);
        Surface_Free(other, true);
    }

    // The surface "to" cleared to opaque red, then "from" drawn onto it at (x, 0), scaled, in the colour and alpha.
    static void Draw(int32_t from, int32_t to, bool blend, float x, float scale, uint32_t colour, float alpha) {
        Surface_SetTarget(0, to);
        GR_D3D_ClearTarget(kRed, 1.0f, 0, 1);
        StateManager_SetState(kRS_BlendEnable, blend ? 1 : 0);
        const float side = static_cast<float>(kSide) * scale;
        Surface_DrawStretched(from, x, 0.0f, side, side, colour, alpha);
        GR_Batch_Flush();
        Surface_ResetTarget();
    }
    static uint8_t* Read(int32_t id) {
        return GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(id)), 0, 0, kSide, kSide);
    }
    // Drawn one pixel right, a surface is sampled, not copied: (1, 1) shows its (0, 0), (15, 15) its (14, 14).
    static void DrawRight(int32_t from, int32_t to) { Draw(from, to, false, 1.0f, 1.0f, 0xFFFFFFu, 1.0f); }
    static void ClearWhole(int32_t id, uint32_t colour) {
        Surface_SetTarget(0, id);
        GR_D3D_ClearTarget(colour, 1.0f, 0, 1);
        Surface_ResetTarget();
    }
    static void ClearCorner(int32_t id) {
        Surface_SetTarget(0, id);
        GR_ViewportRaw(0, 0, kSide / 2, kSide / 2);
        GR_D3D_ClearTarget(kRed, 1.0f, 0, 1);
        Surface_ResetTarget();
    }
    uint8_t* DrawSourceOntoTarget(bool blend, float x, float scale, uint32_t colour, float alpha) {
        Draw(source, target, blend, x, scale, colour, alpha);
        return Read(target);
    }

    static uint32_t Pixel(const uint8_t* block, int32_t x, int32_t y) {
        return reinterpret_cast<const uint32_t*>(block)[y * kSide + x];
    }

    int32_t source = -1, target = -1, other = -1;
};

TEST_F(WholeTargetCopyTest, OnlyAnExactOpaqueDrawBecomesACopy) {
    struct Case {
        const char* name;
        bool blend;
        float x, scale;
        uint32_t colour;
        float alpha;
        uint32_t atTopLeft, atBottomRight, atLeftEdge;  // pixels (1, 1), (15, 15) and (0, 15)
    };
    // Blending mixes the half-transparent blue with the red below; at twice the size the green quarter fills the
    // target; an offset of one pixel leaves the first column red. Only the first case may be copied, and the copy
    // must keep the source's alpha. A colour or an alpha multiplies every texel, blended or not.
    const Case cases[] = {
        {"exact copy", false, 0.0f, 1.0f, 0xFFFFFFu, 1.0f, kGreen, kHalfBlue, kHalfBlue},
        {"blended", true, 0.0f, 1.0f, 0xFFFFFFu, 1.0f, kGreen, 0xBF80007Fu, 0xBF80007Fu},
        {"twice as large", false, 0.0f, 2.0f, 0xFFFFFFu, 1.0f, kGreen, kGreen, kGreen},
        {"one pixel right", false, 1.0f, 1.0f, 0xFFFFFFu, 1.0f, kGreen, kHalfBlue, kRed},
        {"tinted grey", false, 0.0f, 1.0f, 0x808080u, 1.0f, 0xFF008000u, 0x80800000u, 0x80800000u},
        {"tinted grey, blended", true, 0.0f, 1.0f, 0x808080u, 1.0f, 0xFF008000u, 0xBF40007Fu, 0xBF40007Fu},
        {"half alpha", false, 0.0f, 1.0f, 0xFFFFFFu, 0.5f, 0x7F00FF00u, 0x40FF0000u, 0x40FF0000u},
    };
    for (const Case& c : cases) {
        uint8_t* block = DrawSourceOntoTarget(c.blend, c.x, c.scale, c.colour, c.alpha);
        ASSERT_NE(block, nullptr) << c.name;
        EXPECT_EQ(Pixel(block, 1, 1), c.atTopLeft) << c.name;
        EXPECT_EQ(Pixel(block, kSide - 1, kSide - 1), c.atBottomRight) << c.name;
        EXPECT_EQ(Pixel(block, 0, kSide - 1), c.atLeftEdge) << c.name;
        MemoryManager::Free(block);
    }
}

// The copy may wait until something needs the target's texels, and an exchange of the two surfaces' storage may
// stand for it when the source is cleared whole. Whatever follows the copy must see the texels it would have seen had
// the copy been made at once: the target as the source was, the source as it is now.
TEST_F(WholeTargetCopyTest, WhatFollowsACopySeesTheCopiedTexels) {
    struct Case {
        const char* name;
        void (*next)(int32_t source, int32_t target, int32_t other);  // runs after the copy, with nothing bound
        int32_t read;                                                 // 0 the source, 1 the target, 2 the other
        uint32_t atTopLeft, atBottomRight;                            // pixels (1, 1) and (15, 15)
    };
    const Case cases[] = {
        {"target read", [](int32_t, int32_t, int32_t) {}, 1, kGreen, kHalfBlue},
        {"target drawn on", [](int32_t, int32_t t, int32_t) { ClearCorner(t); }, 1, kRed, kHalfBlue},
        {"target sampled", [](int32_t, int32_t t, int32_t o) { DrawRight(t, o); }, 2, kGreen, kHalfBlue},
        {"target cleared", [](int32_t, int32_t t, int32_t) { ClearWhole(t, kBlue); }, 1, kBlue, kBlue},
        {"source kept when the target is cleared", [](int32_t, int32_t t, int32_t) { ClearWhole(t, kBlue); }, 0,
         kGreen, kHalfBlue},
        {"source drawn on, target read", [](int32_t s, int32_t, int32_t) { ClearCorner(s); }, 1, kGreen, kHalfBlue},
        {"source cleared, target read", [](int32_t s, int32_t, int32_t) { ClearWhole(s, kBlue); }, 1, kGreen,
         kHalfBlue},
        {"source cleared, source read", [](int32_t s, int32_t, int32_t) { ClearWhole(s, kBlue); }, 0, kBlue, kBlue},
        {"source sampled before and after it is cleared",
         [](int32_t s, int32_t, int32_t o) {
             DrawRight(s, o);
             ClearWhole(s, kBlue);
             DrawRight(s, o);
         },
         2, kBlue, kBlue},
        {"target sampled, copied onto again, sampled after the source is cleared",
         [](int32_t s, int32_t t, int32_t o) {
             DrawRight(t, o);
             Draw(s, t, false, 0.0f, 1.0f, 0xFFFFFFu, 1.0f);
             ClearWhole(s, kBlue);
             DrawRight(t, o);
         },
         2, kGreen, kHalfBlue},
    };
    for (const Case& c : cases) {
        PaintSource();
        Draw(source, target, false, 0.0f, 1.0f, 0xFFFFFFu, 1.0f);
        c.next(source, target, other);
        const int32_t surfaces[] = {source, target, other};
        uint8_t* block = Read(surfaces[c.read]);
        ASSERT_NE(block, nullptr) << c.name;
        EXPECT_EQ(Pixel(block, 1, 1), c.atTopLeft) << c.name;
        EXPECT_EQ(Pixel(block, kSide - 1, kSide - 1), c.atBottomRight) << c.name;
        MemoryManager::Free(block);
    }
}

// The present fills the back buffer with the screen target's texels, also while a copy onto the screen target waits.
TEST_F(WholeTargetCopyTest, ThePresentShowsTheCopiedTexels) {
    const int32_t frame = Surface_Create(kTestDeviceWidth, kTestDeviceHeight, -1);
    Surface_SetTarget(0, frame);
    GR_D3D_ClearTarget(kHalfBlue, 1.0f, 0, 1);
    GR_ViewportRaw(0, 0, kSide, kSide);
    GR_D3D_ClearTarget(kGreen, 1.0f, 0, 1);
    Surface_ResetTarget();
    GR_ViewportRaw(0, 0, kTestDeviceWidth, kTestDeviceHeight);
    GR_D3D_ClearTarget(kRed, 1.0f, 0, 1);
    StateManager_SetState(kRS_BlendEnable, 0);
    Surface_DrawStretched(frame, 0.0f, 0.0f, kTestDeviceWidth, kTestDeviceHeight, 0xFFFFFFu, 1.0f);
    GR_Batch_Flush();
    GR_D3D_BlitToBackBuffer();

    // The back buffer's rows run from the bottom.
    std::vector<uint32_t> shown(static_cast<size_t>(kTestDeviceWidth) * kTestDeviceHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, kTestDeviceWidth, kTestDeviceHeight, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    const auto shownAt = [&](int32_t x, int32_t y) {
        return shown[static_cast<size_t>((kTestDeviceHeight - 1 - y) * kTestDeviceWidth + x)];
    };
    EXPECT_EQ(shownAt(1, 1), kGreen);
    EXPECT_EQ(shownAt(kTestDeviceWidth - 1, kTestDeviceHeight - 1), kHalfBlue);
    const std::vector<uint32_t> screen = TestDevice_ReadFrame();
    EXPECT_EQ(screen[1 * kTestDeviceWidth + 1], kGreen);
    EXPECT_EQ(screen.back(), kHalfBlue);
    Surface_Free(frame, true);
}

}  // namespace whole_target_copy_test
