// The devices behind the gamepad slots. A back end reports the joysticks plugged in now with their raw buttons, axes
// and hats; once per step Gamepad_Update gives every new device a slot, feeds every device's values into its slot
// (rearranged through its mapping when the database knows its GUID) and frees the slots of devices that went away.
//
// Slots: a device with a mapping (the database's for its GUID, else the back end's own) takes the lowest free standard slot (0 to 3) and is fed in the standard pads' layout;
// any other device, or a mapped one when the standard slots are full, takes the top of the free stack of slots 4 to 11
// (the first slot made is handed out first; a freed slot goes back on top) and is fed as its mapping or its own report
// arranges it. With -nodirectinput only the standard slots exist.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One joystick as a back end reports it.
struct RawGamepad {
    int32_t id = 0;  // the same while the device stays plugged in
    uint8_t guid[16] = {};
    std::string name;
    std::vector<float> buttons;  // 0 or 1
    std::vector<float> axes;     // -1 to 1
    std::vector<int32_t> hats;   // direction bits: up 1, right 2, down 4, left 8
    // The back end's own mapping line for the device (empty when it knows none): used when the database has none.
    std::string mapping;
};

class GamepadBackend {
public:
    virtual ~GamepadBackend() = default;
    // The devices plugged in now with their current values, in the order they were plugged in.
    virtual std::span<const RawGamepad> Poll() = 0;
    // The strengths (0 to 1) of the device's two motors.
    virtual void SetVibration(int32_t id, float left, float right) = 0;
};

// The back end Gamepad_Start uses; none (the default) means the SDL joysticks. The caller keeps it alive until
// Gamepad_Shutdown.
void Gamepad_SetBackend(GamepadBackend* backend);
// Makes the slots (4, or 12 unless DirectInput is off) and starts the back end.
void Gamepad_Start();
// Once per step, from the input update.
void Gamepad_Update();
// Deletes every slot (the count becomes 0) and forgets the devices.
void Gamepad_Shutdown();
// True while a back end serves the slots.
bool Gamepad_BackendLoaded();
// The n-th device the back end reports (0 the first plugged in), polled afresh: the legacy joystick reads it. None
// past the last device or without a back end.
const RawGamepad* Gamepad_RawDevice(int32_t n);

// A mapped device's values in the standard order: 17 buttons (elements 0 to 15, then back), 4 axes (elements 16 to 19),
// then the raw buttons and axes the mapping left unused, in raw order. Hats are not passed on.
struct MappedValues {
    std::vector<float> buttons;
    std::vector<float> axes;
};
struct GamepadMapping;
MappedValues Gamepad_ApplyMapping(const GamepadMapping& mapping, const RawGamepad& raw);
// The element of that standard order which feeds button n (0 to 15) of a standard slot; -1 for another n.
int32_t Gamepad_StandardButtonSource(int32_t button);
