// For headless runs with scripted input: keys, typed letters, mouse buttons and pointer moves sent to the window as the platform
// would send them; the run takes them in a coming frame.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

namespace game_testing {

inline void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

inline void PushKey(bool down, SDL_Keycode key) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    PushEvent(event);
}

// A key typing a letter, as the platform sends it: the key going down, the text it types, the key coming up.
inline void PushTypedLetter(SDL_Keycode key, const char* letter) {
    PushKey(true, key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", letter);
    PushEvent(text);
    PushKey(false, key);
}

// The left button at window point (x, y).
inline void PushButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    PushEvent(event);
}

inline void PushPointerTo(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    PushEvent(event);
}

}  // namespace game_testing
