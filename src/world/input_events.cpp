/*
 * Turns the step's keyboard, joystick and mouse state into object events. The three Handle
 * functions poll keys and buttons and pass each hit on as an event subtype, either to all
 * instances of the listed objects or just to those under the mouse. The point tests share
 * roomMouseX and roomMouseY, so HandleMouse refreshes these before it sends a mouse event. Enter
 * and leave are told from a small state word kept in each instance, which is brought up to date
 * for all listed instances before either event runs.
 */
#include "world/input_events.h"

#include "collision/instance_collision.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "input/io_state.h"
#include "input/legacy_joystick.h"
#include "world/event_pass.h"
#include "world/gestures.h"
#include "world/run_state.h"
#include "world/window_position.h"

namespace {

// Keys below this get no events of their own; subtypes 0 and 1 carry the no-key and any-key
// summaries instead.
constexpr int32_t kFirstEventKey = 8;
constexpr int32_t kNoKey = 0;
constexpr int32_t kAnyKey = 1;
constexpr int32_t kGlobalButton = 49;   // + button: 50 left, 51 right, 52 middle
constexpr int32_t kPress = 3;           // + button: 4 left, 5 right, 6 middle
constexpr int32_t kGlobalPress = 52;    // + button: 53 to 55
constexpr int32_t kRelease = 6;         // + button: 7 left, 8 right, 9 middle
constexpr int32_t kGlobalRelease = 55;  // + button: 56 to 58

// The joystick events of joysticks 1 and 2: left, right, up and down from the first subtype, buttons 1 to 8 after
// the second. A stick counts as pushed beyond these positions.
constexpr int32_t kJoystickLeft[2] = {16, 31};
// Button n adds n: button 1 of joystick 1 is subtype 21, button 8 of joystick 2 is 43.
constexpr int32_t kJoystickButton[2] = {20, 35};
constexpr int32_t kJoystickEventButtons = 8;
constexpr uint32_t kJoystickLow = 20000;
constexpr uint32_t kJoystickHigh = 44000;

// Lets HandleJoystick skip reading the devices when no object listens to a joystick subtype.
bool AnyJoystickEvent() {
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t subtype = kJoystickLeft[j]; subtype < kJoystickLeft[j] + 4; ++subtype) {
            if (EventObjectList_Get(EVENT_MOUSE, subtype).count > 0) return true;
        }
        for (int32_t n = 1; n <= kJoystickEventButtons; ++n) {
            if (EventObjectList_Get(EVENT_MOUSE, kJoystickButton[j] + n).count > 0) return true;
        }
    }
    return false;
}

void ToObjects(int32_t type, int32_t subtype) {
    WalkListed(type, subtype, BeginPass(), [](EventStage& stage, CInstance* instance) { stage.Perform(instance); });
}

// Button events (held or pressed this step) on the instances under the mouse and the global ones.
void ButtonEvents() {
    bool nothing = true;
    for (int32_t b = 1; b <= kMouseButtons; ++b) {
        // A button pressed and let go within one step is no longer down, but still gets its held
        // event through the pressed test.
        if (IO_ButtonDown(b, 0) == 0 && IO_ButtonPressed(b, 0) == 0) continue;
        // The subtypes for instances under the mouse start at 0, the buttons at 1: left is 0 here
        // and 50 as a global event.
        Event_MouseToInstancesUnder(b - 1);
        Event_MouseToObjects(kGlobalButton + b);
        nothing = false;
    }
    // The no-button event has no global twin; it reaches just the instances under the mouse.
    if (nothing) Event_MouseToInstancesUnder(kMouseNoButton);
}

// The instance's hit state at the room mouse position goes into its mouse-over word with the change from the last.
void UpdateMouseOver(CInstance* instance) {
    const int16_t hit = CInstance_CollidePoint(instance, static_cast<float>(roomMouseX),
                                               static_cast<float>(roomMouseY), true) ? 1 : 2;
    const int32_t old = instance->mouseOverState & 3;
    // Bits 0 and 1 hold the new hit (1 inside, 2 outside), bits 2 and 3 what changed. Going in
    // from outside gives (2 ^ 1) << 2 | 1 = 13, going out gives 14, and staying inside gives 1.
    // From a word of 0 either hit counts as a change.
    instance->mouseOverState = static_cast<int16_t>(((old ^ hit) << 2) | hit);
}

}  // namespace

void Event_KeyboardToObjects(int32_t key) { ToObjects(EVENT_KEYBOARD, key); }
void Event_KeyPressToObjects(int32_t key) { ToObjects(EVENT_KEY_PRESS, key); }
void Event_KeyReleaseToObjects(int32_t key) { ToObjects(EVENT_KEY_RELEASE, key); }
void Event_MouseToObjects(int32_t subtype) { ToObjects(EVENT_MOUSE, subtype); }

void Event_MouseToInstancesUnder(int32_t subtype) {
    const auto x = static_cast<float>(roomMouseX), y = static_cast<float>(roomMouseY);
    WalkListed(EVENT_MOUSE, subtype, BeginPass(), [x, y](EventStage& stage, CInstance* instance) {
        // The shape is tested right before the event, so an instance moved by an earlier one's
        // event is judged where it is now.
        if (CInstance_CollidePoint(instance, x, y, true)) stage.Perform(instance);
    });
}

void Event_MouseEnterLeave() {
    // An instance listed for both events is updated once: its stamp moves to this pass when it is.
    const int64_t pass = BeginPass();
    // Both lists are walked because an object with just one of the two events still needs its word
    // updated each step.
    for (int32_t subtype : {kMouseEnter, kMouseLeave}) {
        const EventObjectList& list = EventObjectList_Get(EVENT_MOUSE, subtype);
        for (int32_t i = 0; i < list.count; ++i) {
            CObject* object = Object_Find(list.items[i]);
            if (object == nullptr) continue;
            for (ObjectInstanceNode* node = object->instances.first; node != nullptr; node = node->next) {
                CInstance* instance = node->instance;
                if (!Instance_IsActive(instance) || instance->creationStamp >= pass) continue;
                instance->creationStamp = pass;
                UpdateMouseOver(instance);
            }
        }
    }
    // 5 is inside now (1) and inside changed (4). The words are settled by now, so an event that
    // moves an instance cannot change who enters or leaves this step.
    WalkListed(EVENT_MOUSE, kMouseEnter, BeginPass(), [](EventStage& stage, CInstance* instance) {
        if ((instance->mouseOverState & 5) == 5) stage.Perform(instance);
    });
    // 10 is outside now (2) and outside changed (8).
    WalkListed(EVENT_MOUSE, kMouseLeave, BeginPass(), [](EventStage& stage, CInstance* instance) {
        if ((instance->mouseOverState & 10) == 10) stage.Perform(instance);
    });
}

void HandleKeyboard() {
    bool anyDown = false, anyPressed = false, anyReleased = false;
    for (int32_t k = kFirstEventKey; k < kKeyCount; ++k) {
        const bool pressed = IO_KeyPressed(k) != 0;
        // A key tapped within one step may not be down any more; pressed alone is enough for its
        // keyboard event.
        if (IO_KeyDown(k) != 0 || pressed) {
            Event_KeyboardToObjects(k);
            anyDown = true;
            if (pressed) {
                Event_KeyPressToObjects(k);
                anyPressed = true;
            }
        }
        if (IO_KeyReleased(k) != 0) {
            Event_KeyReleaseToObjects(k);
            anyReleased = true;
        }
    }
    // Each of the three event types gets exactly one summary per step. A key merely held sends
    // any-key for keyboard, but no-key for press and release.
    Event_KeyboardToObjects(anyDown ? kAnyKey : kNoKey);
    Event_KeyPressToObjects(anyPressed ? kAnyKey : kNoKey);
    Event_KeyReleaseToObjects(anyReleased ? kAnyKey : kNoKey);
}

void HandleJoystick() {
    if (runner::NoDirectInput || !AnyJoystickEvent()) return;
    for (int32_t j = 0; j < 2; ++j) {
        JoystickReading reading;
        // A joystick that gives no reading is passed over, and the other one is still tried.
        if (!Joystick_Read(j + 1, &reading)) continue;
        const int32_t left = kJoystickLeft[j];
        // The axes are tested separately, so a diagonal push sends two events.
        if (reading.axes[0] < kJoystickLow) Event_MouseToObjects(left);
        if (reading.axes[0] > kJoystickHigh) Event_MouseToObjects(left + 1);
        if (reading.axes[1] < kJoystickLow) Event_MouseToObjects(left + 2);
        if (reading.axes[1] > kJoystickHigh) Event_MouseToObjects(left + 3);
        for (int32_t n = 1; n <= kJoystickEventButtons; ++n) {
            // Bit n - 1 is button n: a mask of 5 means buttons 1 and 3, subtypes 21 and 23 on
            // joystick 1.
            if ((reading.buttons >> (n - 1) & 1u) != 0) Event_MouseToObjects(kJoystickButton[j] + n);
        }
    }
}

void HandleMouse() {
    const bool newFormat = gameData.header.newFormat;
    if (newFormat) Gesture_Process(run::lastStepTime);
    // Must be saved before the new position overwrites it. Gestures have run by then, so they
    // still see last step's position in these variables.
    previousRoomMouseX = roomMouseX;
    previousRoomMouseY = roomMouseY;
    roomMouseX = Window_ViewsMouseX(0);
    roomMouseY = Window_ViewsMouseY(0);
    // The data format decides the order: old data gets the held events before the press events,
    // new data after them.
    if (!newFormat) ButtonEvents();
    for (int32_t b = 1; b <= kMouseButtons; ++b) {
        if (IO_ButtonPressed(b, 0) == 0) continue;
        Event_MouseToInstancesUnder(kPress + b);
        // Sent once per pressed button, so two buttons pressed in one step send it twice.
        Event_MouseToObjects(kMouseGlobalPress);
        Event_MouseToObjects(kGlobalPress + b);
    }
    if (newFormat) ButtonEvents();
    for (int32_t b = 1; b <= kMouseButtons; ++b) {
        if (IO_ButtonReleased(b, 0) == 0) continue;
        Event_MouseToInstancesUnder(kRelease + b);
        Event_MouseToObjects(kMouseGlobalRelease);
        Event_MouseToObjects(kGlobalRelease + b);
    }
    Event_MouseEnterLeave();
    if (IO_WheelUp(0) != 0) Event_MouseToObjects(kMouseWheelUp);
    if (IO_WheelDown(0) != 0) Event_MouseToObjects(kMouseWheelDown);
}
