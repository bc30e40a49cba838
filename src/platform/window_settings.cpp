/*
 * Answers questions about the display and applies window settings through SDL to the one window
 * that Window_Get returns. The size, frequency and depth come from the desktop mode of display 0,
 * or from the virtual display's constants. The caption and cursor setters store their value in
 * windowSettings before looking for a window, so it is kept even when there is none. The size
 * limits work the other way round: their fields are filled in first, and Window_ApplySizeLimits
 * then passes them to SDL.
 */
#include "platform/window_settings.h"

#include <SDL.h>

#include <cstring>

#include "platform/display_window.h"
#include "platform/game_window.h"
#include "platform/window_drawable.h"

WindowSettings windowSettings;

namespace {

// Null when there is no game window; callers test for that before they hand it to SDL.
SDL_Window* Handle() { return Window_Get() != nullptr ? Window_Get()->Handle() : nullptr; }

// On false the mode may be unset, so its fields are read only after a true result.
bool CurrentMode(SDL_DisplayMode& mode) { return Display_IsReal() && SDL_GetDesktopDisplayMode(0, &mode) == 0; }

// Values without a case, such as 0 and -2, give the arrow; -1 does not get here, as
// Window_SetCursor returns before the call.
SDL_SystemCursor SystemCursor(int32_t cursor) {
    switch (cursor) {
        case -3: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case -4: return SDL_SYSTEM_CURSOR_IBEAM;
        case -6: return SDL_SYSTEM_CURSOR_SIZENESW;
        case -7:
        case -15: return SDL_SYSTEM_CURSOR_SIZENS;
        case -8: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case -9:
        case -14: return SDL_SYSTEM_CURSOR_SIZEWE;
        case -11:
        case -17: return SDL_SYSTEM_CURSOR_WAIT;
        case -13:
        case -18: return SDL_SYSTEM_CURSOR_NO;
        case -19: return SDL_SYSTEM_CURSOR_WAITARROW;
        case -21: return SDL_SYSTEM_CURSOR_HAND;
        case -22: return SDL_SYSTEM_CURSOR_SIZEALL;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace

// SDL has no driver name while its video subsystem is not running, and that counts as no real
// display.
bool Display_IsReal() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

int32_t Display_GetWidth() {
    SDL_DisplayMode mode;
    return CurrentMode(mode) ? mode.w : kVirtualDisplayWidth;
}

int32_t Display_GetHeight() {
    SDL_DisplayMode mode;
    return CurrentMode(mode) ? mode.h : kVirtualDisplayHeight;
}

int32_t Display_GetFrequency() {
    if (!Display_IsReal()) return kVirtualDisplayFrequency;
    SDL_DisplayMode mode;
    return CurrentMode(mode) ? mode.refresh_rate : -1;
}

int32_t Display_GetColourDepth() {
    if (!Display_IsReal()) return kVirtualDisplayDepth;
    SDL_DisplayMode mode;
    return CurrentMode(mode) ? static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)) : -1;
}

std::vector<DisplayRect> Display_GetOutputRects() {
    if (!Display_IsReal()) return {{0, 0, kVirtualDisplayWidth, kVirtualDisplayHeight}};
    std::vector<DisplayRect> outputs;
    const int count = SDL_GetNumVideoDisplays();
    for (int k = 0; k < count; ++k) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(k, &bounds) == 0) {
            // SDL gives a corner and a size, the result holds edges: an output of 1920 x 1080 at
            // (1920, 0) becomes {1920, 0, 3840, 1080}.
            outputs.push_back({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h});
        }
    }
    return outputs;
}

bool Display_SetMode(int32_t width, int32_t height, int32_t frequency, int32_t depth, bool test) {
    SDL_DisplayMode wanted;
    // Starting from the desktop mode is what lets an argument of 0 or less keep the current value.
    if (!CurrentMode(wanted)) return false;
    if (width > 0) wanted.w = width;
    if (height > 0) wanted.h = height;
    if (frequency > 0) wanted.refresh_rate = frequency;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return false;
    // SDL may offer a larger mode than the one asked for, so the size must match exactly: 1000 x
    // 700 answered with 1024 x 768 is refused. The refresh rate is not compared and may differ.
    if (closest.w != wanted.w || closest.h != wanted.h) return false;
    if (depth > 0 && static_cast<int32_t>(SDL_BITSPERPIXEL(closest.format)) != depth) return false;
    if (test) return true;
    SDL_Window* window = Handle();
    return window != nullptr && SDL_SetWindowDisplayMode(window, &closest) == 0;
}

void Window_SetCaption(const std::string& caption, bool force) {
    // In other modes an unforced call changes nothing, not even the stored caption.
    if (!force && windowSettings.captionMode != 2 && windowSettings.captionMode != 3) return;
    windowSettings.caption = caption;
    if (SDL_Window* window = Handle(); window != nullptr) SDL_SetWindowTitle(window, caption.c_str());
}

void Window_SetTitle(const std::string& title) {
    if (SDL_Window* window = Handle(); window != nullptr) SDL_SetWindowTitle(window, title.c_str());
}

void Window_SetCursor(int32_t cursor) {
    windowSettings.cursor = cursor;
    if (Handle() == nullptr) return;
    if (cursor == -1) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // SDL keeps the cursor in use; the previous one is freed once it is replaced.
    static SDL_Cursor* current = nullptr;
    SDL_Cursor* next = SDL_CreateSystemCursor(SystemCursor(cursor));
    // When no cursor can be made, the previous one stays in use and is still shown below.
    if (next != nullptr) {
        SDL_SetCursor(next);
        if (current != nullptr) SDL_FreeCursor(current);
        current = next;
    }
    // Needed after an earlier -1, which hid the cursor.
    SDL_ShowCursor(SDL_ENABLE);
}

void Window_GetClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    x = y = width = height = 0;
    SDL_Window* window = Handle();
    if (window == nullptr) return;
    SDL_GetWindowPosition(window, &x, &y);
    WindowDrawable_KnownSize(window, width, height);
}

void Window_MoveClient(int32_t x, int32_t y) {
    if (SDL_Window* window = Handle(); window != nullptr) SDL_SetWindowPosition(window, x, y);
}

void Window_ApplySizeLimits() {
    SDL_Window* window = Handle();
    if (window == nullptr) return;
    const WindowSettings& s = windowSettings;
    // SDL rejects a minimum of 0 or less, so an unset limit is passed as 1.
    SDL_SetWindowMinimumSize(window, s.minWidth > 0 ? s.minWidth : 1, s.minHeight > 0 ? s.minHeight : 1);
    if (s.maxWidth > 0 && s.maxHeight > 0) SDL_SetWindowMaximumSize(window, s.maxWidth, s.maxHeight);
}
