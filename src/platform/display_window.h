// The window the graphics device draws into. The runner shell hands its own window to the device through this
// interface; until it exists (and in tests) the device can make a plain window of its own.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;
    // An SDL window created with SDL_WINDOW_OPENGL after DisplayWindow_PrepareAttributes.
    virtual SDL_Window* Handle() const = 0;
    // Shows the window (the device does it at the first presented frame); a window made hidden stays hidden.
    virtual void Show() = 0;
    // One round of the window's message pump.
    virtual void PumpMessages() = 0;
    // The window has the focus (the shell's windowActive).
    virtual bool IsActive() const = 0;
};

// Sets the OpenGL attributes (3.3 core, no depth buffer on the window) before a window is created for the device;
// with software set, Mesa's software renderer is asked for.
void DisplayWindow_PrepareAttributes(bool software);

// A window owned by the caller: hidden when asked (headless runs and tests), else shown at the first present.
// None when SDL cannot make one.
std::unique_ptr<DisplayWindow> DisplayWindow_CreateOwn(int32_t width, int32_t height, bool hidden, bool software);
