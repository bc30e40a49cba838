/*
 * Gives scripts their gamepad functions, which read and change the numbered slots and the mapping
 * database. A slot function looks its slot up from argument 0, and an index without a slot gets a
 * neutral answer or is ignored. Button and axis functions first turn the script's constant into a
 * code for that slot's layout. The values they read are those Gamepad_Update last fed in, so
 * calling them does not itself poll a device. One table ties script names to functions, and
 * Gamepad_Register hands it over before it fills the mapping database.
 */
#include "input/gamepad_builtins.h"

#include <functional>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "input/gamepad.h"
#include "input/gamepad_devices.h"
#include "input/gamepad_mapping.h"

namespace {

constexpr const char* kOutOfRange = "device index out of range";

// Set once and not cleared here, so the message does not return even if a back end is started and
// shut down later.
bool g_missingWarned = false;

// Without a back end the reading built-ins say so once per run, then go on.
void WarnIfMissing() {
    if (Gamepad_BackendLoaded() || g_missingWarned) return;
    g_missingWarned = true;
    debugOutputConsole.Output("!!!!! %s not found. Gamepad support disabled", "SDL joystick");
}

// Flags, counts and readings all leave as reals, so a true check reaches the script as 1.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// Gives null for an index outside the table and for an empty slot, so callers test the pointer
// before use.
Gamepad* SlotArg(TaggedValue* args) { return Gamepad_Slot(QBGI32(args, 0)); }

void F_GamepadIsSupported(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Gamepad_BackendLoaded() ? 1 : 0);
}
// Counts the slots in the table, connected or not: a script loops over this count and asks for
// each slot's connection itself.
void F_GamepadGetDeviceCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Gamepad_Count());
}
// A number or flag of the slot; 0 for a bad slot.
template <auto Read>
void F_SlotNumber(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // std::invoke accepts member functions and data members alike, so one template serves both
    // Connected() and the plain field buttonThreshold. The result widens to double, whether it was
    // a bool, an integer or a float.
    const Gamepad* slot = SlotArg(args);
    Answer(result, slot != nullptr ? std::invoke(Read, *slot) : 0);
}
void F_GamepadGetDescription(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const Gamepad* slot = SlotArg(args);
    Value_SetString(&result, slot != nullptr ? slot->Description().c_str() : "");
}
// Sets the slot's threshold or dead zone; a value outside 0 to 1 is reported and changes nothing.
template <float Gamepad::*Field>
void SetUnitValue(TaggedValue& result, TaggedValue* args, const char* rangeMessage) {
    // The answer is set first, so a bad slot, a rejected value and a successful change all leave a
    // defined result of 0.
    Answer(result, 0);
    Gamepad* slot = SlotArg(args);
    if (slot == nullptr) return;
    const double value = QBGR(args, 1);
    // Both ends are accepted: 0 and 1 are stored, while 1.01 is reported and the old value stays.
    if (value < 0 || value > 1) Error_Report(rangeMessage, false);
    else slot->*Field = static_cast<float>(value);
}
void F_GamepadSetButtonThreshold(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetUnitValue<&Gamepad::buttonThreshold>(result, args, "Button threshold is outside the accepted range");
}
void F_GamepadSetAxisDeadzone(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetUnitValue<&Gamepad::axisDeadzone>(result, args, "Axis dead zone is outside the accepted range");
}

// The button checks and value: the translated code of the slot's layout.
template <auto Check>
void F_GamepadButton(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The warning does not end the call. Slots may still exist without a back end, and the check
    // then reads what they hold.
    WarnIfMissing();
    // The index is kept beside the slot pointer because the translation depends on the slot's
    // number as well as on the script's constant.
    const int32_t index = QBGI32(args, 0);
    const Gamepad* slot = Gamepad_Slot(index);
    Answer(result, slot != nullptr ? (slot->*Check)(Gamepad_TranslateButton(index, QBGI32(args, 1))) : 0);
}
void F_GamepadAxisValue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    const int32_t index = QBGI32(args, 0);
    const Gamepad* slot = Gamepad_Slot(index);
    Answer(result, slot != nullptr ? slot->AxisValue(Gamepad_TranslateAxis(index, QBGI32(args, 1))) : 0);
}
void F_GamepadHatValue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    const Gamepad* slot = SlotArg(args);
    // Hat directions are bits that can be combined: up (1) with right (2) answers 3. The cast
    // makes the answer an unsigned number.
    Answer(result, slot != nullptr ? static_cast<uint32_t>(slot->HatValue(QBGI32(args, 1))) : 0);
}

void F_GamepadRemoveMapping(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (Gamepad* slot = SlotArg(args)) slot->RemoveMapping();
}
// Changes only this slot's own mapping and leaves the database alone. A text that does not parse
// passes none on, which removes the slot's own mapping.
void F_GamepadTestMapping(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (Gamepad* slot = SlotArg(args)) slot->TestMapping(QBGS(args, 1));
}
void F_GamepadGetMapping(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const Gamepad* slot = SlotArg(args);
    // Tells a bad index from a slot that merely has no mapping, so a script must compare the text
    // with both messages before parsing it.
    if (slot == nullptr)
        Value_SetString(&result, kOutOfRange);
    else if (slot->Mapping() == nullptr)
        Value_SetString(&result, "no mapping");
    else
        Value_SetString(&result, Mapping_ToText(*slot->Mapping()).c_str());
}
void F_GamepadGetGuid(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const Gamepad* slot = SlotArg(args);
    Value_SetString(&result, slot != nullptr ? slot->GuidText().c_str() : kOutOfRange);
}
// Only the slot's strengths change here; Gamepad_Update sends them to the device on its next pass,
// and again each step.
void F_GamepadSetVibration(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    if (Gamepad* slot = SlotArg(args)) slot->SetVibration(QBGF(args, 1), QBGF(args, 2));
}
// The new record goes in as the newest and so wins over older ones with the same GUID. Attach
// searches the database when a device takes its slot, so adding mappings before the device appears
// is what makes them count.
void F_GamepadAddHardwareMappingFromString(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    if (std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne(text))
        Mapping_Add(std::move(mapping));
    else
        releaseConsole.Output("Unable to parse mapping string - %.*s\n", static_cast<int>(kMappingLineLimit), text);
}
// Answers how many mappings were added, so 0 covers both a missing file and one without a usable
// line.
void F_GamepadAddHardwareMappingFromFile(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Mapping_LoadFile(QBGS(args, 0)));
}
void F_GamepadGetHardwareMappings(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_SetString(&result, Mapping_DatabaseText().c_str());
}
// No pad here has a light to colour.
void F_GamepadSetColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    if (SlotArg(args) == nullptr) return;
    // Keeps the low 24 bits and sets bit 24: a colour of 0xFF123456 is printed as 0x1123456.
    debugOutputConsole.Output("setting pad color to 0x%x\n", (QBGU32(args, 1) & 0xFFFFFFu) | 0x1000000u);
}
// No option exists for any pad here: setting and getting report the missing option.
void F_GamepadSetOption(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    // Set before the slot check, so a bad slot answers false too.
    Value_InitBool(&result, false);
    if (SlotArg(args) == nullptr) return;
    debugOutputConsole.Output("Failed to set option '%s' for gamepad %d.\n", QBGS(args, 1), QBGI32(args, 0));
}
void F_GamepadGetOption(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    WarnIfMissing();
    // Undefined is the answer on both paths, with or without a slot.
    Value_InitUndefined(&result);
    if (SlotArg(args) == nullptr) return;
    debugOutputConsole.Output("Could not get option '%s' for gamepad %d.\n", QBGS(args, 1), QBGI32(args, 0));
}

// Each row holds the script name, the function and its argument count. The functions index args
// without checking, so the count must cover the highest index read: vibration reads args[1] and
// args[2] and therefore needs 3.
constexpr BuiltinSpec kGamepadBuiltins[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
    {"gamepad_is_connected", F_SlotNumber<&Gamepad::Connected>, 1},
    {"gamepad_get_description", F_GamepadGetDescription, 1},
    {"gamepad_get_button_threshold", F_SlotNumber<&Gamepad::buttonThreshold>, 1},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
    {"gamepad_get_axis_deadzone", F_SlotNumber<&Gamepad::axisDeadzone>, 1},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
    {"gamepad_button_count", F_SlotNumber<&Gamepad::ButtonCount>, 1},
    {"gamepad_button_check", F_GamepadButton<&Gamepad::ButtonDown>, 2},
    {"gamepad_button_check_pressed", F_GamepadButton<&Gamepad::ButtonPressed>, 2},
    {"gamepad_button_check_released", F_GamepadButton<&Gamepad::ButtonReleased>, 2},
    {"gamepad_button_value", F_GamepadButton<&Gamepad::ButtonValue>, 2},
    {"gamepad_axis_count", F_SlotNumber<&Gamepad::AxisCount>, 1},
    {"gamepad_axis_value", F_GamepadAxisValue, 2},
    {"gamepad_hat_value", F_GamepadHatValue, 2},
    {"gamepad_hat_count", F_SlotNumber<&Gamepad::HatCount>, 1},
    {"gamepad_remove_mapping", F_GamepadRemoveMapping, 1},
    {"gamepad_test_mapping", F_GamepadTestMapping, 2},
    {"gamepad_get_mapping", F_GamepadGetMapping, 1},
    {"gamepad_get_guid", F_GamepadGetGuid, 1},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3},
    {"gamepad_add_hardware_mapping_from_string", F_GamepadAddHardwareMappingFromString, 1},
    {"gamepad_add_hardware_mapping_from_file", F_GamepadAddHardwareMappingFromFile, 1},
    {"gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0},
    {"gamepad_set_color", F_GamepadSetColour, 2},
    {"gamepad_set_colour", F_GamepadSetColour, 2},
    {"gamepad_set_option", F_GamepadSetOption, 3},
    {"gamepad_get_option", F_GamepadGetOption, 2},
};

}  // namespace

// The span views a constant array with static lifetime, so it may be kept for the whole run.
std::span<const BuiltinSpec> GamepadBuiltins() { return kGamepadBuiltins; }

void Gamepad_Register() {
    Function_AddGroup(GamepadBuiltins());
    // Has to run before devices are attached, because Attach decides between a standard and
    // another slot by looking the GUID up in the database.
    Mapping_LoadDefaults();
}
