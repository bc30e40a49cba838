/*
 * Runs the fog, blend and sound scripts through the game code fixture and reads the GPU state back
 * through the runner's own getters, so a test sees what the built-ins stored. The state's shadow
 * is reset before each test.
 */
#include "game/legacy/legacy_gpu_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/render_state.h"

namespace legacy_gpu_sound_test {

using game_testing::Numbers;

class LegacyGpuState : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        StateManager_ResetShadow();
    }

    // What a GPU-state getter reads back, as numbers.
    static std::vector<double> Read(const char* getter) {
        // A getter answers either an array or a single number; both become a vector, so one form
        // of comparison serves them all.
        const core_testing::Result r = core_testing::Call(getter);
        return r.v.kind == VALUE_ARRAY ? Numbers(kzl::Value(&r.v)) : std::vector<double>{r.v.real};
    }
};

TEST_F(LegacyGpuState, BlendModesPassToTheGpuStateAndOddModesAreNormal) {
    const struct {
        double mode, readBack;
    } cases[] = {{1, 1}, {0, 0}, {3, 3}, {7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_draw_set_blend_mode, c.mode).Real(), 0);
        EXPECT_EQ(Read("gpu_get_blendmode"), std::vector<double>{c.readBack}) << c.mode;
    }
    EXPECT_EQ(Run(kzl_Script_draw_set_blend_mode_ext, 5, 2).Real(), 0);
    EXPECT_EQ(Read("gpu_get_blendmode_ext"), (std::vector<double>{5, 2}));
}

TEST_F(LegacyGpuState, FogSwitchesOnWithItsSettingsAndOffWithoutThem) {
    EXPECT_EQ(Run(kzl_Script_d3d_set_fog, 1, 0x00FF00, 0, 1).Real(), 0);
    // The colour comes back with its top byte filled: 0x00FF00 becomes 0xFF00FF00.
    EXPECT_EQ(Read("gpu_get_fog"), (std::vector<double>{1, 0xFF00FF00u, 0, 1}));
    Run(kzl_Script_d3d_set_fog, 0, 0, 0, 0);
    // Only the switch falls to 0. The colour stays green and the last value stays 1 although 0 was
    // passed for both, so switching off keeps the earlier settings.
    EXPECT_EQ(Read("gpu_get_fog"), (std::vector<double>{0, 0xFF00FF00u, 0, 1}));
}

TEST_F(LegacyGpuState, NoSoundAnswersZero) { EXPECT_EQ(Run(kzl_Script_sound_exists, -1).Real(), 0); }

}  // namespace legacy_gpu_sound_test
