/*
 * Sets device state by hand, runs the input scripts and compares the globals they leave. Mouse
 * buttons and keys are set in io::step, while gamepad queries and the pointer position go to
 * replacement built-ins, the gamepad ones fed from PadButtons and Connected. Pointer and Buttons
 * run one fold before they read, so calling either is a step of its own, and state not reset
 * between calls carries over to the next. Other tests call the setters through Run and read the
 * options, the gamepad array and the log.
 */
#include "game/shell/universal_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "input/io_state.h"

namespace universal_input_test {

using kzl::Value;

constexpr int kPad = 2;  // the slot of the gamepad in use
constexpr int vk_space = 32, vk_left = 37, vk_up = 38, vk_right = 39, vk_down = 40;
constexpr int kKeyA = 65, kKeyD = 68, kKeyS = 83, kKeyW = 87;
constexpr int gp_face1 = 32769, gp_start = 32778, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783,
              gp_padr = 32784;

// The gamepad in use: its buttons' values by code (a held button is 1, analogue ones anywhere from 0 to 1); the
// slots connected; and the pointer of each mouse device at (100 + device, 200 + device).
std::map<int, double> PadButtons;
std::vector<int> Connected;

double PadButton(TaggedValue* args) {
    // A query for a slot other than 2 reads 0, which is how the tests can tell that
    // MainSetUnivInput passes PlayerGamepadNum on.
    if (Value_GetReal(&args[0]) != kPad) return 0;
    const auto found = PadButtons.find(static_cast<int>(Value_GetReal(&args[1])));
    // A button missing from the map is up, so a test lists just the ones it holds.
    return found != PadButtons.end() ? found->second : 0;
}
void ButtonCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, PadButton(args) > 0.5 ? 1 : 0);
}
void ButtonValue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, PadButton(args));
}
void IsConnected(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int slot = static_cast<int>(Value_GetReal(&args[0]));
    Value_InitReal(&result, std::find(Connected.begin(), Connected.end(), slot) != Connected.end() ? 1 : 0);
}
// The two offsets keep x and y apart, and adding the device number shows which device was asked:
// device 0 gives 100 and 200, device 1 would give 101 and 201.
template <int Offset>
void MousePosition(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Offset + Value_GetReal(&args[0]));
}

// The flags a step of MainSetUnivInput leaves.
struct Flags {
    double pressed, released, pressing;
    bool operator==(const Flags&) const = default;
};
// The tests fill this by position, so the order of the fields is part of every expected value:
// confirm, start, skip, up, down, left, right, input event.
struct Keys {
    double confirm, start, skip, up, down, left, right, anyInputEvent;
    bool operator==(const Keys&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "pressed " << f.pressed << ", released " << f.released << ", pressing " << f.pressing;
}
std::ostream& operator<<(std::ostream& out, const Keys& k) {
    return out << "confirm " << k.confirm << ", start " << k.start << ", skip " << k.skip << ", up " << k.up
               << ", down " << k.down << ", left " << k.left << ", right " << k.right << ", any "
               << k.anyInputEvent;
}

class UniversalInput : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // io::step is a global and outlives a test, so it is cleared here and again in TearDown; a
        // key left down would otherwise carry into the next test.
        io::step = {};
        PadButtons.clear();
        Connected.clear();
        devices.Replace("gamepad_button_check", ButtonCheck);
        devices.Replace("gamepad_button_value", ButtonValue);
        devices.Replace("gamepad_is_connected", IsConnected);
        devices.Replace("device_mouse_x", MousePosition<100>);
        devices.Replace("device_mouse_y", MousePosition<200>);
        // Gamepad absent and keyboard present is the starting point; tests of the gamepad switch
        // the first flag on. The slot number is set either way, so the flag alone decides whether
        // the gamepad is asked.
        Global(var::MachineGamepadPresent) = 0;
        Global(var::MachineKeyboardPresent) = 1;
        Global(var::PlayerGamepadNum) = kPad;
    }
    void TearDown() override {
        io::step = {};
        GameCodeTest::TearDown();
    }

    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }
    // One step of the universal input with the state as set.
    void Fold() { EXPECT_EQ(Run(kzl_Script_MainSetUnivInput).Real(), 0); }
    Flags Pointer() {
        Fold();
        return {Number(var::UnivPressed), Number(var::UnivReleased), Number(var::UnivPressing)};
    }
    Keys Buttons() {
        Fold();
        return {Number(var::UnivConfirm), Number(var::UnivStart), Number(var::UnivKbSkip),
                Number(var::UnivUp),      Number(var::UnivDn),    Number(var::UnivLeft),
                Number(var::UnivRight),   Number(var::UnivAnyInputEvent)};
    }
    static void Hold(std::initializer_list<int> keys) {
        // Marks the keys as held and nothing more: a release in the step has to be set separately.
        for (int key : keys) io::step.keyDown[key] = 1;
    }

    game_testing::ReplacedBuiltins devices;
};

TEST_F(UniversalInput, ThePointerIsTheMouseDeviceInTheRoom) {
    Fold();
    EXPECT_EQ(Number(var::UnivX), 100);
    EXPECT_EQ(Number(var::UnivY), 200);
}

// The left or the right button of device 0; a press in the step hides a release in the same step, and touches on
// the other devices count for nothing.
TEST_F(UniversalInput, TheButtonFlagsFollowTheMouseDeviceOnly) {
    const struct {
        const char* what;
        int device, button;
        bool pressed, released, down;
        Flags flags;
    } cases[] = {
        {"left pressed", 0, 1, true, false, true, {1, 0, 1}},
        {"right pressed", 0, 2, true, false, true, {1, 0, 1}},
        {"left released", 0, 1, false, true, false, {0, 1, 0}},
        {"right released", 0, 2, false, true, false, {0, 1, 0}},
        {"right held", 0, 2, false, false, true, {0, 0, 1}},
        {"down and up in one step", 0, 1, true, true, false, {1, 0, 0}},
        {"middle button", 0, 3, true, true, true, {0, 0, 0}},
        {"touch on device 1", 1, 1, true, true, true, {0, 0, 0}},
        {"touch on device 4", 4, 1, true, false, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        io::step = {};
        // Button codes start at 1 and the arrays at 0, so the left button, code 1, is at index 0.
        io::step.buttonPressed[c.device][c.button - 1] = c.pressed;
        io::step.buttonReleased[c.device][c.button - 1] = c.released;
        io::step.buttonDown[c.device][c.button - 1] = c.down;
        EXPECT_EQ(Pointer(), c.flags) << c.what;
    }
}

TEST_F(UniversalInput, APressAndReleaseInOneStepIsNoInputEvent) {
    io::step.buttonPressed[0][0] = io::step.buttonReleased[0][0] = 1;
    Fold();
    EXPECT_EQ(Number(var::UnivPressed), 1);
    // The press hides the release, UnivReleased stays 0, and no key went up, so nothing raises the
    // event. The second half sets the release alone and gets it.
    EXPECT_EQ(Number(var::UnivAnyInputEvent), 0);
    io::step = {};
    io::step.buttonReleased[0][0] = 1;
    Fold();
    EXPECT_EQ(Number(var::UnivAnyInputEvent), 1);
}

// Confirm, start and skip come together; the input event comes in the step the key goes up, and only once a
// keyboard has been seen.
TEST_F(UniversalInput, TheSpaceBarConfirmsStartsAndSkipsAndItsReleaseIsTheInputEvent) {
    Hold({vk_space});
    // Held down, the space bar gives the first three flags but no input event, since no gamepad is
    // present and no key went up.
    EXPECT_EQ(Buttons(), (Keys{1, 1, 1, 0, 0, 0, 0, 0}));
    io::step.keyDown[vk_space] = 0;
    io::step.keyReleased[vk_space] = 1;
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 0, 0, 0, 1}));
    // The released key is still set in io::step; just the presence flag changes, and that is
    // enough to take the event away.
    Global(var::MachineKeyboardPresent) = 0;
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(UniversalInput, TheArrowsAndTheLettersGiveTheDirections) {
    const struct {
        int key;
        Keys keys;
    } cases[] = {
        {vk_up, {0, 0, 0, 1, 0, 0, 0, 0}},   {kKeyW, {0, 0, 0, 1, 0, 0, 0, 0}},
        {vk_down, {0, 0, 0, 0, 1, 0, 0, 0}}, {kKeyS, {0, 0, 0, 0, 1, 0, 0, 0}},
        {vk_left, {0, 0, 0, 0, 0, 1, 0, 0}}, {kKeyA, {0, 0, 0, 0, 0, 1, 0, 0}},
        {vk_right, {0, 0, 0, 0, 0, 0, 1, 0}}, {kKeyD, {0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        io::step = {};
        Hold({c.key});
        EXPECT_EQ(Buttons(), c.keys) << c.key;
    }
}

// The gamepad is asked first; the keyboard fills what it left at 0.
TEST_F(UniversalInput, TheGamepadComesFirstAndTheKeyboardFillsWhatItLeft) {
    Global(var::MachineGamepadPresent) = 1;
    PadButtons[gp_padu] = 1;
    Hold({kKeyS, vk_left});
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 1, 1, 1, 0, 0}));
    // Start held and face button 1 up: confirm follows the space bar.
    PadButtons = {{gp_start, 1}};
    io::step = {};
    EXPECT_EQ(Buttons(), (Keys{0, 1, 0, 0, 0, 0, 0, 0}));
    Hold({vk_space});
    // The last 1 comes without a key release: with a gamepad present, confirm counts as an input
    // event even if the space bar gave it.
    EXPECT_EQ(Buttons(), (Keys{1, 1, 1, 0, 0, 0, 0, 1}));
    // The rest of the d-pad; with no pad in use (slot -4) the gamepad gives nothing.
    PadButtons = {{gp_padr, 1}, {gp_padd, 1}, {gp_padl, 1}};
    io::step = {};
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 1, 1, 1, 0}));
    Global(var::PlayerGamepadNum) = -4;
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 0, 0, 0, 0}));
}

// An analogue button counts from 0.1 up; face button 1 held confirms, starts and is an input event in every step.
TEST_F(UniversalInput, AHeldFaceButtonConfirmsInEveryStep) {
    Global(var::MachineGamepadPresent) = 1;
    PadButtons = {{gp_face1, 0.1}};
    // Exactly 0.1 is not enough, as the comparison is strict.
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 0, 0, 0, 0}));
    PadButtons = {{gp_face1, 0.2}};
    // Start is 1 because it takes over confirm; skip stays 0 because it belongs to the space bar.
    for (int step = 0; step < 3; ++step) EXPECT_EQ(Buttons(), (Keys{1, 1, 0, 0, 0, 0, 0, 1})) << step;
    // Without a gamepad in use the pad is not asked.
    Global(var::MachineGamepadPresent) = 0;
    EXPECT_EQ(Buttons(), (Keys{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(UniversalInput, APointerKindSetInAStepLastsUntilTheNextFold) {
    Fold();
    EXPECT_EQ(Run(kzl_Script_MainSetInput, 2).Real(), 0);
    EXPECT_EQ(Number(var::UnivMouseType), 2);
    Fold();
    const Value kind = Global(var::UnivMouseType);
    // The fold stores a 64-bit integer, not a real, so the kind of the value is checked along with
    // the number; MainSetInput then stores 7.5 unrounded.
    EXPECT_EQ(kind.Raw()->kind, VALUE_INT64);
    EXPECT_EQ(kind.Int64(), 1);
    Run(kzl_Script_MainSetInput, 7.5);
    EXPECT_EQ(Number(var::UnivMouseType), 7.5);
}

TEST_F(UniversalInput, TheKeyboardOptionIsHeldBetweenMinusOneAndOne) {
    const struct {
        double value, stored;
    } cases[] = {{-3, -1}, {0.5, 0.5}, {4, 1}, {0, 0}};
    for (const auto& c : cases) {
        Global(var::CfgUpdateHdr) = 0;
        EXPECT_EQ(Run(kzl_Script_MainSetKeyboard, c.value).Real(), 0);
        EXPECT_EQ(Number(var::CfgKeyboard), c.stored) << c.value;
        EXPECT_EQ(Number(var::CfgUpdateHdr), 1);
    }
}

TEST_F(UniversalInput, WithoutResetTheGamepadOptionIsAllThatChanges) {
    // A plain 7 marks the array variable: a reset would replace it, so finding 7 again shows that
    // the branch was skipped. Slot 0 is connected for the same reason, as a reset would log it.
    Global(var::GamepadArr) = 7;
    Global(var::CfgUpdateHdr) = 0;
    Connected = {0};
    EXPECT_EQ(Run(kzl_Script_MainSetGamepad, 0, 5).Real(), 0);
    EXPECT_EQ(Number(var::CfgGamepadEnabled), 1);
    EXPECT_EQ(Number(var::CfgUpdateHdr), 1);
    EXPECT_EQ(Number(var::GamepadArr), 7);
    EXPECT_EQ(Number(var::PlayerGamepadNum), kPad);
    EXPECT_TRUE(Logged().empty());
    Run(kzl_Script_MainSetGamepad, 0, -2);
    EXPECT_EQ(Number(var::CfgGamepadEnabled), 0);
}

TEST_F(UniversalInput, AResetForgetsThePadInUseAndLogsTheConnectedSlots) {
    Global(var::GamepadArr) = game_testing::Array({5, 6, 7, 8, 9});
    // Slot 4 is connected but lies past the four slots 0 to 3, so it must not appear in the log;
    // the fifth array cell must go as well.
    Connected = {1, 3, 4};
    Run(kzl_Script_MainSetGamepad, 1, 1);
    EXPECT_EQ(game_testing::Numbers(Global(var::GamepadArr)), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), -4);
    EXPECT_EQ(Number(var::CfgGamepadEnabled), 1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"[FYI: Gamepad 1 Is Connected] \n",
                                                  "[FYI: Gamepad 3 Is Connected] \n"}));
}

}  // namespace universal_input_test
