// The keyboard and mouse state that game code reads during a step. The window's messages write an incoming copy at
// any time between steps; once per step IO_Update merges it into the step copy, the only one that game code, the
// keyboard and mouse events and the recording see, so pressed and released flags last exactly one step.
#pragma once

#include <cstdint>

constexpr int32_t kKeyCount = 256;
constexpr int32_t kMouseDevices = 10;
constexpr int32_t kMouseButtons = 3;  // 1 left, 2 right, 3 middle
constexpr int32_t kKeyboardStringCapacity = 1025;
constexpr int32_t kKeyboardStringLimit = 1024;

// One copy of the state. The incoming copy uses the keyboard fields and device 0's mouse fields only.
struct IOState {
    int32_t lastChar;
    uint32_t keyboardString[kKeyboardStringCapacity];  // code points, zero-terminated
    int32_t lastKey;
    int32_t currentKey;
    uint8_t keyDown[kKeyCount];
    uint8_t keyReleased[kKeyCount];
    uint8_t keyPressed[kKeyCount];
    int32_t lastButton[kMouseDevices];
    int32_t button[kMouseDevices];
    uint8_t buttonDown[kMouseDevices][kMouseButtons];
    uint8_t buttonReleased[kMouseDevices][kMouseButtons];
    uint8_t buttonPressed[kMouseDevices][kMouseButtons];
    uint8_t wheelUp[kMouseDevices];
    uint8_t wheelDown[kMouseDevices];
};

namespace io {
inline IOState step{};
inline IOState incoming{};
// Belongs to the incoming side: the length of its keyboard string.
inline int32_t keyboardStringLength = 0;
// The key that was current before the latest key-down (incoming side).
inline int32_t previousKey = 0;
// Read once per step: the cursor in screen pixels, the pointer in client pixels, per-device client positions.
inline int32_t cursorScreenX = 0, cursorScreenY = 0;
inline int32_t mouseX = 0, mouseY = 0;
inline int32_t deviceX[kMouseDevices] = {};
inline int32_t deviceY[kMouseDevices] = {};
// Key-down and button-down messages taken so far (the waits watch them).
inline uint32_t keyDownCount = 0;
inline uint32_t buttonDownCount = 0;
// Makes the first merge copy the step copy into the incoming copy.
inline bool firstRead = true;
// A button's release that came before its press reached a step (incoming side): the merge hands over the press
// and enters the release afterwards, for the next step.
struct DeferredRelease {
    bool waiting;
    int32_t x, y;
};
inline DeferredRelease deferredRelease[kMouseButtons] = {};
}  // namespace io

// Life cycle: clears the state and the key map, opens the recording or playback file, makes the virtual-key table
// and takes the window's messages. IO_End closes the file.
void IO_Init();
void IO_End();
// Once per step: clears the one-step flags, then merges the incoming copy (or plays a frame back), runs the
// virtual keys and records the frame.
void IO_Update();
// The merge of the incoming copy into the step copy.
void IO_ReadIncoming();

// What the window hands over (the incoming copy).
void IO_OnKeyDown(int32_t key, int32_t modifiers, bool repeat);
void IO_OnKeyUp(int32_t key, int32_t modifiers);
void IO_OnChar(int32_t code);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();
// The window lost or gained the focus.
void IO_OnActivate();

// Queries of the step copy; 0 for keys above 255 and buttons or devices out of range.
uint8_t IO_KeyDown(int32_t key);
uint8_t IO_KeyPressed(int32_t key);
uint8_t IO_KeyReleased(int32_t key);
// keyboard_check and its pressed and released forms: 0 no key, 1 any key, 2..255 that key.
int32_t IO_KeyCheck(int32_t key);
int32_t IO_KeyCheckPressed(int32_t key);
int32_t IO_KeyCheckReleased(int32_t key);
int32_t IO_GetCurrentKey();
void IO_SetCurrentKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetLastChar();
// Takes a signed byte; written to both copies.
void IO_SetLastChar(int8_t character);
// The typed text as UTF-8, in a buffer that the next call overwrites.
const char* IO_GetKeyboardString();
// Keeps at most 1024 characters of the UTF-8 text; null empties it.
void IO_SetKeyboardString(const char* text);
int32_t IO_GetMouseButton(int32_t device);
int32_t IO_GetLastButton(int32_t device);
void IO_SetMouseButton(int32_t value, int32_t device);
void IO_SetLastButton(int32_t value, int32_t device);
uint8_t IO_ButtonDown(int32_t button, int32_t device);
uint8_t IO_ButtonPressed(int32_t button, int32_t device);
uint8_t IO_ButtonReleased(int32_t button, int32_t device);
uint8_t IO_WheelUp(int32_t device);
uint8_t IO_WheelDown(int32_t device);
// mouse_check_button and its forms: -1 any button, 0 none, 1..3 that button.
int32_t Mouse_CheckButton(int32_t button, int32_t device);
int32_t Mouse_CheckButtonPressed(int32_t button, int32_t device);
int32_t Mouse_CheckButtonReleased(int32_t button, int32_t device);

// The key translation applied to every key message.
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();

// Clearing: everything (io_clear), the keyboard, one key, one device's mouse, one button.
void IO_Clear();
void IO_ClearKeyboard();
void IO_ClearKey(int32_t key);
void IO_ClearDeviceMouse(int32_t device);
void IO_ClearMouseButton(int32_t button, int32_t device);
