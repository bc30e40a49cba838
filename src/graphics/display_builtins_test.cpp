// The display and window built-ins: the virtual display of a headless run, the refused mode changes, and the window
// settings that read back as set (or are left alone on bad values).
#include "graphics/display_builtins.h"

#include <gtest/gtest.h>

#include "core/testing/builtin_calls.h"
#include "graphics/device.h"
#include "platform/window_settings.h"

namespace display_builtins_test {

using core_testing::Arg;
using core_testing::Result;

class DisplayCalls : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("display_get_width", [] {
            Function_AddGroup(DisplayBuiltins());
            Function_AddGroup(WindowBuiltins());
        });
    }
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
    static void Run(const char* name, std::initializer_list<Arg> args = {}) {
        core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
};

TEST_F(DisplayCalls, WithoutARealDisplayAVirtualOneAnswersAndRefusesModeChanges) {
    if (Display_IsReal()) GTEST_SKIP() << "a real display answers";
    EXPECT_EQ(Real("display_get_width"), kVirtualDisplayWidth);
    EXPECT_EQ(Real("display_get_height"), kVirtualDisplayHeight);
    EXPECT_EQ(Real("display_get_frequency"), 60);
    EXPECT_EQ(Real("display_get_colordepth"), 32);
    EXPECT_EQ(Real("display_test_all", {640, 480, 60, 32}), 0);
    EXPECT_EQ(Real("display_set_size", {640, 480}), 0);
}

TEST_F(DisplayCalls, TimingMethodTakesOnlyZeroAndOne) {
    Run("display_set_timing_method", {0});
    EXPECT_EQ(Real("display_get_timing_method"), 0);
    Run("display_set_timing_method", {2});
    EXPECT_EQ(Real("display_get_timing_method"), 0);
    Run("display_set_timing_method", {1});
    EXPECT_EQ(Real("display_get_timing_method"), 1);
}

TEST_F(DisplayCalls, WindowSettingsReadBackAsSet) {
    Run("window_set_colour", {static_cast<double>(0x7F123456)});
    EXPECT_EQ(Real("window_get_colour"), 0x123456);
    EXPECT_EQ(Real("window_get_color"), 0x123456);
    Run("window_set_cursor", {-3});
    EXPECT_EQ(Real("window_get_cursor"), -3);
    Run("window_set_cursor", {0});
    const int32_t pending = display.pendingWindowWidth;
    Run("window_set_size", {0, 5});
    Run("window_set_size", {5, -1});
    EXPECT_EQ(display.pendingWindowWidth, pending);
    EXPECT_EQ(Real("window_get_visible"), 1);
    EXPECT_EQ(Real("window_has_focus"), 0) << "no window";
    EXPECT_EQ(Real("display_set_ui_visibility", {3}), 0);
}

// A new size waits 10 frames for the display code; the current size schedules nothing, and a change already due at
// the next frame is not put off.
TEST_F(DisplayCalls, WindowSetSizeStartsTheCountdownOnlyForANewSize) {
    const DisplayState saved = display;
    display.fullscreen = false;
    display.clientWidth = 320;
    display.clientHeight = 240;
    const struct {
        int32_t countdownBefore, width, height, countdownAfter;
    } cases[] = {
        {0, 320, 240, 0}, {0, 400, 240, 10}, {4, 400, 300, 10}, {1, 400, 300, 1}, {12, 400, 300, 12},
    };
    for (const auto& c : cases) {
        display.resetCountdown = c.countdownBefore;
        Run("window_set_size", {c.width, c.height});
        EXPECT_EQ(display.resetCountdown, c.countdownAfter) << c.countdownBefore << " " << c.width;
    }
    display.resetCountdown = 0;
    display.fullscreen = true;
    Run("window_set_size", {400, 300});
    EXPECT_EQ(display.resetCountdown, 0) << "nothing in fullscreen";
    display = saved;
}

TEST_F(DisplayCalls, DisplayResetAsksTheFrameLoopForAResetWithoutCuttingAResizeShort) {
    const DisplayState saved = display;
    const struct {
        int32_t countdownBefore, countdownAfter;
    } cases[] = {{0, 1}, {1, 1}, {10, 10}};
    for (const auto& c : cases) {
        display.resetCountdown = c.countdownBefore;
        Run("display_reset", {0, true});
        EXPECT_EQ(display.resetCountdown, c.countdownAfter) << c.countdownBefore;
        EXPECT_TRUE(display.vsync);
    }
    display = saved;
}

// A switch is made by the display reset at the next frame, even one a resize was waiting for; switching on remembers
// the windowed size for the way back, but only from a window that really is windowed (switched off and on again
// before the reset, it is still full screen at the screen's size), and asking for the mode the display is in changes
// nothing.
TEST_F(DisplayCalls, WindowSetFullscreenAsksForAResetAtTheNextFrameAndRemembersTheWindowedSize) {
    const DisplayState saved = display;
    display.fullscreen = false;
    display.clientWidth = 320;
    display.clientHeight = 240;
    display.savedWidth = display.savedHeight = 0;
    const struct {
        bool fullscreen;
        int32_t clientWidth;
        bool windowFullscreen;  // the window as the last reset left it
        int32_t countdownBefore, countdownAfter;
    } cases[] = {{true, 320, false, 10, 1}, {true, 1280, true, 0, 0},  {false, 1280, true, 0, 1},
                 {true, 1280, true, 0, 1},  {false, 1280, true, 0, 1}, {false, 320, false, 0, 0}};
    for (const auto& c : cases) {
        display.clientWidth = c.clientWidth;
        display.fullscreenActive = c.windowFullscreen;
        display.resetCountdown = c.countdownBefore;
        Run("window_set_fullscreen", {c.fullscreen});
        EXPECT_EQ(display.resetCountdown, c.countdownAfter) << c.fullscreen << " " << c.countdownBefore;
        EXPECT_EQ(Real("window_get_fullscreen"), c.fullscreen ? 1 : 0);
        EXPECT_EQ(display.savedWidth, 320) << "the windowed size, kept while full screen";
        EXPECT_EQ(display.savedHeight, 240);
    }
    display = saved;
}

}  // namespace display_builtins_test
