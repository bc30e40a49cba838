// What the mouse and keyboard built-in variables read and write of the input state of the first device. Until
// the keyboard and mouse area lands these are stand-ins that answer as for a player who has touched nothing:
// position 0, no button, no key, no text; writes change nothing.
#pragma once

#include <cstdint>

// The mouse position in room coordinates through the views.
float Window_ViewsMouseX();
float Window_ViewsMouseY();
// Buttons: 0 none, 1 left, 2 right, 3 middle. The setters store only 1, 2 and 3.
int32_t IO_MouseButton();
int32_t IO_MouseLastButton();
void IO_SetMouseButton(int32_t button);
void IO_SetMouseLastButton(int32_t button);
// Key codes; the setters store only codes below 256 (compared unsigned).
int32_t IO_CurrentKey();
int32_t IO_LastKey();
void IO_SetCurrentKey(int32_t key);
void IO_SetLastKey(int32_t key);
// The last character typed (a code point, 0 none) and the typed text (UTF-8).
int32_t IO_LastChar();
void IO_SetLastChar(int32_t character);
const char* IO_KeyboardString();
// Keeps at most 1024 characters of the UTF-8 text; null empties it.
void IO_SetKeyboardString(const char* text);
