// The on-screen keyboard's keys and the script that opens the keyboard screen. One call of key_button per key and
// frame, from the keyboard screen controller's Draw, is at once the key's input test and its drawing: it answers
// what the universal pointer does over the key, types a character key's text on release, and draws the key with
// its label and, while it is touched, a preview bubble above it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// What key_button answers for a key in one frame, and its two kinds of key.
inline constexpr int kKeyButtonIdle = -1;
inline constexpr int kKeyButtonHeld = 0;
inline constexpr int kKeyButtonPressed = 1;
inline constexpr int kKeyButtonReleased = 2;
inline constexpr int kKeyButtonCommand = 0;
inline constexpr int kKeyButtonCharacter = 1;

// (x, y, w, h, text, colour1, colour2, kind): -1 idle, 0 held over the key, 1 pressed over it in this step, 2
// released over it in this step. Kind 1 is a character key, which appends its text to the caller's _KeyString on
// release and shows the preview bubble; kind 0 a command key, whose effect the caller performs. "SHIFT" and
// "BACKSPACE" are drawn as icons.
TaggedValue& kzl_Script_key_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// (children, key string): creates the keyboard screen controller at (0, 0), keeps it in the caller's obj, hands it
// both arguments after its Create has run, and answers its id.
TaggedValue& kzl_Script_open_keyboard(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
