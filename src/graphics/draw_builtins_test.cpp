// The drawing and colour built-ins as game code calls them: the draw state's read-back, blend presets, the colour
// arithmetic scripts see, pixel reads and the screen saves' clipping and sandbox.
#include "graphics/draw_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/testing/test_device.h"

namespace draw_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Fixture that calls the built-ins by their script names, so argument conversion and the type of
// the result are tested along with the drawing code.
class DrawCalls : public testing::Test {
protected:
    // The draw colour and alpha are global and outlive a test, so each test starts again from
    // colour 0 and full alpha. The two groups need registering just once for the whole run.
    void SetUp() override {
        core_testing::RegisterOnce("draw_set_alpha", [] { Function_AddGroup(DrawBuiltins()); });
        core_testing::RegisterOnce("merge_colour", [] { Function_AddGroup(ColourBuiltins()); });
        GR_SetDrawColour(0);
        GR_SetDrawAlpha(1.0f);
    }

    // A wrong result kind is recorded with the built-in's name but does not stop the test, because
    // a fatal assertion cannot be used in a function that returns a value.
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
    static void Run(const char* name, std::initializer_list<Arg> args = {}) {
        core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
};

TEST_F(DrawCalls, TheDrawAlphaReadsBackAsAByteOverTwoHundredFiftyFive) {
    // Alpha is stored as a truncated byte: 0.5 * 255 = 127.5 becomes 127, so a script reads back
    // 127/255 and not 0.5. Values out of range are clamped, and not-a-number counts as 0.
    const struct {
        double set, read;
    } cases[] = {{0.5, 127.0 / 255.0}, {2, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1e300, 1}, {-1, 0}};
    for (const auto& c : cases) {
        Run("draw_set_alpha", {c.set});
        EXPECT_FLOAT_EQ(Real("draw_get_alpha"), static_cast<float>(c.read)) << c.set;
    }
    // The last case left the alpha byte at 0. Setting a colour must keep that byte, and the colour
    // read back must not include it.
    Run("draw_set_colour", {16777215});
    EXPECT_EQ(GR_GetDrawColour() >> 24, 0u);
    EXPECT_EQ(Real("draw_get_colour"), 16777215);
    EXPECT_EQ(Real("draw_get_color"), 16777215);
}

TEST_F(DrawCalls, CirclePrecisionAndSwitchesAnswerAsSet) {
    // A precision is clamped to 4..64 and rounded down to a multiple of four, so 30 becomes 28.
    const struct {
        int asked, kept;
    } cases[] = {{30, 28}, {2, 4}, {100, 64}};
    for (const auto& c : cases) {
        Run("draw_set_circle_precision", {c.asked});
        EXPECT_EQ(Real("draw_get_circle_precision"), c.kept);
    }
    // The precision is shared by the whole process, so the default is put back for later tests.
    GR_InitCirclePrecision();
    EXPECT_EQ(Real("draw_enable_skeleton_blendmodes", {1}), -1);
    EXPECT_EQ(Real("draw_get_enable_skeleton_blendmodes"), 1);
    Run("draw_enable_skeleton_blendmodes", {0});
    // Asking for level 3 reads back as 1, so the getter does not echo the argument.
    Run("draw_set_swf_aa_level", {3});
    EXPECT_EQ(Real("draw_get_swf_aa_level"), 1);
}

TEST_F(DrawCalls, AnUnknownBlendPresetBehavesAsNormal) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    auto factors = [] {
        return std::pair(StateManager_GetRenderState(kRS_SourceBlend), StateManager_GetRenderState(kRS_DestBlend));
    };
    Run("draw_set_blend_mode", {1});
    const auto add = factors();
    Run("draw_set_blend_mode", {0});
    const auto normal = factors();
    EXPECT_NE(add, normal);
    // Additive blending is set first so that preset 7 has to restore the normal factors; if it
    // merely left the state alone, the comparison would fail.
    Run("draw_set_blend_mode", {1});
    Run("draw_set_blend_mode", {7});
    EXPECT_EQ(factors(), normal);
    EXPECT_EQ(normal, std::pair(5u, 6u));
}

TEST_F(DrawCalls, ColourArithmeticMatchesWhatScriptsSee) {
    // Halves round to the even number: 127.5 gives 128, or 0x80, in each channel.
    EXPECT_EQ(Real("merge_colour", {0, 0xFFFFFF, 0.5}), 0x808080);
    // The amount is not clamped. 255 * 1.5 = 382.5 rounds to 382, and keeping the low eight bits
    // leaves 126.
    EXPECT_EQ(Real("merge_color", {0, 0xFFFFFF, 1.5}), 126 * 0x010101);
    EXPECT_EQ(Real("colour_get_hue", {0x00FFFF}), 42.5);
    EXPECT_EQ(Real("color_get_hue", {0xFF0000}), 170);
    EXPECT_EQ(Real("colour_get_value", {0x808080}), 128);
    EXPECT_EQ(Real("colour_get_saturation", {0x808080}), 0);
    // Hue 255 is a full turn and lands on red again, which is 255 with red in the low byte. A hue
    // that is not a number gives the same red.
    EXPECT_EQ(Real("make_colour_hsv", {255, 255, 255}), 255);
    EXPECT_EQ(Real("make_color_hsv", {77, 0, 255}), 0xFFFFFF);
    EXPECT_EQ(Real("make_colour_hsv", {std::numeric_limits<double>::quiet_NaN(), 255, 255}), 255);
    // The channels are combined without masking: -1 stays -1, and 300 spills over into the green
    // byte.
    EXPECT_EQ(Real("make_colour_rgb", {-1, 0, 0}), -1);
    EXPECT_EQ(Real("make_color", {300, 0, 0}), 300);
    EXPECT_EQ(Real("colour_get_blue", {0x123456}), 0x12);
    EXPECT_EQ(Real("color_get_green", {0x123456}), 0x34);
}

TEST_F(DrawCalls, PixelsReadBackWithAndWithoutAlpha) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    Run("draw_clear", {0xFFFFFF});
    EXPECT_EQ(Real("draw_getpixel", {5, 5}), 16777215);
    // All four bytes are set, and the result must arrive as a positive real and not as -1.
    EXPECT_EQ(Real("draw_getpixel_ext", {5, 5}), 4294967295.0);
    EXPECT_EQ(Real("draw_getpixel", {-5, 5}), 0);
}

// A point or a part far off the frame (beyond 32 bits, or not a number) reads nothing and saves nothing.
TEST_F(DrawCalls, PixelsAndPartsFarOffTheFrameReadAndSaveNothing) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    TempSandbox sandbox;
    Run("draw_clear", {0xFFFFFF});
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    // The first value is the smallest 32-bit integer; the others have no 32-bit value at all.
    for (const double far : {-2147483648.0, -1e10, nan, infinity, -1e300}) {
        EXPECT_EQ(Real("draw_getpixel", {far, 5}), 0) << far;
        EXPECT_EQ(Real("draw_getpixel_ext", {5, far}), 0) << far;
    }
    // In the first two parts position plus size is -4294967296, which wraps to 0 in 32 bits and
    // could pass for an edge on the frame. The third fits in 32 bits but ends far left of the
    // window.
    const struct {
        double x, y, width, height;
    } parts[] = {{-2147483648.0, 0, -2147483648.0, 8}, {0, -2147483648.0, 8, -2147483648.0}, {-1e9, 0, 10, 8}};
    for (const auto& p : parts) {
        Run("screen_save_part", {"far.png", p.x, p.y, p.width, p.height});
        EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFolder() + "far.png")) << p.x << ", " << p.y;
    }
}

TEST_F(DrawCalls, ScreenSavesAreClippedToTheWindowAndStayInTheSaveArea) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    TempSandbox sandbox;
    Run("draw_clear", {0x00FF00});
    // Columns -10 to 10 are asked for and only 0 to 10 lie in the window, so the file is 10 wide
    // and keeps its height of 8.
    Run("screen_save_part", {"strip.png", -10, 0, 20, 8});
    const std::string bytes = TempSandbox::Read(sandbox.SaveFolder() + "strip.png");
    int32_t width = 0, height = 0;
    // Stops the test here if no size can be read, since the checks below would then compare zeros.
    ASSERT_TRUE(PNG_ReadSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), width,
                             height, false));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 8);

    Run("screen_save_part", {"outside.png", 5000, 0, 20, 8});
    EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFolder() + "outside.png"));
    // The temporary string lives until the end of this statement, so the pointer stays valid
    // during the call.
    Run("screen_save", {(sandbox.Root() + "/escaped.png").c_str()});
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() + "/escaped.png"));
    // The same built-in with a plain name does write, which shows that the save above failed
    // because of its path.
    Run("screen_save", {"whole.png"});
    EXPECT_TRUE(std::filesystem::exists(sandbox.SaveFolder() + "whole.png"));
}

}  // namespace draw_builtins_test
