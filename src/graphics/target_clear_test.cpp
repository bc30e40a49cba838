// A colour clear of a surface waits until the surface's pixels are needed. Whatever comes next (a read, a partial
// clear, pixels written into it, drawing it onto another surface) must meet the surface as cleared, and what it
// writes must not be undone by the clear.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/readback.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace target_clear_test {

constexpr int32_t kSide = 16;
constexpr uint32_t kBlue = 0xFFFF0000u;  // as the target stores it (A B G R)
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;

class TargetClearTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        surface = Surface_Create(kSide, kSide, -1);
        other = Surface_Create(kSide, kSide, -1);
    }
    void TearDown() override {
        if (surface < 0) return;
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        Surface_Free(surface, true);
        Surface_Free(other, true);
    }

    static uint32_t* Read(int32_t id) {
        return reinterpret_cast<uint32_t*>(GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(id)), 0, 0, kSide,
                                                          kSide));
    }

    int32_t surface = -1, other = -1;
};

TEST_F(TargetClearTest, WhatFollowsAClearMeetsTheClearedSurface) {
    struct Case {
        const char* name;
        // Runs with the surface bound and its clear to red still waiting; leaves the target stack as it found it.
        void (*next)(int32_t surface, int32_t other);
        bool readOther;  // the result is read from the other surface
        uint32_t atTopLeft, atBottomRight;  // pixels (1, 1) and (15, 15)
    };
    const Case cases[] = {
        {"read while bound", [](int32_t, int32_t) {}, false, kRed, kRed},
        {"partial clear",
         [](int32_t, int32_t) {
             GR_ViewportRaw(0, 0, kSide / 2, kSide / 2);
             GR_D3D_ClearTarget(kGreen, 1.0f, 0, 1);
             GR_ViewportRaw(0, 0, kSide, kSide);
         },
         false, kGreen, kRed},
        {"pixels written",
         [](int32_t id, int32_t) {
             const uint8_t green[2 * 2 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
             GR_WriteTexture(green, GR_Texture_GetObject(Surface_GetTexture(id)), 0, 0, 2, 2);
         },
         false, kGreen, kRed},
        {"drawn onto another surface",
         [](int32_t id, int32_t to) {
             Surface_SetTarget(0, to);
             Surface_DrawStretched(id, 0.0f, 0.0f, kSide, kSide, 0xFFFFFFu, 1.0f);
             GR_Batch_Flush();
             Surface_ResetTarget();
         },
         true, kRed, kRed},
    };
    for (const Case& c : cases) {
        // Both surfaces hold blue first, so a clear lost or carried out too late shows.
        for (int32_t id : {surface, other}) {
            Surface_SetTarget(0, id);
            GR_D3D_ClearTarget(kBlue, 1.0f, 0, 1);
            Surface_ResetTarget();
        }
        Surface_SetTarget(0, surface);
        GR_D3D_ClearTarget(kRed, 1.0f, 0, 1);
        c.next(surface, other);
        GR_Batch_Flush();
        uint32_t* pixels = Read(c.readOther ? other : surface);
        Surface_ResetTarget();
        ASSERT_NE(pixels, nullptr) << c.name;
        EXPECT_EQ(pixels[1 * kSide + 1], c.atTopLeft) << c.name;
        EXPECT_EQ(pixels[(kSide - 1) * kSide + kSide - 1], c.atBottomRight) << c.name;
        MemoryManager::Free(pixels);
    }
}

}  // namespace target_clear_test
