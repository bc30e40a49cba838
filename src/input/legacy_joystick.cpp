/*
 * Answers joystick queries from the raw gamepad devices, holding no state of its own, so each call
 * looks its device up afresh. Joystick_Read converts one device's axes, buttons and first hat into
 * the old ranges, and Joystick_Direction works from that reading rather than from the device. When
 * the lookup gives null, the first two return false and leave the output untouched.
 */
#include "input/legacy_joystick.h"

#include <algorithm>

#include "input/gamepad_devices.h"

namespace {

constexpr size_t kNameBytes = 31;
constexpr int32_t kMaxButtons = 32;
constexpr uint32_t kAxisRest = 32767;
constexpr uint32_t kAxisTop = 65535;
constexpr uint32_t kCapsPov = 0x30;  // a point of view, with four directions
// Indexed by axis number; x and y add no bit.
constexpr uint32_t kCapsAxis[kJoystickAxes] = {0, 0, 0x1, 0x2, 0x4, 0x8};

const RawGamepad* Device(int32_t id) { return Gamepad_RawDevice(id == 2 ? 1 : 0); }

// -1 to 1 becomes 0 to 65535, rest (0) 32767.
uint32_t Position(float axis) {
    // Rest gives 32767.5, which the cast truncates to 32767; 0.5 gives 49151.25, so 49151.
    const float position = (std::clamp(axis, -1.0f, 1.0f) + 1.0f) * 32767.5f;
    return std::min(static_cast<uint32_t>(position), kAxisTop);
}

// The hat's direction bits (up 1, right 2, down 4, left 8) as a compass bearing in hundredths of a degree.
uint32_t Pov(int32_t hat) {
    constexpr struct {
        int32_t bits;
        uint32_t bearing;
    } kBearings[] = {{1, 0},     {1 | 2, 4500},  {2, 9000},  {4 | 2, 13500},
                     {4, 18000}, {4 | 8, 22500}, {8, 27000}, {1 | 8, 31500}};
    for (const auto& b : kBearings) {
        if (hat == b.bits) return b.bearing;
    }
    // No direction, or a mix the table lacks such as up with down (5), counts as centred.
    return kJoystickPovCentred;
}

}  // namespace

bool Joystick_Read(int32_t id, JoystickReading* out) {
    const RawGamepad* device = Device(id);
    if (device == nullptr) return false;
    for (int32_t a = 0; a < kJoystickAxes; ++a) {
        const auto index = static_cast<size_t>(a);
        out->axes[a] = index < device->axes.size() ? Position(device->axes[index]) : kAxisRest;
    }
    out->buttons = 0;
    const size_t buttons = std::min(device->buttons.size(), static_cast<size_t>(kMaxButtons));
    for (size_t b = 0; b < buttons; ++b) {
        // Button values are floats, held from one half up; the cap of 32 keeps the shift within
        // the mask.
        if (device->buttons[b] >= 0.5f) out->buttons |= 1u << b;
    }
    out->pov = device->hats.empty() ? kJoystickPovCentred : Pov(device->hats[0]);
    return true;
}

bool Joystick_GetCaps(int32_t id, JoystickCaps* out) {
    const RawGamepad* device = Device(id);
    if (device == nullptr) return false;
    out->name = device->name.substr(0, kNameBytes);
    out->axes = static_cast<int32_t>(std::min(device->axes.size(), static_cast<size_t>(kJoystickAxes)));
    out->buttons = static_cast<int32_t>(std::min(device->buttons.size(), static_cast<size_t>(kMaxButtons)));
    out->caps = device->hats.empty() ? 0 : kCapsPov;
    for (int32_t a = 0; a < out->axes; ++a) out->caps |= kCapsAxis[a];
    return true;
}

int32_t Joystick_Direction(int32_t id) {
    JoystickReading reading;
    if (!Joystick_Read(id, &reading)) return kJoystickAtRest;
    const uint32_t x = reading.axes[0], y = reading.axes[1];
    // Small y is up, the keypad's top row: x 0 and y 0 give 6 + 97 = 103, up and left.
    const int32_t row = y <= 19999 ? 6 : y < 44001 ? 3 : 0;
    const int32_t column = x <= 19999 ? 97 : x <= 44000 ? 98 : 99;
    return row + column;
}
