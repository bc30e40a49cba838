/*
 * Drives the render-state shadow through its setters and checks the dirty bits, requested values,
 * state stack and blend and fog results. The shadow, its flags and the state manager are globals
 * shared by the tests, so the fixture resets and applies the shadow before each one. A test then
 * changes states, may apply or pop them, and reads back what is held.
 */
#include "graphics/render_state.h"

#include <gtest/gtest.h>

#include <bit>

#include "graphics/state_manager.h"

namespace render_state_test {

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        StateManager_ResetShadow();
        // Applying after the reset brings applied and requested values together, so a dirty bit
        // seen later comes from the test itself.
        StateManager_ApplyChanges();
    }
};

TEST_F(RenderStateTest, SetAndRevertBeforeAFlushLeavesNothingDirty) {
    StateManager_SetRenderState(kRS_BlendEnable, 0);
    EXPECT_TRUE(renderStates.anyDirty);
    StateManager_SetRenderState(kRS_BlendEnable, 1);
    EXPECT_FALSE(renderStates.anyDirty);
    EXPECT_EQ(renderStates.renderDirty, 0u);
}

TEST_F(RenderStateTest, EverySamplerStateHasItsOwnDirtyBit) {
    StateManager_SetSamplerState(7, 0, 0);  // state 70
    EXPECT_EQ(renderStates.samplerDirty[1], uint64_t{1} << (70 - 64));
    EXPECT_EQ(renderStates.samplerDirty[0], 0u);
    StateManager_ApplyChanges();
    EXPECT_EQ(StateManager_GetAppliedSamplerState(7, 0), 0u);
    // 70 and 38 both leave 6 modulo 32, so a dirty mask folded to 32 bits would confuse these two
    // states.
    EXPECT_EQ(StateManager_GetAppliedSamplerState(3, 8), 16u);  // state 38 untouched
    EXPECT_FALSE(renderStates.anyDirty);
}

TEST_F(RenderStateTest, PopOnAnEmptyStackLeavesEveryStateAsItIs) {
    StateManager_SetRenderState(kRS_SourceBlend, 2);
    StateManager_PopState();
    EXPECT_EQ(StateManager_GetRenderState(kRS_SourceBlend), 2u);
    EXPECT_EQ(StateManager_GetRenderState(kRS_BlendEnable), 1u);
    EXPECT_EQ(renderStates.stackDepth, 0);
}

TEST_F(RenderStateTest, FullStackRefusesThePushAndRestoresEntry31) {
    for (int i = 0; i < kGpuStateStackSize; ++i) {
        StateManager_SetRenderState(kRS_AlphaRef, static_cast<uint32_t>(i));
        StateManager_PushState();
    }
    StateManager_SetRenderState(kRS_AlphaRef, 99);
    StateManager_PushState();
    EXPECT_EQ(renderStates.stackDepth, kGpuStateStackSize);
    StateManager_PopState();
    // The loop saved 0 to 31 in turn; had the refused push overwritten the top entry, this would
    // read 99.
    EXPECT_EQ(StateManager_GetRenderState(kRS_AlphaRef), 31u);
}

TEST_F(RenderStateTest, BlendModesSetColourAndAlphaFactors) {
    struct Case {
        int32_t mode;
        uint32_t source, destination;
    };
    // Mode 7 lies outside 0 to 3 and is expected to give the factors of mode 0.
    const Case cases[] = {{0, 5, 6}, {1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {7, 5, 6}};
    for (const Case& c : cases) {
        GR_SetBlendMode(c.mode);
        EXPECT_EQ(StateManager_GetRenderState(kRS_SourceBlend), c.source) << c.mode;
        EXPECT_EQ(StateManager_GetRenderState(kRS_DestBlend), c.destination) << c.mode;
        EXPECT_EQ(StateManager_GetRenderState(kRS_SourceAlphaBlend), c.source) << c.mode;
        EXPECT_EQ(StateManager_GetRenderState(kRS_DestAlphaBlend), c.destination) << c.mode;
    }
}

TEST_F(RenderStateTest, FogSetWhileDisabledIsStoredAndWrapsTo16Bits) {
    // The start wraps to 70000 - 65536 = 4464, and the kept colour has its top byte set to FF.
    GR_SetFog(false, 0x123456, 70000, 100);
    EXPECT_EQ(StateManager_GetRenderState(kRS_FogEnable), 0u);
    EXPECT_EQ(StateManager_GetRenderState(kRS_FogColour), 0u);
    EXPECT_EQ(renderStateFlags.fogStart, 4464.0f);
    EXPECT_EQ(renderStateFlags.fogColour, 0xFF123456u);
    GR_SetFog(true, 0x123456, 10, 20);
    EXPECT_EQ(std::bit_cast<float>(StateManager_GetRenderState(kRS_FogEnd)), 20.0f);
    EXPECT_EQ(StateManager_GetRenderState(kRS_FogTableMode), 3u);
}

TEST_F(RenderStateTest, FogColourChangeDirtiesOnlyThePixelMaterial) {
    // Marks left by the fixture's apply would break the exact comparison below.
    stateManager.flags = 0;
    StateManager_SetRenderState(kRS_FogColour, 0xFF00FF00u);
    StateManager_ApplyChanges();
    EXPECT_EQ(stateManager.flags, static_cast<uint32_t>(kSM_PixelMaterial));
}

}  // namespace render_state_test
