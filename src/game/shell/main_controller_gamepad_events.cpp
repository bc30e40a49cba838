#include "game/shell/main_controller_gamepad_events.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"

using kzl::Value;

namespace {

constexpr int kAsyncMapKind = 1;  // the ds_exists kind of a map
constexpr int kGamepadSlots = 4;
constexpr int kNoGamepad = -4;
constexpr double kAxisDeadZone = 0.2;
constexpr double kButtonThreshold = 0.1;

// The entry of GamepadArr a pad index names: a whole number of one of the game's slots, none for anything else
// (the index comes from the event's map, whatever it holds; the runner sends -1 for a pad it no longer lists).
std::optional<int32_t> PadEntry(const Value& pad) {
    const int32_t kind = pad.Raw()->kind;
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64) return std::nullopt;
    const double slot = pad.Real();
    if (!(slot >= 0 && slot < kGamepadSlots) || slot != std::floor(slot)) return std::nullopt;
    return static_cast<int32_t>(slot);
}

// The lowest connected slot becomes the player's pad, none when no pad is connected.
void SelectGamepad(kzl::Scope& s) {
    s.Global(var::PlayerGamepadNum) = kNoGamepad;
    for (int slot = 0; slot < kGamepadSlots; ++slot) {
        if (!fn::gamepad_is_connected(s, slot)) continue;
        s.Global(var::PlayerGamepadNum) = slot;
        kzl::CallScript(s, kzl_Script_ILog, Value("Selecting Gamepad number ") + fn::string(s, slot));
        kzl::CallScript(s, kzl_Script_ILog, Value("Gamepad type: ") + fn::gamepad_get_description(s, slot));
        break;
    }
    const bool present = s.Global(var::CfgGamepadEnabled) == 1 && s.Global(var::PlayerGamepadNum) != kNoGamepad;
    s.Global(var::MachineGamepadPresent) = present ? 1 : 0;
}

}  // namespace

// Only an arrival or a loss re-chooses the pad: any other System event leaves the player's pad as it is.
void kzl_Object_ObjMain_Other_75(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Other_75");
    const Value event = s.Var(builtin_var::async_load);
    if (s.Global(var::CfgGamepadEnabled) == 0 || !fn::ds_exists(s, event, kAsyncMapKind)) return;
    const Value type = fn::ds_map_find_value(s, event, "event_type");
    if (fn::is_undefined(s, type)) return;
    if (type == "gamepad discovered") {
        const Value pad = fn::ds_map_find_value(s, event, "pad_index");
        kzl::CallScript(s, kzl_Script_ILog, Value("Asynch: GamePad Discovered at pad: ") + fn::string(s, pad));
        fn::gamepad_set_axis_deadzone(s, pad, kAxisDeadZone);
        fn::gamepad_set_button_threshold(s, pad, kButtonThreshold);
        if (const auto entry = PadEntry(pad)) s.Global(var::GamepadArr).SetElement(*entry, 1);
    } else if (type == "gamepad lost") {
        const Value pad = fn::ds_map_find_value(s, event, "pad_index");
        kzl::CallScript(s, kzl_Script_ILog, Value("Asynch: GamePad Lost at pad: ") + fn::string(s, pad));
        if (const auto entry = PadEntry(pad)) s.Global(var::GamepadArr).SetElement(*entry, 0);
    } else {
        kzl::CallScript(s, kzl_Script_ILog, Value("Asynch: Event = ") + fn::string(s, type));
        return;
    }
    SelectGamepad(s);
}
