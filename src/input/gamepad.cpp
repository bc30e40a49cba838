/*
 * Keeps the gamepad slots and turns raw button, axis and hat values into the readings that game
 * code asks for. Each update moves the current values to the previous ones before copying the new
 * ones in, and presses and releases come from comparing the two. A reading is chosen by a code
 * whose low bits are an index and whose flags pick a button or an axis, a half or an inversion;
 * the translate functions make such codes from the gp_ constants. Changes of connection are posted
 * as system events with the pad's slot index.
 */
#include "input/gamepad.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "ds/ds_entry_points.h"
#include "files/async_request.h"

namespace {

constexpr int32_t kAsyncSystemEvent = 75;

// gp_face1 ... gp_padr in the standard slots: the bit of each in the pad's button word.
constexpr int32_t kStandardButtonCodes[] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
// gp_axislh ... gp_axisrv in the standard slots: the vertical axes point up, so they read inverted.
constexpr int32_t kStandardAxisCodes[] = {0, 1 | kCodeInverted, 2, 3 | kCodeInverted};

// Owns the pads; a null entry is an empty slot.
std::vector<std::unique_ptr<Gamepad>> g_slots;

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

void PostSystemEvent(const char* type, int32_t index) {
    const int32_t map =
        DsMap_CreateFromKeyValues(2, "event_type", 0.0, type, "pad_index", static_cast<double>(index), nullptr);
    AsyncRequest_Create(map, kAsyncSystemEvent);
}

template <typename T>
void ResizeBoth(std::vector<T>& current, std::vector<T>& previous, int32_t count) {
    // The same count keeps the values; another count restarts both sets from zero. Both always
    // have equal length, so one bounds check serves for either.
    if (static_cast<int32_t>(current.size()) == count) return;
    current.assign(static_cast<size_t>(count), T{});
    previous.assign(static_cast<size_t>(count), T{});
}

template <typename T>
void CopyIn(std::vector<T>& current, std::vector<T>& previous, const T* values) {
    // The copy comes first, and happens even when values is null. The two sets are then equal, so
    // no button reads as pressed or released. Otherwise values must hold as many entries as
    // current.
    previous = current;
    if (values != nullptr) std::copy_n(values, current.size(), current.begin());
}

}  // namespace

Gamepad::Gamepad(int32_t buttons, int32_t axes)
        : m_previousButtons(static_cast<size_t>(buttons)),
          m_buttons(static_cast<size_t>(buttons)),
          m_axes(static_cast<size_t>(axes)),
          m_previousAxes(static_cast<size_t>(axes)) {}

void Gamepad::SetConnected(bool connected) {
    if (connected != m_connected) {
        m_connected = connected;
        // The index is found by address, so the pad must already be in its slot; otherwise the
        // event carries -1.
        PostSystemEvent(connected ? "gamepad discovered" : "gamepad lost", Gamepad_IndexOf(this));
    }
    // Runs on each call while disconnected, not just on the change, so values written meanwhile do
    // not linger.
    if (!m_connected) ClearValues();
}

void Gamepad::SetGuid(const uint8_t (&guid)[16]) {
    m_guidText = Mapping_GuidText(guid);
    // A mapping of the pad's own belongs to the earlier identity. m_mapping may point into it, so
    // it is reassigned straight after.
    m_ownMapping.reset();
    m_mapping = Mapping_FindByGuid(m_guidText);
}

void Gamepad::Resize(int32_t buttons, int32_t axes) {
    ResizeBoth(m_buttons, m_previousButtons, buttons);
    ResizeBoth(m_axes, m_previousAxes, axes);
}

void Gamepad::ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats) {
    Resize(buttons, axes);
    ResizeBoth(m_hats, m_previousHats, hats);
}

void Gamepad::UpdateValues(const float* buttons, const float* axes) {
    CopyIn(m_buttons, m_previousButtons, buttons);
    CopyIn(m_axes, m_previousAxes, axes);
}

void Gamepad::UpdateValuesAndHats(const float* buttons, const float* axes, const int32_t* hats) {
    UpdateValues(buttons, axes);
    CopyIn(m_hats, m_previousHats, hats);
}

// Previous values are cleared too, so a button held when the pad was lost does not read as
// released.
void Gamepad::ClearValues() {
    for (std::vector<float>* values : {&m_previousButtons, &m_buttons, &m_axes, &m_previousAxes}) {
        std::fill(values->begin(), values->end(), 0.0f);
    }
    std::fill(m_hats.begin(), m_hats.end(), 0);
    std::fill(m_previousHats.begin(), m_previousHats.end(), 0);
}

// Lets half an axis act as a button. With a deadzone of 0.2, an axis at -0.8 reads 0.8 for the
// negative half and 0 for the positive one. Unlike AxisValue, the result is not rescaled past the
// deadzone.
float Gamepad::HalfAxisValue(int32_t code, const std::vector<float>& values) const {
    const bool negative = (code & kCodeNegativeHalf) != 0;
    // All the flags must be stripped before the rest can serve as an index.
    const int32_t index = code & ~(kCodeOtherKind | kCodeIgnored | kCodeNegativeHalf);
    if (index >= static_cast<int32_t>(values.size())) return 0.0f;
    const float v = values[static_cast<size_t>(index)];
    if (negative) return v < -axisDeadzone ? std::fabs(v) : 0.0f;
    return v > axisDeadzone ? v : 0.0f;
}

float Gamepad::ButtonReading(int32_t code, bool previous) const {
    if (code < 0) return 0.0f;
    // For a button code, the other kind is an axis; in AxisValue the same flag means a button.
    if ((code & kCodeOtherKind) != 0) return HalfAxisValue(code, previous ? m_previousAxes : m_axes);
    if (code >= static_cast<int32_t>(m_buttons.size())) return 0.0f;
    return (previous ? m_previousButtons : m_buttons)[static_cast<size_t>(code)];
}

bool Gamepad::ButtonDown(int32_t code) const { return ButtonReading(code, false) >= buttonThreshold; }
bool Gamepad::ButtonPressed(int32_t code) const {
    // True for the one update in which the reading crosses the threshold; the next update makes
    // both readings high.
    return ButtonReading(code, false) >= buttonThreshold && ButtonReading(code, true) < buttonThreshold;
}
bool Gamepad::ButtonReleased(int32_t code) const {
    return ButtonReading(code, false) < buttonThreshold && ButtonReading(code, true) >= buttonThreshold;
}
float Gamepad::ButtonValue(int32_t code) const { return ButtonReading(code, false); }

float Gamepad::AxisValue(int32_t code) const {
    if (code < 0) return 0.0f;
    if ((code & kCodeOtherKind) != 0) {
        const int32_t button = code & ~kCodeOtherKind;
        // A button standing in for an axis gives its plain value, without deadzone or inversion.
        return button < static_cast<int32_t>(m_buttons.size()) ? m_buttons[static_cast<size_t>(button)] : 0.0f;
    }
    const float sign = (code & kCodeInverted) != 0 ? -1.0f : 1.0f;
    const int32_t index = code & ~kCodeInverted;
    if (index >= static_cast<int32_t>(m_axes.size())) return 0.0f;
    const float v = m_axes[static_cast<size_t>(index)];
    const float d = axisDeadzone;
    if (d <= 0.0f) return v * sign;
    if (std::fabs(v) < d) return 0.0f;
    // A deadzone of 1 would divide by zero below, so an axis that reaches it counts as fully
    // deflected.
    if (d >= 1.0f) return Sign(v) * sign;
    // Rescales so that the output starts from 0 at the deadzone's edge and reaches 1 at full
    // deflection. With a deadzone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5, and -0.6 gives -0.5, or 0.5
    // when inverted.
    return (std::fabs(v) - d) / (1.0f - d) * Sign(v) * sign;
}

int32_t Gamepad::HatValue(int32_t hat) const {
    return hat >= 0 && hat < static_cast<int32_t>(m_hats.size()) ? m_hats[static_cast<size_t>(hat)] : 0;
}

// NaN, which clamping would let through, is no vibration.
void Gamepad::SetVibration(float left, float right) {
    m_vibrationLeft = std::isnan(left) ? 0.0f : std::clamp(left, 0.0f, 1.0f);
    m_vibrationRight = std::isnan(right) ? 0.0f : std::clamp(right, 0.0f, 1.0f);
}

void Gamepad::SetOwnMapping(std::unique_ptr<GamepadMapping> mapping) {
    // m_ownMapping holds ownership and m_mapping is the pointer in use, which can also refer to a
    // mapping found by GUID that the pad does not own.
    m_ownMapping = std::move(mapping);
    m_mapping = m_ownMapping.get();
}

void Gamepad::RemoveMapping() {
    m_ownMapping.reset();
    m_mapping = nullptr;
}

int32_t Gamepad_Count() { return static_cast<int32_t>(g_slots.size()); }

void Gamepad_SetCount(int32_t count) {
    releaseConsole.Output("Attempting to set gamepadcount to %d\n", count);
    // Growing adds empty slots, shrinking destroys the pads beyond the new count, and a negative
    // count is taken as 0.
    if (count != Gamepad_Count()) g_slots.resize(static_cast<size_t>(std::max(count, 0)));
}

void Gamepad_DeleteSlots() { g_slots.clear(); }

Gamepad* Gamepad_Slot(int32_t index) {
    return index >= 0 && index < Gamepad_Count() ? g_slots[static_cast<size_t>(index)].get() : nullptr;
}

void Gamepad_SetSlot(int32_t index, std::unique_ptr<Gamepad> slot) {
    // The pad held before is destroyed. With an index out of range nothing is stored, and the pad
    // passed in is destroyed with the parameter.
    if (index >= 0 && index < Gamepad_Count()) g_slots[static_cast<size_t>(index)] = std::move(slot);
}

int32_t Gamepad_IndexOf(const Gamepad* slot) {
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        // Asked for null, this finds the first empty slot.
        if (g_slots[static_cast<size_t>(i)].get() == slot) return i;
    }
    return -1;
}

int32_t Gamepad_TranslateButton(int32_t slot, int32_t value) {
    // Values below the constants are already plain button codes and pass through.
    if (value < gp_face1 - 1) return value;
    const bool known = value >= gp_face1 && value <= gp_padr;
    // In a standard slot gp_face1 becomes 12 and gp_padr 3; an unknown constant becomes code 0.
    if (slot < kStandardSlotCount) return known ? kStandardButtonCodes[value - gp_face1] : 0;
    // Other slots number the buttons in the order of the constants, so gp_face1 is 0.
    return known ? value - gp_face1 : value;
}

int32_t Gamepad_TranslateAxis(int32_t slot, int32_t value) {
    if (value < gp_face1 - 1) return value;
    const bool known = value >= gp_axislh && value <= gp_axisrv;
    // Only the standard slots get the inverted flag; elsewhere the axis keeps the sign the device
    // gives.
    if (slot < kStandardSlotCount) return known ? kStandardAxisCodes[value - gp_axislh] : 0;
    return known ? value - gp_axislh : value;
}

// SetConnected posts on changes only, so this repeats the discovery event for pads that are
// already connected.
void Gamepad_AnnounceConnected() {
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        if (Gamepad* slot = Gamepad_Slot(i); slot != nullptr && slot->Connected()) {
            PostSystemEvent("gamepad discovered", i);
        }
    }
}
