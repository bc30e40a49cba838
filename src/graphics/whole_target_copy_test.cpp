// A surface drawn texel for pixel over a whole target of its size, opaque white and without blending, is copied by
// the device instead of drawn. The copy must give exactly the drawn texels (alpha included), and any draw the copy
// would not reproduce (blending, a colour, another size, an offset) must still be drawn, and drawn right.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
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

class WholeTargetCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        source = Surface_Create(kSide, kSide, -1);
        target = Surface_Create(kSide, kSide, -1);
        StateManager_PushState();
        StateManager_SetState(kRS_CullMode, 0);
        // The source: half-transparent blue, its top-left quarter opaque green.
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
    }

    // The target cleared to opaque red, then the source drawn onto it at (x, 0), scaled, in the colour and alpha.
    uint8_t* DrawSourceOntoTarget(bool blend, float x, float scale, uint32_t colour, float alpha) {
        Surface_SetTarget(0, target);
        GR_D3D_ClearTarget(kRed, 1.0f, 0, 1);
        StateManager_SetState(kRS_BlendEnable, blend ? 1 : 0);
        const float side = static_cast<float>(kSide) * scale;
        Surface_DrawStretched(source, x, 0.0f, side, side, colour, alpha);
        GR_Batch_Flush();
        Surface_ResetTarget();
        return GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(target)), 0, 0, kSide, kSide);
    }

    static uint32_t Pixel(const uint8_t* block, int32_t x, int32_t y) {
        return reinterpret_cast<const uint32_t*>(block)[y * kSide + x];
    }

    int32_t source = -1, target = -1;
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

}  // namespace whole_target_copy_test
