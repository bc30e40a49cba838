/*
 * Decides whether a message box can appear and shows it through SDL, or else writes the text to
 * stderr. ShowMessage is the one-button case of ShowMessageWithButtons, which asks CanShowDialogs
 * first. The headless flag is shared by all callers and overrides the environment.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/start_transcript.h"

namespace platform {

namespace {
bool g_headless = false;
}  // namespace

bool CanShowDialogs() {
    if (g_headless) return false;
    // Reads the environment, not SDL's state, so it can answer before SDL's video is started.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return false;
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

void SetHeadless(bool headless) { g_headless = headless; }

void ShowMessage(const std::string& caption, const std::string& text) {
    ShowMessageWithButtons(caption, text, {"OK"}, 0);
}

int ShowMessageWithButtons(const std::string& caption, const std::string& text,
                           const std::vector<std::string>& buttons, int defaultButton) {
    if (CanShowDialogs()) {
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < buttons.size(); ++i) {
            Uint32 flags = static_cast<int>(i) == defaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            // The button id is its index, so SDL's answer can be returned as it is. The label
            // pointers borrow from buttons, which outlives the box.
            data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
        }
        SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(),
                               static_cast<int>(data.size()), data.data(), nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) == 0) {
            // Shown only on the screen: a start that fails repeats it on stderr.
            StartTranscript_Add((text + "\n").c_str());
            return pressed;
        }
    }
    // Reached also when SDL fails to show the box.
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return defaultButton;
}

}  // namespace platform
