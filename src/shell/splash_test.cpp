// The splash: when it is wanted, how the runner's own image is fitted into a window of another shape, and how many
// frames it shows (none under -headless).
#include "shell/splash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "graphics/draw_primitives.h"
#include "graphics/testing/test_device.h"

namespace splash_test {

class Splash : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        savedFlags = gameData.header.infoFlags;
        savedHeadless = runner::Headless;
        gameData.header.infoFlags |= kInfoBuiltinSplash;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        gameData.header.infoFlags = savedFlags;
        runner::Headless = savedHeadless;
    }
    uint32_t savedFlags = 0;
    bool savedHeadless = false;
};

TEST_F(Splash, TheImageKeepsItsAspectWithBarsAboveAndBelowInANarrowerWindow) {
    TestDevice_BeginFrame();
    GR_Draw_Clear(0xFF000000u);
    Splash_Draw(0);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    const auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    // 128 x 96 against 16:9: bars of (1 - (4/3) / (16/9)) / 2 = 1/8 of the height, 12 rows each.
    for (int32_t y : {0, 11, 84, 95}) EXPECT_EQ(at(kTestDeviceWidth / 2, y), 0xFF000000u) << y;
    for (int32_t y : {13, 48, 82}) {
        EXPECT_NE(at(1, y), 0xFF000000u) << y;
        EXPECT_NE(at(kTestDeviceWidth - 2, y), 0xFF000000u) << y;
    }
}

TEST_F(Splash, FiveFramesWhenWantedAndNoneHeadlessOrUnwanted) {
    runner::Headless = true;
    EXPECT_EQ(Splash_Show(), 0);
    runner::Headless = false;
    gameData.header.infoFlags &= ~kInfoBuiltinSplash;
    EXPECT_FALSE(Splash_IsWanted());
    EXPECT_EQ(Splash_Show(), 0);
    gameData.header.infoFlags |= kInfoBuiltinSplash;
    EXPECT_TRUE(Splash_IsWanted());
    EXPECT_EQ(Splash_Show(), 5);
}

}  // namespace splash_test
