/*
 * Checks the GUI transform against worked layouts, its round trip through the inverse, settings
 * that are not sane numbers, and the reset done by Room_Init. One table of cases drives the first
 * two tests: each row's settings and frame go through GUI_ComputeTransform, and the result is read
 * back through GUI_Bounds or the two matrices. The transform tests pass their settings as
 * arguments; the last test works on the shared guiSettings.
 */
#include "world/gui_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world/room_list.h"

namespace gui_layer_test {

constexpr float kNotSet = kGuiOffsetNotSet;

GuiSettings Sized(int32_t width, int32_t height) { return GuiSettings{width, height, false, kNotSet, kNotSet, 1, 1}; }
// Takes the scales before the offsets, as GUI_SetMaximise does, while GuiSettings holds the
// offsets first.
GuiSettings Maximised(float scaleX, float scaleY, float offsetX, float offsetY) {
    return GuiSettings{-1, -1, true, offsetX, offsetY, scaleX, scaleY};
}

// Offsets count from the display's centre. With bars, the surface starts at pixel 25 of 100, so
// the offset is 25 - 50 = -25 and the window shows GUI units -25 to 75. With a width of 65 the
// offset is -32 but half the display is 32.5; the spare half pixel puts the window's left edge at
// -0.5 / 6.5, about -0.08, which the bounds widen to -1.
const struct Case {
    const char* what;
    GuiSettings settings;
    GuiFrame frame;
    float scaleX, scaleY, offsetX, offsetY;
    GR_ViewBounds bounds;
} kCases[] = {
    {"no size: the surface's", Sized(-1, -1), {64, 48, 64, 48, {0, 0, 64, 48}}, 1, 1, -32, -24, {0, 0, 64, 48}},
    {"half the window", Sized(32, 24), {64, 48, 64, 48, {0, 0, 64, 48}}, 2, 2, -32, -24, {0, 0, 32, 24}},
    {"a size of 0 is not set", Sized(0, 0), {64, 48, 32, 24, {0, 0, 64, 48}}, 2, 2, -32, -24, {0, 0, 32, 24}},
    {"bars left and right", Sized(-1, -1), {100, 50, 50, 50, {25, 0, 75, 50}}, 1, 1, -25, -25, {-25, 0, 75, 50}},
    {"odd drawn width", Sized(10, 10), {65, 40, 65, 40, {0, 0, 65, 40}}, 6.5f, 4, -32, -20, {-1, 0, 10, 10}},
    {"maximised, no offsets", Maximised(2, 3, kNotSet, kNotSet), {64, 48, 64, 48, {0, 0, 64, 48}}, 2, 3, -32, -24,
     {0, 0, 32, 16}},
    {"maximised with offsets", Maximised(1, 1, 10, 6), {64, 48, 64, 48, {0, 0, 64, 48}}, 1, 1, -22, -18,
     {-10, -6, 54, 42}},
    {"maximised with a scale of 0", Maximised(0, 0, kNotSet, kNotSet), {64, 48, 64, 48, {0, 0, 64, 48}}, 1, 1, -32,
     -24, {0, 0, 64, 48}},
};

TEST(GuiTransform, ScaleOffsetsAndVisibleRectangle) {
    for (const Case& c : kCases) {
        const GuiTransform t = GUI_ComputeTransform(c.settings, c.frame);
        EXPECT_EQ(t.scaleX, c.scaleX) << c.what;
        EXPECT_EQ(t.scaleY, c.scaleY) << c.what;
        EXPECT_EQ(t.offsetX, c.offsetX) << c.what;
        EXPECT_EQ(t.offsetY, c.offsetY) << c.what;
        const GR_ViewBounds b = GUI_Bounds(t, c.frame);
        EXPECT_EQ(b.left, c.bounds.left) << c.what;
        EXPECT_EQ(b.top, c.bounds.top) << c.what;
        EXPECT_EQ(b.right, c.bounds.right) << c.what;
        EXPECT_EQ(b.bottom, c.bounds.bottom) << c.what;
    }
}

// A GUI point taken to the window by the view matrix (the projection centres it on the display) comes back through
// the inverse.
TEST(GuiTransform, TheInverseTakesWindowPixelsBackToGuiUnits) {
    // The last point lies outside the visible rectangle of some cases: the inverse must hold there
    // too.
    const float points[][2] = {{0, 0}, {4, 9}, {31, 23}, {-7, 50}};
    for (const Case& c : kCases) {
        const GuiTransform t = GUI_ComputeTransform(c.settings, c.frame);
        for (const auto& p : points) {
            // Vectors are rows, so the translation sits in row 3. For half the window, x = 4 gives
            // 4 * 2 - 32 + 32 = pixel 8.
            const float wx = p[0] * t.view(0, 0) + t.view(3, 0) + static_cast<float>(c.frame.displayWidth) * 0.5f;
            const float wy = p[1] * t.view(1, 1) + t.view(3, 1) + static_cast<float>(c.frame.displayHeight) * 0.5f;
            EXPECT_NEAR(wx * t.inverse(0, 0) + wy * t.inverse(1, 0) + t.inverse(3, 0), p[0], 1e-4) << c.what;
            EXPECT_NEAR(wx * t.inverse(0, 1) + wy * t.inverse(1, 1) + t.inverse(3, 1), p[1], 1e-4) << c.what;
        }
    }
}

// Offsets and scales come from game code as they are: bounds that are no number or out of range stay integers.
TEST(GuiTransform, BoundsOfWildSettingsSaturate) {
    const GuiFrame frame{64, 48, 64, 48, {0, 0, 64, 48}};
    const GR_ViewBounds nan = GUI_Bounds(GUI_ComputeTransform(Maximised(1, 1, std::nanf(""), 0), frame), frame);
    EXPECT_EQ(nan.left, 0);
    EXPECT_EQ(nan.right, 0);
    EXPECT_EQ(nan.top, 0);
    // 64 / 1e-30 is far beyond 32 bits, so the right bound must stop near the largest integer.
    const GR_ViewBounds tiny = GUI_Bounds(GUI_ComputeTransform(Maximised(1e-30f, 1, kNotSet, kNotSet), frame), frame);
    EXPECT_EQ(tiny.left, 0);
    EXPECT_GT(tiny.right, 2147483000);
}

TEST(GuiSettings, ANewGameStartsWithTheDefaults) {
    GUI_SetMaximise(2, 3, 4, 5);
    Room_Init();
    EXPECT_EQ(guiSettings.width, -1);
    EXPECT_EQ(guiSettings.height, -1);
    EXPECT_FALSE(guiSettings.maximise);
    EXPECT_EQ(guiSettings.offsetX, kNotSet);
    EXPECT_EQ(guiSettings.offsetY, kNotSet);
    EXPECT_EQ(guiSettings.scaleX, 1.0f);
    EXPECT_EQ(guiSettings.scaleY, 1.0f);
}

}  // namespace gui_layer_test
