/*
 * Folds mouse, gamepad and keyboard state into the Univ globals, and holds the setters for the
 * pointer kind and the device options. MainSetUnivInput clears its flags, takes the mouse, then
 * the gamepad if one is present, then the keyboard for flags still at 0, and last derives the
 * input event from the results. That order decides which device wins. MainSetInput changes a value
 * that the next fold resets, while the keyboard and gamepad setters clamp an option and raise
 * CfgUpdateHdr.
 */
#include "game/shell/universal_input.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int mb_left = 1;
constexpr int mb_right = 2;
constexpr int vk_anykey = 1;
constexpr int vk_space = 32;
constexpr int vk_left = 37;
constexpr int vk_up = 38;
constexpr int vk_right = 39;
constexpr int vk_down = 40;
constexpr int kKeyA = 65, kKeyD = 68, kKeyS = 83, kKeyW = 87;
constexpr int gp_face1 = 32769;
constexpr int gp_start = 32778;
constexpr int gp_padu = 32781;
constexpr int gp_padd = 32782;
constexpr int gp_padl = 32783;
constexpr int gp_padr = 32784;
constexpr double kAnalogueDown = 0.1;  // an analogue button counts from here up
constexpr int kMouseDeviceCount = 1;   // only the mouse, device 0, moves the pointer flags
constexpr int kGamepadSlots = 4;
constexpr int kNoGamepad = -4;

// A built-in check of the mouse device's left button, else its right one.
bool EitherButton(kzl::Scope& s, const kzl::Builtin& check, int device) {
    return static_cast<bool>(check(s, device, mb_left)) || static_cast<bool>(check(s, device, mb_right));
}

// The arrow key, else the letter; 0 or 1.
int EitherKey(kzl::Scope& s, int arrow, int letter) {
    return fn::keyboard_check(s, arrow) || fn::keyboard_check(s, letter) ? 1 : 0;
}

}  // namespace

TaggedValue& kzl_Script_MainSetUnivInput(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainSetUnivInput");
    s.Global(var::UnivX) = fn::device_mouse_x(s, 0);
    s.Global(var::UnivY) = fn::device_mouse_y(s, 0);
    s.Global(var::UnivPressed) = 0;
    s.Global(var::UnivReleased) = 0;
    s.Global(var::UnivPressing) = 0;
    for (int i = 0; i < kMouseDeviceCount; ++i) {
        // A press wins over a release in the same step: a button that goes down and up within one
        // step gives UnivPressed 1 and UnivReleased 0.
        if (EitherButton(s, fn::device_mouse_check_button_pressed, i)) {
            s.Global(var::UnivPressed) = 1;
        } else if (EitherButton(s, fn::device_mouse_check_button_released, i)) {
            s.Global(var::UnivReleased) = 1;
        }
        // Stands apart from the pair above, so a press and UnivPressing can both be 1 in the same
        // step.
        if (EitherButton(s, fn::device_mouse_check_button, i)) s.Global(var::UnivPressing) = 1;
    }
    s.Global(var::UnivConfirm) = 0;
    s.Global(var::UnivStart) = 0;
    s.Global(var::UnivUp) = 0;
    s.Global(var::UnivDn) = 0;
    s.Global(var::UnivLeft) = 0;
    s.Global(var::UnivRight) = 0;
    if (Value(s.Global(var::MachineGamepadPresent))) {
        const Value pad = s.Global(var::PlayerGamepadNum);
        s.Global(var::UnivUp) = fn::gamepad_button_check(s, pad, gp_padu);
        s.Global(var::UnivDn) = fn::gamepad_button_check(s, pad, gp_padd);
        s.Global(var::UnivLeft) = fn::gamepad_button_check(s, pad, gp_padl);
        s.Global(var::UnivRight) = fn::gamepad_button_check(s, pad, gp_padr);
        if (Value(s.Global(var::UnivStart)) == 0) {
            // Strictly greater: 0.1 itself gives 0 and 0.2 gives 1.
            s.Global(var::UnivStart) = fn::gamepad_button_value(s, pad, gp_start) > kAnalogueDown ? 1 : 0;
        }
        if (Value(s.Global(var::UnivConfirm)) == 0) {
            s.Global(var::UnivConfirm) = fn::gamepad_button_value(s, pad, gp_face1) > kAnalogueDown ? 1 : 0;
        }
    }
    if (Value(s.Global(var::UnivConfirm)) == 0) s.Global(var::UnivConfirm) = fn::keyboard_check(s, vk_space);
    // Asks the space bar alone, so a gamepad confirm leaves UnivKbSkip at 0.
    s.Global(var::UnivKbSkip) = fn::keyboard_check(s, vk_space);
    // Needs UnivConfirm in its final state. Face button 1 at 0.2 gives confirm 1 and so start 1,
    // while the start button alone leaves confirm at 0.
    if (Value(s.Global(var::UnivStart)) == 0) s.Global(var::UnivStart) = s.Global(var::UnivConfirm);
    if (Value(s.Global(var::UnivRight)) == 0) s.Global(var::UnivRight) = EitherKey(s, vk_right, kKeyD);
    if (Value(s.Global(var::UnivLeft)) == 0) s.Global(var::UnivLeft) = EitherKey(s, vk_left, kKeyA);
    if (Value(s.Global(var::UnivUp)) == 0) s.Global(var::UnivUp) = EitherKey(s, vk_up, kKeyW);
    if (Value(s.Global(var::UnivDn)) == 0) s.Global(var::UnivDn) = EitherKey(s, vk_down, kKeyS);
    // Puts the kind back to 1, as a 64-bit integer, whatever MainSetInput stored since the last
    // fold.
    s.Global(var::UnivMouseType) = Value::Int64(1);
    int anyInputEvent = 0;
    // A pointer release settles it. Otherwise the keyboard is asked, and for a release, so holding
    // a key down is no event in this branch.
    if (Value(s.Global(var::UnivReleased))) {
        anyInputEvent = 1;
    } else if (Value(s.Global(var::MachineKeyboardPresent))) {
        anyInputEvent = fn::keyboard_check_released(s, vk_anykey) > 0.5 ? 1 : 0;
    }
    // UnivConfirm may come from the space bar as well, so with a gamepad present a held space bar
    // is an input event in each step, not just when it goes up.
    if (anyInputEvent == 0 && Value(s.Global(var::MachineGamepadPresent)) && Value(s.Global(var::UnivConfirm))) {
        anyInputEvent = 1;
    }
    s.Global(var::UnivAnyInputEvent) = anyInputEvent;
    return Return(result, 0);
}

// No range check: the kind is stored as given, whole number or not.
TaggedValue& kzl_Script_MainSetInput(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetInput");
    s.Global(var::UnivMouseType) = Argument(argc, args, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetKeyboard(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetKeyboard");
    // Clamps without rounding: 0.5 stays 0.5, -3 becomes -1 and 4 becomes 1.
    s.Global(var::CfgKeyboard) = fn::clamp(s, Argument(argc, args, 0), -1, 1);
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetGamepad(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGamepad");
    if (Argument(argc, args, 0)) {
        // Replacing the old array by 0 first drops its cells, so the loop builds one of exactly
        // four; a five-cell array does not keep its fifth.
        s.Global(var::GamepadArr) = 0;
        s.Global(var::PlayerGamepadNum) = kNoGamepad;
        for (int i = 0; i < kGamepadSlots; ++i) {
            s.Global(var::GamepadArr).SetElement(i, 0);
            if (fn::gamepad_is_connected(s, i)) {
                kzl::CallScript(s, kzl_Script_ILog, Value("FYI: Gamepad ") + fn::string(s, i) + " Is Connected");
            }
        }
    }
    // Runs with or without a reset; 5 is stored as 1 and -2 as 0.
    s.Global(var::CfgGamepadEnabled) = fn::clamp(s, Argument(argc, args, 1), 0, 1);
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}
