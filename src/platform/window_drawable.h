// The size of a window's drawable as the window system has it, and the window system's own reports that it changed.
// SDL answers a window switched to full screen with the screen's size at once, before a window manager grants it,
// and keeps that answer where none runs (a bare X server, a kiosk): on X the X server itself is asked, and its
// configure events tell when the window manager gave the window a size, even one SDL already claimed.
#pragma once

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// The drawable's size in pixels, at least 1 x 1, asked of the window system (on X a round trip to the server).
void WindowDrawable_Size(SDL_Window* window, int32_t& width, int32_t& height);
// The same without a round trip on X: the size last asked, which the event loop asks again at each of the X server's
// reports of a new size (WindowDrawable_IsResize).
void WindowDrawable_KnownSize(SDL_Window* window, int32_t& width, int32_t& height);
// Lets the window system's events through SDL's queue (as SDL_SYSWMEVENT), so that its size reports are seen.
void WindowDrawable_WatchResizes();
// Whether the event is the window system's report of the window's new size or place.
bool WindowDrawable_IsResize(const SDL_Event& event, SDL_Window* window);
