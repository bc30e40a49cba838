/*
 * Connects the joysticks of a back end with the numbered gamepad slots. Gamepad_Start builds the
 * slots and picks the back end; each Gamepad_Update then polls it, releases the slots of vanished
 * devices, attaches new ones and feeds the values in, directly or through a mapping. The device
 * list and the stack of free slots are shared state and must agree: a standard slot is free when
 * no listed device holds it, while a higher slot is free when it lies on the stack.
 * Gamepad_Shutdown undoes the start.
 */
#include "input/gamepad_devices.h"

#include <algorithm>

#include "core/runner_globals.h"
#include "input/gamepad.h"
#include "input/gamepad_mapping.h"
#include "input/sdl/sdl_joysticks.h"

namespace {

// The standard order's positions that fill the standard layout's buttons 0 to 15: the pad, start, back, the stick
// buttons, the shoulders, the triggers, then a, b, x and y (position 16 is back).
constexpr int32_t kStandardLayout[kStandardButtons] = {12, 13, 14, 15, 9, 16, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
// Elements 0 to 15 plus back, which stands after the four stick axes in the element order.
constexpr int32_t kMappedButtons = 17;

// A device without a slot keeps its record too; otherwise Gamepad_Update would take it for new and
// attach it again every step.
struct Device {
    int32_t id;
    int32_t slot;  // -1: no slot was free
};

// Not owned. g_sdl owns the SDL back end, and g_backend points at whichever of the two is in use,
// or is null when none is.
GamepadBackend* g_requested = nullptr;
std::unique_ptr<GamepadBackend> g_sdl;
GamepadBackend* g_backend = nullptr;
std::vector<Device> g_devices;
// Free slots from 4 up; the top is the back.
std::vector<int32_t> g_freeOther;

bool StandardSlotFree(int32_t index) {
    return std::none_of(g_devices.begin(), g_devices.end(), [index](const Device& d) { return d.slot == index; });
}

// With slots 0 and 2 held, a mapped device gets 1. With all four held it falls through to the
// stack like an unmapped one.
int32_t TakeSlot(bool mapped) {
    if (mapped) {
        for (int32_t i = 0; i < kStandardSlotCount; ++i) {
            if (StandardSlotFree(i)) return i;
        }
    }
    if (g_freeOther.empty()) return -1;
    const int32_t slot = g_freeOther.back();
    g_freeOther.pop_back();
    return slot;
}

void ReleaseSlot(int32_t index) {
    Gamepad* slot = Gamepad_Slot(index);
    // Covers a device that never had a slot: index -1 finds none, so -1 is not pushed on the
    // stack.
    if (slot == nullptr) return;
    slot->SetDescription("");
    slot->SetConnected(false);
    // Standard slots are not pushed, since removing the device's record is what frees them.
    if (index >= kStandardSlotCount) g_freeOther.push_back(index);
}

void Attach(const RawGamepad& pad) {
    // The database goes first; the back end's own line is parsed only when the database has no
    // mapping for the GUID.
    const bool known = Mapping_FindByGuid(Mapping_GuidText(pad.guid)) != nullptr;
    std::unique_ptr<GamepadMapping> own = known || pad.mapping.empty() ? nullptr : Mapping_ParseOne(pad.mapping);
    const int32_t index = TakeSlot(known || own != nullptr);
    g_devices.push_back({pad.id, index});
    Gamepad* slot = Gamepad_Slot(index);
    if (slot == nullptr) return;
    // SetGuid takes the database's mapping, or none, so the slot's own mapping must be set after
    // it. The description comes last because it prefers the mapping's name.
    slot->SetGuid(pad.guid);
    if (own != nullptr) slot->SetOwnMapping(std::move(own));
    slot->SetDescription(slot->Mapping() != nullptr ? slot->Mapping()->name : pad.name);
}

// The element's reading from the raw values; a raw index the device does not have reads 0.
float Read(const MappingElement& element, const RawGamepad& raw, std::vector<bool>& buttonsUsed,
           std::vector<bool>& axesUsed, bool asButton) {
    const auto index = static_cast<size_t>(element.index);
    switch (element.kind) {
        case kMappingButton:
            if (element.index < 0 || index >= raw.buttons.size()) return 0.0f;
            // Only a button read as a button counts as used. One that drives an axis is still
            // appended to the leftover buttons, and the axis case below mirrors this.
            if (asButton) buttonsUsed[index] = true;
            return raw.buttons[index];
        case kMappingAxis:
            if (element.index < 0 || index >= raw.axes.size()) return 0.0f;
            if (!asButton) axesUsed[index] = true;
            // Shifts -1 to 1 into 0 to 1 for a button: -1 gives 0, 0 gives 0.5 and 1 gives 1.
            return asButton ? (raw.axes[index] + 1.0f) * 0.5f : raw.axes[index];
        case kMappingHat:
            if (element.index < 0 || index >= raw.hats.size()) return 0.0f;
            // One matching bit is enough, so a hat at 3 (up and right) presses both the element
            // with mask 1 and the one with mask 2.
            return (raw.hats[index] & element.mask) != 0 ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

void Feed(int32_t index, Gamepad& slot, const RawGamepad& raw) {
    const GamepadMapping* mapping = slot.Mapping();
    if (mapping == nullptr) {
        // The update call receives no lengths, so the slot must be resized to the arrays before
        // they are copied.
        slot.ResizeWithHats(static_cast<int32_t>(raw.buttons.size()), static_cast<int32_t>(raw.axes.size()),
                            static_cast<int32_t>(raw.hats.size()));
        slot.UpdateValuesAndHats(raw.buttons.data(), raw.axes.data(), raw.hats.data());
        return;
    }
    const MappedValues mapped = Gamepad_ApplyMapping(*mapping, raw);
    if (index < kStandardSlotCount) {
        float buttons[kStandardButtons];
        // Button 12 reads position 0 (a), and button 5 reads position 16 (back). Leftover buttons
        // and axes do not reach a standard slot.
        for (int32_t i = 0; i < kStandardButtons; ++i) buttons[i] = mapped.buttons[kStandardLayout[i]];
        // The vertical axes change sign because standard slots point up: a mapped 1 is stored as
        // -1.
        const float axes[kStandardAxes] = {mapped.axes[0], -mapped.axes[1], mapped.axes[2], -mapped.axes[3]};
        slot.Resize(kStandardButtons, kStandardAxes);
        slot.UpdateValues(buttons, axes);
        return;
    }
    slot.Resize(static_cast<int32_t>(mapped.buttons.size()), static_cast<int32_t>(mapped.axes.size()));
    slot.UpdateValues(mapped.buttons.data(), mapped.axes.data());
}

}  // namespace

// Only noted here; it takes effect at the next Gamepad_Start.
void Gamepad_SetBackend(GamepadBackend* backend) { g_requested = backend; }

int32_t Gamepad_StandardButtonSource(int32_t button) {
    return button >= 0 && button < kStandardButtons ? kStandardLayout[button] : -1;
}

void Gamepad_Start() {
    const bool others = !runner::NoDirectInput;
    Gamepad_SetCount(kStandardSlotCount + (others ? kOtherSlotCount : 0));
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        const bool standard = i < kStandardSlotCount;
        Gamepad_SetSlot(i, std::make_unique<Gamepad>(standard ? kStandardButtons : kOtherButtons,
                                                     standard ? kStandardAxes : kOtherAxes));
    }
    g_freeOther.clear();
    // Pushed from the highest down, so slot 4 ends on top. With only the standard slots the loop
    // does not run and the stack stays empty.
    for (int32_t i = Gamepad_Count() - 1; i >= kStandardSlotCount; --i) g_freeOther.push_back(i);
    g_devices.clear();
    if (g_requested != nullptr) {
        g_backend = g_requested;
    } else {
        g_sdl = SdlJoysticks_Open();
        g_backend = g_sdl.get();
    }
}

void Gamepad_Update() {
    if (g_backend == nullptr) return;
    // The span is read until the end of the loop below, so the back end must keep it valid across
    // the SetVibration calls.
    const std::span<const RawGamepad> pads = g_backend->Poll();
    // Vanished devices go first, so a slot freed in this step can already serve a device that
    // appeared in the same step.
    std::erase_if(g_devices, [pads](const Device& device) {
        const bool gone =
            std::none_of(pads.begin(), pads.end(), [&](const RawGamepad& p) { return p.id == device.id; });
        if (gone) ReleaseSlot(device.slot);
        return gone;
    });
    for (const RawGamepad& pad : pads) {
        auto device = std::find_if(g_devices.begin(), g_devices.end(), [&](const Device& d) { return d.id == pad.id; });
        if (device == g_devices.end()) {
            Attach(pad);
            // Attach appends to the vector, which may move its storage, so the iterator is taken
            // anew; the new record is the last one.
            device = g_devices.end() - 1;
        }
        Gamepad* slot = Gamepad_Slot(device->slot);
        if (slot == nullptr) continue;
        Feed(device->slot, *slot, pad);
        // Comes after Feed, so the slot already holds current values when its discovery is posted.
        // Repeating it each step is harmless, as only a change posts.
        slot->SetConnected(true);
        g_backend->SetVibration(pad.id, slot->VibrationLeft(), slot->VibrationRight());
    }
}

void Gamepad_Shutdown() {
    Gamepad_DeleteSlots();
    g_devices.clear();
    g_freeOther.clear();
    // The pointer is cleared before the SDL back end it may refer to is destroyed. A requested
    // back end stays noted for the next start.
    g_backend = nullptr;
    g_sdl.reset();
}

bool Gamepad_BackendLoaded() { return g_backend != nullptr; }

const RawGamepad* Gamepad_RawDevice(int32_t n) {
    if (g_backend == nullptr || n < 0) return nullptr;
    const std::span<const RawGamepad> pads = g_backend->Poll();
    return static_cast<size_t>(n) < pads.size() ? &pads[static_cast<size_t>(n)] : nullptr;
}

MappedValues Gamepad_ApplyMapping(const GamepadMapping& mapping, const RawGamepad& raw) {
    std::vector<bool> buttonsUsed(raw.buttons.size()), axesUsed(raw.axes.size());
    MappedValues mapped;
    for (int32_t element = 0; element < kMappedButtons; ++element) {
        // Position 16 would be the first stick axis, so the last round reads the back element
        // instead.
        const int32_t id = element < kElementLeftX ? element : kElementBack;
        mapped.buttons.push_back(Read(mapping.elements[id], raw, buttonsUsed, axesUsed, true));
    }
    for (int32_t id = kElementLeftX; id < kElementBack; ++id) {
        mapped.axes.push_back(Read(mapping.elements[id], raw, buttonsUsed, axesUsed, false));
    }
    // Leftovers keep their raw order: if a pad's mapping uses all its buttons but 10 and 11, these
    // become buttons 17 and 18.
    for (size_t i = 0; i < raw.buttons.size(); ++i) {
        if (!buttonsUsed[i]) mapped.buttons.push_back(raw.buttons[i]);
    }
    for (size_t i = 0; i < raw.axes.size(); ++i) {
        if (!axesUsed[i]) mapped.axes.push_back(raw.axes[i]);
    }
    return mapped;
}
