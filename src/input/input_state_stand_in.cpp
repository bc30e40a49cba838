/*
 * The getters return constants and the setters drop their argument, so nothing is shared, calls
 * may come in any order and a written value never reads back.
 */
#include "input/input_state_stand_in.h"

float Window_ViewsMouseX() { return 0.0f; }
float Window_ViewsMouseY() { return 0.0f; }
int32_t IO_MouseButton() { return 0; }
int32_t IO_MouseLastButton() { return 0; }
void IO_SetMouseButton(int32_t) {}
void IO_SetMouseLastButton(int32_t) {}
int32_t IO_CurrentKey() { return 0; }
int32_t IO_LastKey() { return 0; }
void IO_SetCurrentKey(int32_t) {}
void IO_SetLastKey(int32_t) {}
int32_t IO_LastChar() { return 0; }
void IO_SetLastChar(int32_t) {}
const char* IO_KeyboardString() { return ""; }
void IO_SetKeyboardString(const char*) {}
