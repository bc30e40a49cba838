// The legacy joystick interface, served by the gamepad devices: joystick 1 is the first device the back end reports,
// joystick 2 the second. Readings take the old interface's forms: axis positions from 0 to 65535 (32767 at rest),
// a mask of the first 32 buttons, and the point of view in hundredths of a degree (65535 when centred).
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kJoystickAxes = 6;  // x, y, z, r, u, v
constexpr uint32_t kJoystickPovCentred = 65535;
constexpr int32_t kJoystickAtRest = 101;  // the direction of a stick at rest, or of no device

struct JoystickReading {
    uint32_t axes[kJoystickAxes];
    uint32_t buttons;
    uint32_t pov;
};

// What the device says of itself: its name (at most 31 bytes), axes (at most 6), buttons (at most 32), and the
// capability bits of the axes beyond x and y and of a point of view (z 0x1, r 0x2, u 0x4, v 0x8, pov 0x30).
struct JoystickCaps {
    std::string name;
    int32_t axes;
    int32_t buttons;
    uint32_t caps;
};

// Joystick id 2 is the second device, any other id the first. False when that device is not plugged in.
bool Joystick_Read(int32_t id, JoystickReading* out);
bool Joystick_GetCaps(int32_t id, JoystickCaps* out);
// The direction in the numeric keypad's layout: 97 to 105 (104 up, 100 left, 101 at rest); at rest with no device.
int32_t Joystick_Direction(int32_t id);
