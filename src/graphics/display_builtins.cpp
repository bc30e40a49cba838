/*
 * Script calls about the display and the game window end here as reads and writes of the shared
 * display state, the window settings and the platform layer. Size and full-screen changes are not
 * made on the spot: they are noted in display together with resetCountdown, and the frame loop
 * performs the reset later. Mode changes instead switch the mode and reset the device within the
 * call. Mouse positions through the views come from hooks installed at run time. The two tables
 * near the end tie script names to functions and argument counts, and callers reach the functions
 * through them.
 */
#include "graphics/display_builtins.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "datafile/options_chunk.h"
#include "graphics/device.h"
#include "input/io_state.h"
#include "platform/display_window.h"
#include "platform/game_window.h"
#include "platform/window_settings.h"

namespace {

// All four pointers start null, so the view functions below use their fallbacks until
// WindowBuiltins_SetMouseHooks fills them.
WindowMouseHooks g_mouseHooks;

// Script numbers are reals; a double holds every 32-bit integer exactly, so widening the answers
// here loses nothing.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
// Bound to getters and setters that have no effect here: the arguments are ignored and the script
// gets a real 0.
void AnswerZero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
// Unlike AnswerZero it leaves result as the caller prepared it.
void DoNothing(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}

// A display-mode change followed by a reset of the device; 1 when the display took it.
void ChangeMode(TaggedValue& result, int32_t width, int32_t height, int32_t frequency, int32_t depth) {
    // Callers that change one part pass 0 for the others. The last argument is what separates a
    // change from the trial made by F_DisplayTestAll.
    const bool changed = Display_SetMode(width, height, frequency, depth, false);
    // The reset follows even a refused change, and happens now rather than through resetCountdown.
    // Without a device it is skipped, so a headless run can still call this and get 0.
    if (GR_DeviceExists()) GR_Display_Reset();
    Answer(result, changed ? 1 : 0);
}

// Asked afresh at each call. Without a real display the answer is the virtual size,
// kVirtualDisplayWidth.
void F_DisplayGetWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Display_GetWidth());
}
void F_DisplayGetHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Display_GetHeight());
}
void F_DisplayGetColourDepth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Display_GetColourDepth());
}
void F_DisplayGetFrequency(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Display_GetFrequency());
}
// Frequency and depth go in as 0, since the script names only a size.
void F_DisplaySetSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeMode(result, QBGI32(args, 0), QBGI32(args, 1), 0, 0);
}
void F_DisplaySetColourDepth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeMode(result, 0, 0, 0, QBGI32(args, 0));
}
void F_DisplaySetFrequency(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeMode(result, 0, 0, QBGI32(args, 0), 0);
}
// The script's order is the parameter order of ChangeMode: width, height, frequency, depth.
void F_DisplaySetAll(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeMode(result, QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3));
}
void F_DisplayTestAll(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Takes the same four values as display_set_all but passes true, and no device reset follows.
    Answer(result, Display_SetMode(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), true) ? 1 : 0);
}
// The frame loop resets the display at the start of the next frame, applying the new level; a countdown already
// running (a window resize) ends in that reset too.
void F_DisplayReset(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Only the low byte of the level counts: 260 becomes 4 and -1 becomes 255. Level and vsync are
    // handed over before the reset is scheduled, so it finds both in place.
    GR_Display_SetAA(QBGI32(args, 0) & 0xFF);
    GR_Display_SetVSync(QBGB(args, 1));
    // Zero means that no reset is due. Writing 1 over a running 10 would cut short the frames in
    // which a pending window size is applied.
    if (display.resetCountdown == 0) display.resetCountdown = 1;
}
void F_DisplayMouseGetX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, GR_Display_GetMouseX());
}
void F_DisplayMouseGetY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, GR_Display_GetMouseY());
}
void F_DisplayMouseSet(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_Display_SetMousePos(QBGI32(args, 0), QBGI32(args, 1));
}
void F_DisplaySetTimingMethod(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t method = QBGI32(args, 0);
    // Other values are ignored, so setting 0 and then 2 still reads back 0.
    if (method == 0 || method == 1) display.timingMethod = method;
}
void F_DisplayGetTimingMethod(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, display.timingMethod);
}
void F_DisplaySetSleepMargin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Timing_SetSleepMargin(QBGI32(args, 0));
}
void F_DisplayGetSleepMargin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The detour through uint32_t makes a negative margin read back as a large positive number: -1
    // would give 4294967295.
    Answer(result, static_cast<uint32_t>(Timing_GetSleepMargin()));
}

// Constant because window_set_visible is bound to DoNothing, so scripts cannot hide the window.
void F_WindowGetVisible(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 1); }
// The display code switches the mode at the start of the next frame; switching on remembers the windowed size for
// the way back, only while the window really is windowed: switched off and on again before the next frame, a full
// screen window still has the screen's size.
void F_WindowSetFullscreen(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool fullscreen = QBGB(args, 0);
    // Compared with the mode last asked for, not the one the window is in, so a second call before
    // the next frame can still take the first one back.
    if (fullscreen == display.fullscreen) return;
    // For example, a 320 x 240 window is saved on the way in. Off and on again before the reset,
    // the client may measure 1280 wide, and the saved 320 x 240 must survive that.
    if (fullscreen && !display.fullscreenActive) {
        display.savedWidth = display.clientWidth;
        display.savedHeight = display.clientHeight;
    }
    display.fullscreen = fullscreen;
    // Overwrites a running countdown, so a switch asked for while a resize waits at 10 still
    // happens at the next frame.
    display.resetCountdown = 1;
}
// Answers the requested mode, so a script sees its own change at once, before the reset has made
// it.
void F_WindowGetFullscreen(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, display.fullscreen ? 1 : 0);
}
void F_WindowSetCaption(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    // A null pointer is replaced here, so Window_SetCaption gets a real string in either case.
    Window_SetCaption(text != nullptr ? text : "", false);
}
void F_WindowGetCaption(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Read from the stored settings rather than from the window, so no window is needed.
    Value_SetString(&result, windowSettings.caption.c_str());
}
void F_WindowSetCursor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Window_SetCursor(QBGI32(args, 0));
}
void F_WindowGetCursor(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, windowSettings.cursor);
}
void F_WindowSetColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The top byte is forced to FF and the getter strips it again: 0x7F123456 is stored as
    // 0xFF123456 and reads back as 0x123456.
    gameOptions.windowColour = (static_cast<uint32_t>(QBGI32(args, 0)) & 0xFFFFFFu) | 0xFF000000u;
}
void F_WindowGetColour(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, gameOptions.windowColour & 0xFFFFFFu);
}
// One body serves the four size limits; the member pointer picks the field at compile time.
template <int32_t WindowSettings::*Limit>
void F_WindowSetLimit(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    windowSettings.*Limit = QBGI32(args, 0);
    // This call takes no arguments, so the new limit has to be in windowSettings before it.
    Window_ApplySizeLimits();
}
void SetPosition(int32_t x, int32_t y) {
    // Tests the requested mode, so moves are dropped as soon as full screen is asked for. Unlike a
    // new size, a move is made at once.
    if (!display.fullscreen) Window_MoveClient(x, y);
}
// A new size is applied by the display code when the countdown runs out; a change already due at the next frame
// (a countdown of 1) is not put off.
void SetSize(int32_t width, int32_t height) {
    // One bad side rejects the whole call and leaves an earlier pending size alone, as with 0 x 5
    // or 5 x -1.
    if (width <= 0 || height <= 0) return;
    // Noted before the next test, so the request is recorded even in full screen or when the size
    // is already the current one.
    display.startRequestWidth = width;
    display.startRequestHeight = height;
    if (display.fullscreen || (width == display.clientWidth && height == display.clientHeight)) return;
    display.pendingWindowWidth = width;
    display.pendingWindowHeight = height;
    // A count of 0 or 4 becomes 10, so a further resize starts the wait over, while 1 and 12 stay
    // as they are.
    if (display.resetCountdown <= 10 && display.resetCountdown != 1) display.resetCountdown = 10;
}
void F_WindowSetPosition(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetPosition(QBGI32(args, 0), QBGI32(args, 1));
}
void F_WindowSetSize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetSize(QBGI32(args, 0), QBGI32(args, 1));
}
void F_WindowSetRectangle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The two halves are independent: a size that SetSize rejects still lets the window move.
    SetPosition(QBGI32(args, 0), QBGI32(args, 1));
    SetSize(QBGI32(args, 2), QBGI32(args, 3));
}
void F_WindowCenter(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    if (display.fullscreen) return;
    int32_t x, y, width, height;
    Window_GetClientRect(x, y, width, height);
    // On a display 1920 wide, a client 640 wide goes to x = 640. A client wider than the display
    // gets a negative x: 1280 on 1024 gives -128.
    Window_MoveClient((Display_GetWidth() - width) / 2, (Display_GetHeight() - height) / 2);
}
// 0: the x, 1: the y, 2: the width, 3: the height of the client area.
template <int Field>
void F_WindowGetRect(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The window reports the four values together. Field must stay within 0..3, as it indexes this
    // array directly.
    int32_t rect[4];
    Window_GetClientRect(rect[0], rect[1], rect[2], rect[3]);
    Answer(result, rect[Field]);
}
// Per output: its overlap with the rectangle (zeros when none), then its own desktop rectangle.
void F_WindowGetVisibleRects(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The script passes two corners, not a position and a size.
    const double x1 = QBGR(args, 0), y1 = QBGR(args, 1), x2 = QBGR(args, 2), y2 = QBGR(args, 3);
    std::vector<double> values;
    for (const DisplayRect& r : Display_GetOutputRects()) {
        // Strict comparisons, so touching edges do not count: a rectangle starting at x = 1920
        // misses an output that ends at 1920.
        const bool overlaps = x2 > r.left && x1 < r.right && y2 > r.top && y1 < r.bottom;
        if (overlaps) {
            // With outputs 0..1920 and 1920..3840 across, a rectangle from 1800 to 2200 yields
            // 1800..1920 for the first and 1920..2200 for the second.
            values.insert(values.end(), {std::max<double>(x1, r.left), std::max<double>(y1, r.top),
                                         std::min<double>(x2, r.right), std::min<double>(y2, r.bottom)});
        } else {
            // The zeros keep eight values per output, so a script can step through the array by 8.
            values.insert(values.end(), {0, 0, 0, 0});
        }
        values.insert(values.end(), {static_cast<double>(r.left), static_cast<double>(r.top),
                                     static_cast<double>(r.right), static_cast<double>(r.bottom)});
    }
    ReturnRealArray(result, values);
}
void F_WindowMouseGetX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, io::deviceX[0]);
}
void F_WindowMouseGetY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, io::deviceY[0]);
}
void F_WindowMouseSet(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    DisplayWindow* window = Window_Get();
    // Moves the pointer only while the window is active, so a game in the background does not pull
    // it away. The coordinates are relative to the window.
    if (window != nullptr && window->IsActive()) SDL_WarpMouseInWindow(window->Handle(), QBGI32(args, 0), QBGI32(args, 1));
}
// Before the world registers itself the room position is the client position.
void F_WindowViewsMouseGetX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Each hook is tested on its own, so a partly filled set works. The 0 is the device.
    Answer(result, g_mouseHooks.viewsMouseX != nullptr ? g_mouseHooks.viewsMouseX(0) : io::deviceX[0]);
}
void F_WindowViewsMouseGetY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, g_mouseHooks.viewsMouseY != nullptr ? g_mouseHooks.viewsMouseY(0) : io::deviceY[0]);
}
void F_WindowViewMouseGetX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Without a hook the answer is 0, not the client position. The view number is passed on
    // unchecked.
    Answer(result, g_mouseHooks.viewMouseX != nullptr ? g_mouseHooks.viewMouseX(QBGI32(args, 0)) : 0);
}
void F_WindowViewMouseGetY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, g_mouseHooks.viewMouseY != nullptr ? g_mouseHooks.viewMouseY(QBGI32(args, 0)) : 0);
}
void F_WindowHasFocus(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, windowActive ? 1 : 0);
}

// The functions ignore the argument count they are handed and index args directly, so the count in
// each row must cover the highest index read: display_set_all reads 0 to 3 and needs 4.
constexpr BuiltinSpec kDisplayBuiltins[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_colordepth", F_DisplayGetColourDepth, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", AnswerZero, 0},
    {"display_set_size", F_DisplaySetSize, 2},
    {"display_set_colordepth", F_DisplaySetColourDepth, 1},
    {"display_set_frequency", F_DisplaySetFrequency, 1},
    {"display_set_all", F_DisplaySetAll, 4},
    {"display_test_all", F_DisplayTestAll, 4},
    {"display_reset", F_DisplayReset, 2},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
    {"display_get_windows_vertex_buffer_method", AnswerZero, 0},
    {"display_get_windows_alternate_sync", AnswerZero, 0},
    {"display_set_windows_vertex_buffer_method", AnswerZero, 1},
    {"display_set_windows_alternate_sync", AnswerZero, 1},
    {"display_set_ui_visibility", AnswerZero, 1},
    {"display_set_timing_method", F_DisplaySetTimingMethod, 1},
    {"display_get_timing_method", F_DisplayGetTimingMethod, 0},
    {"display_set_sleep_margin", F_DisplaySetSleepMargin, 1},
    {"display_get_sleep_margin", F_DisplayGetSleepMargin, 0},
};

// Both spellings of a colour name share one function. Names bound to DoNothing keep their argument
// counts and stay callable.
constexpr BuiltinSpec kWindowBuiltins[] = {
    {"window_set_visible", DoNothing, 1},
    {"window_get_visible", F_WindowGetVisible, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_showborder", DoNothing, 1},
    {"window_get_showborder", AnswerZero, 0},
    {"window_set_showicons", DoNothing, 1},
    {"window_get_showicons", AnswerZero, 0},
    {"window_set_stayontop", DoNothing, 1},
    {"window_get_stayontop", AnswerZero, 0},
    {"window_set_sizeable", DoNothing, 1},
    {"window_get_sizeable", AnswerZero, 0},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_color", F_WindowSetColour, 1},
    {"window_set_colour", F_WindowSetColour, 1},
    {"window_get_color", F_WindowGetColour, 0},
    {"window_get_colour", F_WindowGetColour, 0},
    {"window_set_min_width", F_WindowSetLimit<&WindowSettings::minWidth>, 1},
    {"window_set_max_width", F_WindowSetLimit<&WindowSettings::maxWidth>, 1},
    {"window_set_min_height", F_WindowSetLimit<&WindowSettings::minHeight>, 1},
    {"window_set_max_height", F_WindowSetLimit<&WindowSettings::maxHeight>, 1},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_default", DoNothing, 0},
    {"window_get_x", F_WindowGetRect<0>, 0},
    {"window_get_y", F_WindowGetRect<1>, 0},
    {"window_get_width", F_WindowGetRect<2>, 0},
    {"window_get_height", F_WindowGetRect<3>, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowMouseGetX, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_view_mouse_set", DoNothing, 3},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_views_mouse_set", DoNothing, 2},
    {"window_has_focus", F_WindowHasFocus, 0},
};

}  // namespace

// The spans point at constant arrays with static storage, so they stay valid for the whole run.
std::span<const BuiltinSpec> DisplayBuiltins() { return kDisplayBuiltins; }
std::span<const BuiltinSpec> WindowBuiltins() { return kWindowBuiltins; }

// Replaces the whole set by copy: a pointer left null brings back that function's fallback.
void WindowBuiltins_SetMouseHooks(const WindowMouseHooks& hooks) { g_mouseHooks = hooks; }
