// The splash: when it is wanted, how the runner's own image is fitted into a window of another shape, and how many
// frames it shows (none under -headless).
#include "shell/splash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "core/testing/captured_stdout.h"
#include "datafile/game_data.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/draw_primitives.h"
#include "graphics/testing/claimed_png.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"
#include "world/run_state.h"

namespace splash_test {

class Splash : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        savedFlags = gameData.header.infoFlags;
        savedHeadless = runner::Headless;
        gameData.header.infoFlags |= kInfoBuiltinSplash;
        run::quitRequested = false;  // as a pass starts: one asked for in an earlier pass would end the splash at once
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

// A splash.png whose header claims a huge image in a kilobyte: beyond the largest texture, or beyond what an image
// may take in memory (16384 x 16383 once held two gigabytes at the start), it is refused right after its header,
// with a line saying why, and nothing is drawn; a claim within both is found too short in its data before any pixel
// is allocated.
TEST_F(Splash, AFileClaimingAHugeImageIsRefusedBeforeItIsDecoded) {
    gameData.header.infoFlags &= ~kInfoBuiltinSplash;
    TempSandbox sandbox;
    const int32_t deviceLimit = GR_Texture_GetMaxSize();
    const struct {
        uint32_t width, height;
        int32_t limit;
        const char* printed;  // on the debug console
        const char* said;     // by the PNG library; empty: the decoder is never reached
    } cases[] = {
        {16384, 16383, 8192,
         "splash.png is 16384 x 16383, beyond the largest texture (8192): no splash is drawn\n", ""},
        {8192, 8192, 8192, "ReadPNG :: a PNG error occured", "image data too short for the image's size"},
        {16384, 16383, 16384,
         "splash.png is 16384 x 16383, more than an image may take (256 MiB): no splash is drawn\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " within " << c.limit);
        const std::vector<uint8_t> png = PngClaimingSides(c.width, c.height);
        sandbox.PutGameFile("splash.png", std::string(png.begin(), png.end()));
        GR_Texture_SetMaxSize(c.limit);
        TestDevice_BeginFrame();
        GR_Draw_Clear(0xFF000000u);
        testing::internal::CaptureStderr();
        const std::string printed = CapturedStdout([] { Splash_Draw(0); });
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (*c.said == '\0') {
            // Refused from its header: no texture is made, so nothing is drawn.
            EXPECT_EQ(said.find("libpng"), std::string::npos) << said;
            for (const uint32_t pixel : TestDevice_ReadFrame()) ASSERT_EQ(pixel, 0xFF000000u);
        }
        Splash_Draw(-1);
    }
    GR_Texture_SetMaxSize(deviceLimit);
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
