// The keyboard, key-press, key-release and mouse events of a step, made from the step copy of the input state,
// and the mouse enter and leave events told from each instance's mouse-over word.
#pragma once

#include <cstdint>

// Mouse event subtypes (event type 6).
constexpr int32_t kMouseNoButton = 3;
constexpr int32_t kMouseEnter = 10;
constexpr int32_t kMouseLeave = 11;
constexpr int32_t kMouseGlobalPress = 12;
constexpr int32_t kMouseGlobalRelease = 13;
constexpr int32_t kMouseWheelUp = 60;
constexpr int32_t kMouseWheelDown = 61;

// The mouse of device 0 in room coordinates, taken once per step by HandleMouse.
inline int32_t roomMouseX = 0, roomMouseY = 0;
inline int32_t previousRoomMouseX = 0, previousRoomMouseY = 0;

void HandleKeyboard();
// The legacy joystick events of joysticks 1 and 2 (the first two gamepad devices): a stick pushed to a side and
// buttons 1 to 8 held. Off with -nodirectinput.
void HandleJoystick();
// The gestures (new-format data only), then the mouse events.
void HandleMouse();

// One pass of an event to every instance of the objects listed for it.
void Event_KeyboardToObjects(int32_t key);
void Event_KeyPressToObjects(int32_t key);
void Event_KeyReleaseToObjects(int32_t key);
void Event_MouseToObjects(int32_t subtype);
// The same, for the instances whose shape contains the room mouse position.
void Event_MouseToInstancesUnder(int32_t subtype);
void Event_MouseEnterLeave();
