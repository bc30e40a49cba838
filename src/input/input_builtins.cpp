/*
 * Answers a game's keyboard, mouse and legacy joystick calls: arguments become integers or flags,
 * the input state, the window or the joystick layer is asked, and a real or a string goes into the
 * result. The key, button and wheel checks read the step copy of the input, while the direct key
 * and num lock calls ask the window at the moment of the call. Functions that clear or wait pump
 * the window's messages first, since the handlers run from there fill the input state. Functions
 * in the anonymous namespace are reached through its table, the others by name from outside.
 */
#include "input/input_builtins.h"

#include <chrono>
#include <thread>

#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "input/io_state.h"
#include "input/legacy_joystick.h"
#include "platform/game_window.h"

namespace {

// Numbers reach the game as reals, so the yes or no answers below are written as 1 and 0.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
void AnswerZero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
// Writes nothing to result, so the caller's initial value stands, unlike AnswerZero.
void DoNothing(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}

// Stored for the game; nothing on this platform reads it.
bool g_doubleClickEnabled = false;

// Check is a template argument, so one body serves the held, pressed and released checks and each
// instance still has the signature the table needs. The device is fixed at 0. Buttons -1 and 0
// pass through unchanged, as the Mouse_ checks take them for any button and no button.
template <int32_t (*Check)(int32_t, int32_t)>
void F_MouseCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Check(QBGI32(args, 0), 0));
}
void F_KeyboardCheckDirect(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Window_KeyHeldNow(QBGI32(args, 0)) ? 1 : 0);
}
void F_KeyboardGetNumlock(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, Window_NumLockOn() ? 1 : 0);
}
void F_KeyboardSetNumlock(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool wanted = QBGB(args, 0);
    // Acts only on a difference, so asking for the state already in force does not touch the key.
    if (wanted != Window_NumLockOn()) Window_SetNumLock(wanted);
}
void F_KeyboardKeyPress(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Passes on the down half only; the key's release takes a separate call to
    // F_KeyboardKeyRelease.
    Window_PostKey(QBGI32(args, 0), true);
}
void F_KeyboardKeyRelease(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Window_PostKey(QBGI32(args, 0), false);
}

// Pumps the window's messages until a key (or mouse button) went down since the call; the game does not step.
void WaitFor(uint32_t& counter) {
    // The key and button handlers raise the counter while messages are pumped. Comparing for a
    // difference, not for greater, still works when the unsigned counter wraps to 0.
    const uint32_t start = counter;
    for (;;) {
        Win32_ProcessMessages();
        // Tested before the sleep, so a press handled by the first pump ends the wait without a 50
        // ms delay.
        if (counter != start) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
void F_KeyboardWait(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // Zeroes the last key in both input copies before waiting, so that what the incoming copy
    // holds afterwards comes from a key handled during the wait. The step copy still reads 0 until
    // the next IO_Update.
    IO_SetLastKey(0);
    WaitFor(io::keyDownCount);
}
void F_MouseWait(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { WaitFor(io::buttonDownCount); }

// The legacy joystick: a joystick that is not plugged in answers 0 (an empty name, a direction at rest, no point of
// view).
void F_JoystickExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickReading reading;
    Answer(result, Joystick_Read(QBGI32(args, 0), &reading) ? 1 : 0);
}
void F_JoystickName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickCaps caps;
    Value_SetString(&result, Joystick_GetCaps(QBGI32(args, 0), &caps) ? caps.name.c_str() : "");
}
// Count is a pointer to the JoystickCaps member to report, which lets the axis and button counts
// share one body.
template <int32_t JoystickCaps::*Count>
void F_JoystickCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickCaps caps;
    Answer(result, Joystick_GetCaps(QBGI32(args, 0), &caps) ? caps.*Count : 0);
}
// Any capability beyond the x and y axes counts, as the old interface reported it.
void F_JoystickHasPov(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickCaps caps;
    Answer(result, Joystick_GetCaps(QBGI32(args, 0), &caps) && caps.caps != 0 ? 1 : 0);
}
void F_JoystickCheckButton(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t button = QBGI32(args, 1);
    JoystickReading reading;
    // The range test comes first because it keeps the shift within 0 to 31, and the reading is
    // looked at only once Joystick_Read has filled it. Button 1 is bit 0: with buttons at 4
    // (binary 100), button 3 shifts by 2 and is held, while button 1 is not.
    const bool held = button >= 1 && button <= 32 && Joystick_Read(QBGI32(args, 0), &reading) &&
                      (reading.buttons >> (button - 1) & 1u) != 0;
    Answer(result, held ? 1 : 0);
}
void F_JoystickDirection(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Joystick_Direction(QBGI32(args, 0)));
}
// -1 to 1 (a little above 1 at the far end).
template <int32_t Axis>
void F_JoystickPosition(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickReading reading;
    // A raw 0 gives -1, 32767 gives 0 and 65535 gives about 1.00003. A failed read answers 0.0,
    // the same as an axis at rest.
    Answer(result, Joystick_Read(QBGI32(args, 0), &reading) ? reading.axes[Axis] / 32767.0 - 1.0 : 0.0);
}
// Degrees; -1 when centred.
void F_JoystickPov(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    JoystickReading reading;
    // The reading is in hundredths of a degree, so 9000 becomes 90 and the fraction is dropped. A
    // failed read takes the centred value undivided.
    const uint32_t degrees = Joystick_Read(QBGI32(args, 0), &reading) ? reading.pov / 100 : kJoystickPovCentred;
    // Whatever lies above a full circle counts as centred: a pov of 65535 divides to 655 and
    // answers -1, while 36000 gives 360 and passes.
    Answer(result, degrees <= 360 ? static_cast<double>(degrees) : -1.0);
}

// Each row holds the game's name for the function, the function and its argument count. The
// functions listed here index args without looking at argc, so a count must cover the highest
// index its function reads, as the 2 of joystick_check_button does for args[1].
constexpr BuiltinSpec kSystemInputBuiltins[] = {
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_virtual_show", DoNothing, 4},
    {"keyboard_virtual_hide", DoNothing, 0},
    {"keyboard_virtual_status", AnswerZero, 0},
    {"keyboard_virtual_height", AnswerZero, 0},
    {"mouse_check_button", F_MouseCheck<Mouse_CheckButton>, 1},
    {"mouse_check_button_pressed", F_MouseCheck<Mouse_CheckButtonPressed>, 1},
    {"mouse_check_button_released", F_MouseCheck<Mouse_CheckButtonReleased>, 1},
    {"keyboard_wait", F_KeyboardWait, 0},
    {"mouse_wait", F_MouseWait, 0},
    {"joystick_exists", F_JoystickExists, 1},
    {"joystick_name", F_JoystickName, 1},
    {"joystick_axes", F_JoystickCount<&JoystickCaps::axes>, 1},
    {"joystick_buttons", F_JoystickCount<&JoystickCaps::buttons>, 1},
    {"joystick_has_pov", F_JoystickHasPov, 1},
    {"joystick_check_button", F_JoystickCheckButton, 2},
    {"joystick_direction", F_JoystickDirection, 1},
    {"joystick_xpos", F_JoystickPosition<0>, 1},
    {"joystick_ypos", F_JoystickPosition<1>, 1},
    {"joystick_zpos", F_JoystickPosition<2>, 1},
    {"joystick_rpos", F_JoystickPosition<3>, 1},
    {"joystick_upos", F_JoystickPosition<4>, 1},
    {"joystick_vpos", F_JoystickPosition<5>, 1},
    {"joystick_pov", F_JoystickPov, 1},
};

}  // namespace

void F_KeyboardCheck(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, IO_KeyCheck(QBGI32(args, 0)));
}
void F_KeyboardCheckPressed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, IO_KeyCheckPressed(QBGI32(args, 0)));
}
void F_KeyboardCheckReleased(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, IO_KeyCheckReleased(QBGI32(args, 0)));
}
void F_MouseWheelDown(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, IO_WheelDown(0)); }
void F_MouseWheelUp(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, IO_WheelUp(0)); }
void F_IoClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // Pumping first brings waiting messages into the input state, so the clear removes them too;
    // the other way round they would show up as fresh input in the next step.
    Win32_ProcessMessages();
    IO_Clear();
}
void F_IoHandle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { Win32_ProcessMessages(); }
void F_DeviceMouseDbclickEnable(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Without an argument the flag keeps its value, and args is not read.
    if (argc > 0) g_doubleClickEnabled = QBGB(args, 0);
}
void F_KeyboardClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Win32_ProcessMessages();
    IO_ClearKey(QBGI32(args, 0));
}
void F_KeyboardGetMap(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, IO_GetKeyMap(QBGI32(args, 0)));
}
void F_KeyboardSetMap(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    IO_SetKeyMap(QBGI32(args, 0), QBGI32(args, 1));
}
void F_KeyboardUnsetMap(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { IO_ResetKeyMap(); }
void F_MouseClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Win32_ProcessMessages();
    const int32_t button = QBGI32(args, 0);
    if (button == -1) {
        // -1 stands for all buttons, here as in the checks. Other numbers go on as they are, and
        // IO_ClearMouseButton ignores those outside 1 to kMouseButtons.
        for (int32_t b = 1; b <= kMouseButtons; ++b) IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(button, 0);
    }
}

// The span points at a constant table with static lifetime, so callers may keep it.
std::span<const BuiltinSpec> SystemInputBuiltins() { return kSystemInputBuiltins; }
