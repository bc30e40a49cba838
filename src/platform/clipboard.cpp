/*
 * Each call first makes sure SDL's video subsystem is up, starting it if need be, and answers no
 * text or changes nothing when that fails.
 */
#include "platform/clipboard.h"

#include <SDL.h>

namespace {

// The clipboard belongs to the video subsystem.
bool Ready() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

}  // namespace

bool Clipboard_HasText() { return Ready() && SDL_HasClipboardText() == SDL_TRUE; }

std::string Clipboard_GetText() {
    if (!Ready()) return {};
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // SDL allocated this buffer, so it is freed here once its text is copied.
    SDL_free(text);
    return result;
}

void Clipboard_SetText(const std::string& text) {
    if (Ready()) SDL_SetClipboardText(text.c_str());
}
