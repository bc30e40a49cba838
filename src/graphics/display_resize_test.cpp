// The window's size changing under the display (the window manager answering a switch, the user resizing): a size
// the back buffer lacks is rebuilt, at the next frame in full screen, 10 frames on when windowed, where the size
// becomes the window's.
#include <gtest/gtest.h>

#include "graphics/device.h"

namespace display_resize_test {

TEST(DisplayResize, ASizeTheBackBufferLacksIsRebuiltAtTheNextFrameInFullScreenAndTenFramesOnWhenWindowed) {
    const DisplayState saved = display;
    const struct {
        const char* what;
        bool fullscreen;
        int32_t pendingBefore, countdownBefore, width, height;
        int32_t countdownAfter, pendingAfter;
    } cases[] = {
        {"full screen, the back buffer's size", true, -1, 0, 320, 240, 0, -1},
        {"full screen, a new size", true, -1, 0, 1280, 800, 1, -1},
        {"windowed, the back buffer's size", false, -1, 0, 320, 240, 0, -1},
        {"windowed, a new size", false, -1, 0, 400, 300, 10, 400},
        {"windowed, a switch due at the next frame", false, -1, 1, 400, 300, 1, 400},
        {"windowed, the size already waited for", false, 400, 6, 400, 300, 6, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display.fullscreen = c.fullscreen;
        display.swapWidth = 320;
        display.swapHeight = 240;
        display.pendingWindowWidth = c.pendingBefore;
        display.pendingWindowHeight = c.pendingBefore < 0 ? -1 : 300;
        display.resetCountdown = c.countdownBefore;
        GR_Display_OnWindowResized(c.width, c.height);
        EXPECT_EQ(display.resetCountdown, c.countdownAfter);
        EXPECT_EQ(display.pendingWindowWidth, c.pendingAfter);
        EXPECT_EQ(display.pendingWindowHeight, c.pendingAfter < 0 ? -1 : 300);
    }
    display = saved;
}

}  // namespace display_resize_test
