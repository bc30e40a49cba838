// What game code reads and sets of the game window beyond its creation: the caption, the cursor, the position and size limits, and the display the window is on, with its modes. Without a real display (the
// offscreen driver, or no video at all) a virtual display of a fixed size, 60 Hz and 32 bits per pixel answers,
// and its mode cannot be changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WindowSettings {
    std::string caption;
    int32_t captionMode = 3;  // script captions show in modes 2 and 3
    int32_t cursor = 0;       // the cursor constant last set
    int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // The window size the game asked for: set when the window is made and when the application surface is.
    int32_t nominalWidth = 0, nominalHeight = 0;
};
extern WindowSettings windowSettings;

constexpr int32_t kVirtualDisplayWidth = 1024;
constexpr int32_t kVirtualDisplayHeight = 768;
constexpr int32_t kVirtualDisplayFrequency = 60;
constexpr int32_t kVirtualDisplayDepth = 32;

// Whether a real display answers (false: the virtual display).
bool Display_IsReal();
int32_t Display_GetWidth();
int32_t Display_GetHeight();
// -1 when the mode cannot be read.
int32_t Display_GetFrequency();
int32_t Display_GetColourDepth();

// The desktop rectangles of the display outputs (left, top, right, bottom).
struct DisplayRect {
    int32_t left, top, right, bottom;
};
std::vector<DisplayRect> Display_GetOutputRects();

// A change of the display mode; a value of 0 or less keeps the current setting. With test set nothing is applied.
// False when the display refuses it (always for the virtual display).
bool Display_SetMode(int32_t width, int32_t height, int32_t frequency, int32_t depth, bool test);

// The stored caption and the window title, when the caption mode allows it or force is set.
void Window_SetCaption(const std::string& caption, bool force);
// The window's title alone; the stored caption stays.
void Window_SetTitle(const std::string& title);
// The cursor constant (cr_none -1 hides it; the others show the matching system cursor).
void Window_SetCursor(int32_t cursor);
// The client area's top-left corner on the screen and its size; 0 without a window.
void Window_GetClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// Moves the window so that its client area starts at (x, y), keeping its size.
void Window_MoveClient(int32_t x, int32_t y);
// The size limits, applied to the window at once (0: no limit).
void Window_ApplySizeLimits();
