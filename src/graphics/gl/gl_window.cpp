/*
 * Puts an SDL window with an OpenGL 3.3 core pixel format behind the DisplayWindow interface.
 * Creation starts SDL's video subsystem, sets the GL attributes and then makes the window, in that
 * order, because SDL reads the attributes while it creates the window.
 */
#include <SDL.h>

#include <cstdlib>

#include "platform/display_window.h"

namespace {

class OwnWindow final : public DisplayWindow {
public:
    OwnWindow(SDL_Window* window, bool hidden) : m_window(window), m_hidden(hidden) {}
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    ~OwnWindow() override {
        // The window goes while the video subsystem is still up; the quit then balances the
        // SDL_InitSubSystem of DisplayWindow_CreateOwn.
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* Handle() const override { return m_window; }
    void Show() override {
        if (!m_hidden) SDL_ShowWindow(m_window);
    }
    void PumpMessages() override {
        SDL_Event event;
        // The events are dropped, but polling them lets SDL keep up the focus flag that IsActive
        // reads.
        while (SDL_PollEvent(&event)) {
        }
    }
    bool IsActive() const override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

private:
    SDL_Window* m_window;
    bool m_hidden;
};

}  // namespace

void DisplayWindow_PrepareAttributes(bool software) {
    // Mesa reads this when the context is made.
    if (software) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Clip masks drawn straight on the window count in its stencil buffer, as they do in a surface's.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

std::unique_ptr<DisplayWindow> DisplayWindow_CreateOwn(int32_t width, int32_t height, bool hidden, bool software) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    DisplayWindow_PrepareAttributes(software);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (hidden ? 0 : SDL_WINDOW_RESIZABLE);
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        // No OwnWindow exists yet to give the subsystem back, so the failure path does it here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The window starts hidden in both cases; the flag decides whether a later Show has an effect.
    return std::make_unique<OwnWindow>(window, hidden);
}
