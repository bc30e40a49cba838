// The on-screen keyboard of the player screen for a pointer: a full-width panel of four key rows that slides in
// from the bottom of the view, with three pages of keys (letters; digits and symbols; more symbols), a shift key
// with a one-key and a locked upper case, Backspace, a page key and "Go". It is no object of its own: its state
// lives on the screen's controller, which runs these from its events. Character keys released under the pointer
// append their text to the controller's _KeyString; Backspace and "Go" only report their states, in key_back and
// _KeyEnterPressed, for the screen to act on.
#pragma once

#include "core/game_code.h"

// The keyboard's key table, keymap[page, key] in UTF-8. Page 0 has no key 26 (its place is the space bar): its ""
// here is never stored.
inline constexpr int kOnScreenKeyboardPages = 3;
inline constexpr int kOnScreenKeyboardKeys = 29;
extern const char* const kOnScreenKeyboardTable[kOnScreenKeyboardPages][kOnScreenKeyboardKeys];

// The Create's part: the display scale, the touched-key colours, the size and the place out of view below, the
// slide about to run in, the letter page in lower case, and the key table. display_w and display_h must be set.
void OnScreenKeyboard_Start(kzl::Scope& s);
// The Step's part: follows view 0's size and, while sliding in, moves the panel up by the eased progress, which
// comes to rest at 1 in the 26th step.
void OnScreenKeyboard_Slide(kzl::Scope& s);
// Alarm 0's part: the display scale again, and the alarm set to come back in 120 steps.
void OnScreenKeyboard_RefreshScale(kzl::Scope& s);
// The first part of the Draw: the panel and every key of the page shown, each key's input taken as it is drawn,
// then the shift, lock and page changes. Leaves the draw alpha at the slide progress.
void OnScreenKeyboard_Draw(kzl::Scope& s);
