/*
 * Reads a window's pixel size from the X server under SDL's x11 driver and from SDL elsewhere, and
 * remembers the last result in g_known. WindowDrawable_WatchResizes has to run before resize
 * events can arrive; for an event that WindowDrawable_IsResize accepts, a call to
 * WindowDrawable_Size refreshes the record that WindowDrawable_KnownSize answers from.
 */
#include "platform/window_drawable.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace {

// The X server's connection and SDL's window on it; false on another window system.
bool XWindowOf(SDL_Window* window, SDL_SysWMinfo& info) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
    // SDL_GetWindowWMInfo fails unless the caller first fills in the SDL version it was compiled
    // with.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// The last size read, and of which window (SDL's window ids are never reused).
struct KnownSize {
    uint32_t windowId = 0;
    int32_t width = 0, height = 0;
};
KnownSize g_known;

}  // namespace

void WindowDrawable_Size(SDL_Window* window, int32_t& width, int32_t& height) {
    int w = 0, h = 0;
    SDL_SysWMinfo info;
    if (XWindowOf(window, info)) {
        ::Window root;
        int x, y;
        unsigned int xWidth = 0, xHeight = 0, border, depth;
        // XGetGeometry returns 0 on failure; w and h then stay 0 and are raised to 1 below.
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &xWidth, &xHeight, &border,
                         &depth) != 0) {
            w = static_cast<int>(xWidth);
            h = static_cast<int>(xHeight);
        }
    } else {
        SDL_GL_GetDrawableSize(window, &w, &h);
    }
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    g_known = {SDL_GetWindowID(window), width, height};
}

void WindowDrawable_KnownSize(SDL_Window* window, int32_t& width, int32_t& height) {
    SDL_SysWMinfo info;
    // A record of another window, or none yet (id 0), leads to a full read, which also renews the
    // record.
    if (XWindowOf(window, info) && g_known.windowId == SDL_GetWindowID(window)) {
        width = g_known.width;
        height = g_known.height;
        return;
    }
    WindowDrawable_Size(window, width, height);
}

void WindowDrawable_WatchResizes() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool WindowDrawable_IsResize(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    SDL_SysWMinfo info;
    return x.type == ConfigureNotify && XWindowOf(window, info) && x.xconfigure.window == info.info.x11.window;
}
