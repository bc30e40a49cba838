// Gamepad slots: game code sees gamepads as numbered slots, each holding the latest button, axis and hat values of one
// device with those of the previous poll, the threshold and dead zone that turn values into presses, the vibration
// strengths, a description, the device's GUID text and its mapping. The back ends fill the slots once per step
// (gamepad_devices.h); the built-ins read them.
//
// Slots 0 to 3 hold standard pads in the layout of the first pads (button n is bit n of the pad's button word, buttons
// 10 and 11 hold the triggers, axes 1 and 3 point up); slots 4 and up hold any other device as it reports itself, or in
// the standard order when its mapping is known.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/gamepad_mapping.h"

// The first slots, served in the standard pads' layout.
constexpr int32_t kStandardSlotCount = 4;
constexpr int32_t kStandardButtons = 16;
constexpr int32_t kStandardAxes = 4;
// Every further slot.
constexpr int32_t kOtherSlotCount = 8;
constexpr int32_t kOtherButtons = 128;
constexpr int32_t kOtherAxes = 40;

// Flags of a button or axis code.
constexpr int32_t kCodeInverted = 0x8000;   // axis: inverted
constexpr int32_t kCodeOtherKind = 0x1000;  // button: reads an axis (half axis); axis: reads a button
constexpr int32_t kCodeNegativeHalf = 0x2000;
constexpr int32_t kCodeIgnored = 0x4000;

// The script constants gp_face1 ... gp_axisrv.
constexpr int32_t gp_face1 = 32769;
constexpr int32_t gp_padr = 32784;
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;
constexpr int32_t gp_axisrv = 32788;

class Gamepad {
public:
    Gamepad(int32_t buttons, int32_t axes);

    // Posts "gamepad discovered" or "gamepad lost" when the flag changes; a slot left disconnected is cleared.
    void SetConnected(bool connected);
    void SetDescription(const std::string& text) { m_description = text; }
    // Stores the GUID text and takes the database's mapping for it (none when it has none).
    void SetGuid(const uint8_t (&guid)[16]);
    void Resize(int32_t buttons, int32_t axes);
    void ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats);
    // The current values become the previous ones, then the given arrays (null: kept) are copied in.
    void UpdateValues(const float* buttons, const float* axes);
    void UpdateValuesAndHats(const float* buttons, const float* axes, const int32_t* hats);
    void ClearValues();

    bool Connected() const { return m_connected; }
    int32_t ButtonCount() const { return m_connected ? static_cast<int32_t>(m_buttons.size()) : 0; }
    int32_t AxisCount() const { return m_connected ? static_cast<int32_t>(m_axes.size()) : 0; }
    int32_t HatCount() const { return m_connected ? static_cast<int32_t>(m_hats.size()) : 0; }
    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float ButtonValue(int32_t code) const;
    float AxisValue(int32_t code) const;
    // The hat's direction bits; 0 outside the hat count.
    int32_t HatValue(int32_t hat) const;

    float buttonThreshold = 0.5f;
    float axisDeadzone = 0.0f;
    void SetVibration(float left, float right);
    float VibrationLeft() const { return m_vibrationLeft; }
    float VibrationRight() const { return m_vibrationRight; }
    const std::string& Description() const { return m_description; }
    // "none" until a device with a GUID took the slot.
    const std::string& GuidText() const { return m_guidText; }

    // The database's record or the slot's own; none without one.
    const GamepadMapping* Mapping() const { return m_mapping; }
    // Replaces the slot's own mapping (none removes it).
    void SetOwnMapping(std::unique_ptr<GamepadMapping> mapping);
    // The slot's own mapping becomes the parse of text (which may give none).
    void TestMapping(const char* text) { SetOwnMapping(Mapping_ParseOne(text)); }
    void RemoveMapping();

private:
    // A half axis read as a button: the axis (code without its flags) beyond the dead zone, on the chosen side.
    float HalfAxisValue(int32_t code, const std::vector<float>& values) const;
    // The current or previous value of a button code; 0 outside the counts.
    float ButtonReading(int32_t code, bool previous) const;

    bool m_connected = false;
    std::vector<float> m_previousButtons, m_buttons, m_axes, m_previousAxes;
    std::vector<int32_t> m_hats, m_previousHats;
    const GamepadMapping* m_mapping = nullptr;
    std::unique_ptr<GamepadMapping> m_ownMapping;
    std::string m_guidText = "none";
    float m_vibrationLeft = 0.0f, m_vibrationRight = 0.0f;
    std::string m_description;
};

// The slot table.
int32_t Gamepad_Count();
// Prints "Attempting to set gamepadcount to %d"; a changed count resizes the table (new slots empty).
void Gamepad_SetCount(int32_t count);
// Shut-down: every slot deleted, the count 0.
void Gamepad_DeleteSlots();
// The slot at index; none outside the table or for an empty slot.
Gamepad* Gamepad_Slot(int32_t index);
void Gamepad_SetSlot(int32_t index, std::unique_ptr<Gamepad> slot);
// The index of the slot in the table; -1 when absent.
int32_t Gamepad_IndexOf(const Gamepad* slot);

// The script's button and axis constants as codes of the slot.
int32_t Gamepad_TranslateButton(int32_t slot, int32_t value);
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t value);

// Posts "gamepad discovered" for every connected slot (the game restarted).
void Gamepad_AnnounceConnected();
