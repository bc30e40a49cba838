/*
 * Collects keyboard and mouse messages and presents them to the game as a state that holds still
 * for a whole step. Window handlers write to io::incoming whenever messages are pumped; once per
 * step IO_Update moves that into io::step, which the query functions read. Held keys, buttons and
 * text persist in the incoming copy, while pressed, released and wheel flags are handed over once
 * and then cleared. Setters and clears that must outlast the next step therefore write both
 * copies. IO_Init has to run before the first update, since it fills the key map and installs the
 * handlers.
 */
#include "input/io_state.h"

#include <cstring>

#include "core/utf8.h"
#include "input/gamepad_devices.h"
#include "input/io_recording.h"
#include "input/virtual_keys.h"
#include "platform/game_window.h"

namespace {

constexpr int32_t VK_SHIFT_LEFT = 160;
constexpr int32_t VK_SHIFT_RIGHT = 161;
constexpr int32_t kBackspace = 8;

// Indexed by the key that arrives, holding the key to report instead. Before IO_ResetKeyMap has
// run it is all zeros and would turn each key into key 0.
int32_t g_keyMap[kKeyCount];

// The unsigned cast folds both bounds into one comparison: -1 becomes 4294967295 and fails like
// any code that is too large.
bool ValidKey(int32_t key) { return static_cast<uint32_t>(key) < static_cast<uint32_t>(kKeyCount); }
bool ValidDevice(int32_t device) { return static_cast<uint32_t>(device) < static_cast<uint32_t>(kMouseDevices); }
// Buttons count from 1 while the tables start at 0, hence the button - 1 in each access.
bool ValidButton(int32_t button) { return button >= 1 && button <= kMouseButtons; }

// A mapped value can itself be out of range, as IO_SetKeyMap does not check it, so callers test
// ValidKey after translating, not before.
int32_t Translate(int32_t key) { return ValidKey(key) ? g_keyMap[key] : key; }

// Leaves the typed text alone; IO_Clear resets that together with its length.
void ClearKeyboardOf(IOState& s) {
    s.currentKey = s.lastKey = s.lastChar = 0;
    std::memset(s.keyDown, 0, sizeof s.keyDown);
    std::memset(s.keyPressed, 0, sizeof s.keyPressed);
    std::memset(s.keyReleased, 0, sizeof s.keyReleased);
}

void ClearButtonOf(IOState& s, int32_t button, int32_t device) {
    s.buttonDown[device][button - 1] = s.buttonPressed[device][button - 1] = s.buttonReleased[device][button - 1] = 0;
    // A release still held back belongs to the press being wiped. Left waiting, it would be
    // replayed by the next IO_ReadIncoming and report a release without a press.
    if (&s == &io::incoming) io::deferredRelease[button - 1].waiting = false;
}

void ClearMouseOf(IOState& s, int32_t device) {
    s.lastButton[device] = s.button[device] = 0;
    for (int32_t b = 1; b <= kMouseButtons; ++b) ClearButtonOf(s, b, device);
    s.wheelUp[device] = s.wheelDown[device] = 0;
}

// Any key 0..255 whose flag in table is set.
bool AnyKey(const uint8_t (&table)[kKeyCount]) {
    for (uint8_t flag : table) {
        if (flag != 0) return true;
    }
    return false;
}

// Codes 0 and 1 are questions about the whole table, no key and any key. With only 'W' set, 0
// answers 0, 1 answers 1 and 'W' answers 1.
int32_t CheckKey(const uint8_t (&table)[kKeyCount], int32_t key) {
    if (key == 0) return AnyKey(table) ? 0 : 1;
    if (key == 1) return AnyKey(table) ? 1 : 0;
    return ValidKey(key) ? table[key] : 0;
}

// Follows CheckKey but with -1 for any button and 0 for none. An invalid device answers 0 even to
// the question for none.
int32_t CheckButton(const uint8_t (&table)[kMouseDevices][kMouseButtons], int32_t button, int32_t device) {
    if (!ValidDevice(device)) return 0;
    const bool any = table[device][0] != 0 || table[device][1] != 0 || table[device][2] != 0;
    if (button == -1) return any ? 1 : 0;
    if (button == 0) return any ? 0 : 1;
    return ValidButton(button) ? table[device][button - 1] : 0;
}

// The shift keys report only the shared key in their messages; each side is polled.
void PollShift(int32_t key, bool down) {
    IOState& in = io::incoming;
    // The step copy still holds the previous step here, so comparing with it finds the change: up
    // before and down now is a press, down in both is merely held. This works only while PollShift
    // runs before keyDown is copied to the step. The side keys bypass the key map and leave the
    // current and last key alone.
    const bool wasDown = io::step.keyDown[key] != 0;
    in.keyDown[key] = down ? 1 : 0;
    if (down) {
        in.keyReleased[key] = 0;
        in.keyPressed[key] = wasDown ? 0 : 1;
    } else {
        in.keyPressed[key] = 0;
        in.keyReleased[key] = wasDown ? 1 : 0;
    }
}

void OnKey(int32_t key, int32_t modifiers, bool down, bool repeat) {
    if (down) IO_OnKeyDown(key, modifiers, repeat);
    else IO_OnKeyUp(key, modifiers);
}

void OnMouseButton(int32_t button, int32_t x, int32_t y, bool down) {
    if (down) IO_OnMouseDown(button, x, y);
    else IO_OnMouseUp(button, x, y);
}

void OnText(const char* text) {
    while (*text != '\0') IO_OnChar(static_cast<int32_t>(Utf8_Decode(&text)));
}

void OnWheel(bool up) {
    if (up) IO_OnWheelUp();
    else IO_OnWheelDown();
}

}  // namespace

// State, key map, recording and virtual keys are set up before the handlers are installed, so no
// message is handled against a half-built state. IO_End takes the handlers away first for the same
// reason.
void IO_Init() {
    PointerRecords_Clear();
    IO_Clear();
    IO_ResetKeyMap();
    IO_OpenRecording();
    VirtualKeys_Make();
    Gamepad_Start();
    Window_SetInputHandlers({OnKey, OnText, OnMouseButton, OnWheel, IO_OnActivate});
}

void IO_End() {
    Window_SetInputHandlers({});
    IO_CloseRecording();
    VirtualKeys_Free();
    Gamepad_Shutdown();
}

void IO_Update() {
    IOState& s = io::step;
    // The one-step flags start each step at zero. IO_ReadIncoming only adds to the pressed and
    // released ones, and playback at the end of its file writes nothing, so stale flags would
    // otherwise repeat.
    std::memset(s.keyPressed, 0, sizeof s.keyPressed);
    std::memset(s.keyReleased, 0, sizeof s.keyReleased);
    std::memset(s.buttonPressed, 0, sizeof s.buttonPressed);
    std::memset(s.buttonReleased, 0, sizeof s.buttonReleased);
    std::memset(s.wheelUp, 0, sizeof s.wheelUp);
    std::memset(s.wheelDown, 0, sizeof s.wheelDown);
    // Virtual keys are skipped in playback because a frame is recorded after they have acted and
    // already contains their effect.
    if (IO_PlayingBack()) {
        IO_PlaybackFrame();
    } else {
        IO_ReadIncoming();
        IO_UpdateVirtualKeys();
    }
    Gamepad_Update();
    if (IO_RecordingActive()) IO_RecordFrame();
}

void IO_ReadIncoming() {
    IOState& in = io::incoming;
    IOState& s = io::step;
    // The first read goes the other way at the start: what the step copy holds is put into the
    // incoming copy, replacing these fields there, so the transfer below hands the same values
    // back.
    if (io::firstRead) {
        io::firstRead = false;
        in.lastChar = s.lastChar;
        std::memcpy(in.keyboardString, s.keyboardString, sizeof s.keyboardString);
        in.lastKey = s.lastKey;
        in.currentKey = s.currentKey;
        std::memcpy(in.keyDown, s.keyDown, sizeof s.keyDown);
        std::memcpy(in.keyPressed, s.keyPressed, sizeof s.keyPressed);
        std::memcpy(in.keyReleased, s.keyReleased, sizeof s.keyReleased);
        in.lastButton[0] = s.lastButton[0];
        in.button[0] = s.button[0];
        std::memcpy(in.buttonDown[0], s.buttonDown[0], kMouseButtons);
        std::memcpy(in.buttonPressed[0], s.buttonPressed[0], kMouseButtons);
        std::memcpy(in.buttonReleased[0], s.buttonReleased[0], kMouseButtons);
        in.wheelUp[0] = s.wheelUp[0];
        in.wheelDown[0] = s.wheelDown[0];
    }
    Window_GetCursorScreenPosition(io::cursorScreenX, io::cursorScreenY);
    io::mouseX = io::deviceX[0] = lastMouseX;
    io::mouseY = io::deviceY[0] = lastMouseY;
    PointerRecords_SetPosition(lastMouseX, lastMouseY);
    // Both polls must come before keyDown is copied below, as they compare against the previous
    // step.
    PollShift(VK_SHIFT_LEFT, Window_ShiftDown(false));
    PollShift(VK_SHIFT_RIGHT, Window_ShiftDown(true));

    s.lastChar = in.lastChar;
    std::memcpy(s.keyboardString, in.keyboardString, sizeof s.keyboardString);
    s.lastKey = in.lastKey;
    s.currentKey = in.currentKey;
    std::memcpy(s.keyDown, in.keyDown, sizeof s.keyDown);
    s.lastButton[0] = in.lastButton[0];
    s.button[0] = in.button[0];
    std::memcpy(s.buttonDown[0], in.buttonDown[0], kMouseButtons);
    s.wheelUp[0] = in.wheelUp[0];
    s.wheelDown[0] = in.wheelDown[0];
    // Or-ing keeps flags already set in the step copy; that they begin at zero is the work of
    // IO_Update.
    for (int32_t k = 0; k < kKeyCount; ++k) {
        s.keyPressed[k] |= in.keyPressed[k];
        s.keyReleased[k] |= in.keyReleased[k];
    }
    for (int32_t b = 0; b < kMouseButtons; ++b) {
        s.buttonPressed[0][b] |= in.buttonPressed[0][b];
        s.buttonReleased[0][b] |= in.buttonReleased[0][b];
    }

    // Each press, release and wheel turn is reported in one step only, so it is removed once
    // handed over. What is held, the current key and the text stay for the next step.
    std::memset(in.keyPressed, 0, sizeof in.keyPressed);
    std::memset(in.keyReleased, 0, sizeof in.keyReleased);
    std::memset(in.buttonPressed[0], 0, kMouseButtons);
    std::memset(in.buttonReleased[0], 0, kMouseButtons);
    in.wheelUp[0] = in.wheelDown[0] = 0;
    // Replays the releases of quick clicks, after the flags are cleared: with buttonPressed now 0,
    // IO_OnMouseUp goes through instead of deferring again, and its release flag is not wiped. In
    // step 1 the game sees pressed and down, in step 2 released and up.
    for (int32_t b = 0; b < kMouseButtons; ++b) {
        io::DeferredRelease& release = io::deferredRelease[b];
        if (!release.waiting) continue;
        release.waiting = false;
        IO_OnMouseUp(b + 1, release.x, release.y);
    }
}

void IO_OnKeyDown(int32_t key, int32_t, bool repeat) {
    // Counted before the key is checked, so a key that is mapped out of range and dropped still
    // ends keyboard_wait.
    ++io::keyDownCount;
    key = Translate(key);
    if (!ValidKey(key)) return;
    IOState& in = io::incoming;
    in.lastKey = key;
    io::previousKey = in.currentKey;
    in.currentKey = key;
    // Needs both tests: a repeat is not a new press, and neither is a down message for a key
    // already held.
    if (in.keyDown[key] == 0 && !repeat) in.keyPressed[key] = 1;
    in.keyDown[key] = 1;
}

void IO_OnKeyUp(int32_t key, int32_t) {
    // Uses the same map as the press, so the mapping has to stay unchanged while a key is held for
    // the release to reach the key that went down.
    key = Translate(key);
    if (!ValidKey(key)) return;
    IOState& in = io::incoming;
    if (in.currentKey == key) {
        const int32_t previous = io::previousKey;
        // Falls back to the key pressed before this one if that is still held: hold A, press B,
        // release B, and A is current again. The last test covers repeats, after which previousKey
        // can be the released key itself.
        const bool previousHeld = ValidKey(previous) && in.keyDown[previous] != 0 && previous != key;
        in.currentKey = previousHeld ? previous : 0;
    }
    in.keyDown[key] = 0;
    // The pressed flag is left alone, so a tap within one step reports pressed and released
    // together with the key up. Mouse buttons differ and spread this over two steps.
    in.keyReleased[key] = 1;
}

void IO_OnChar(int32_t code) {
    IOState& in = io::incoming;
    int32_t& length = io::keyboardStringLength;
    in.lastChar = code;
    // A text one short of the limit starts over with its last character, which is read before the
    // buffer is wiped: a full text ending in y followed by z becomes "yz". This leaves room for
    // the new character and the terminator.
    if (length >= kKeyboardStringLimit - 1) {
        const uint32_t last = in.keyboardString[length - 1];
        std::memset(in.keyboardString, 0, sizeof in.keyboardString);
        in.keyboardString[0] = last;
        length = 1;
    }
    // Takes off the last character, so "ab" with length 2 becomes "a" with length 1. On an empty
    // text the code falls through and only rewrites the terminator.
    if (code == kBackspace && in.keyboardString[0] != 0) {
        if (length > 0) {
            --length;
            in.keyboardString[length] = 0;
        }
        return;
    }
    // Control codes below 32 still become the last character but never enter the text.
    if (code >= 32) in.keyboardString[length++] = static_cast<uint32_t>(code);
    in.keyboardString[length] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y) {
    ++io::buttonDownCount;
    if (!ValidButton(button)) return;
    IOState& in = io::incoming;
    in.lastButton[0] = in.button[0] = button;
    // Set only when the button was up, so a second down message without a release is not another
    // press.
    if (in.buttonDown[0][button - 1] == 0) in.buttonPressed[0][button - 1] = 1;
    in.buttonDown[0][button - 1] = 1;
    if (button == 1) PointerRecords_SetPress(true, x, y);
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y) {
    IOState& in = io::incoming;
    if (ValidButton(button) && in.buttonPressed[0][button - 1] != 0) {
        // A click quicker than a step: game code takes a release only in a step without a press, so the press
        // goes to the coming step alone and the release to the one after it.
        io::deferredRelease[button - 1] = {true, x, y};
        return;
    }
    // Reached by unknown buttons as well, which reset the current button and nothing else. A
    // deferred release returns earlier, so the coming step still sees the button as current.
    in.button[0] = 0;
    if (!ValidButton(button)) return;
    in.buttonDown[0][button - 1] = 0;
    in.buttonPressed[0][button - 1] = 0;
    in.buttonReleased[0][button - 1] = 1;
    if (button == 1) PointerRecords_SetPress(false, x, y);
}

void IO_OnWheelUp() { io::incoming.wheelUp[0] = 1; }
void IO_OnWheelDown() { io::incoming.wheelDown[0] = 1; }

// Without this a key or button let go while another window received the messages would stay held.
// The typed text survives.
void IO_OnActivate() {
    IO_ClearKeyboard();
    IO_ClearDeviceMouse(0);
}

uint8_t IO_KeyDown(int32_t key) { return ValidKey(key) ? io::step.keyDown[key] : 0; }
uint8_t IO_KeyPressed(int32_t key) { return ValidKey(key) ? io::step.keyPressed[key] : 0; }
uint8_t IO_KeyReleased(int32_t key) { return ValidKey(key) ? io::step.keyReleased[key] : 0; }

int32_t IO_KeyCheck(int32_t key) { return CheckKey(io::step.keyDown, key); }
// Both routes answer 0 for codes outside the table: 300 is refused by IO_KeyPressed, -5 by
// CheckKey.
int32_t IO_KeyCheckPressed(int32_t key) { return key >= 2 ? IO_KeyPressed(key) : CheckKey(io::step.keyPressed, key); }
int32_t IO_KeyCheckReleased(int32_t key) {
    return key >= 2 ? IO_KeyReleased(key) : CheckKey(io::step.keyReleased, key);
}

int32_t IO_GetCurrentKey() { return io::step.currentKey; }
// Writes the step copy only, so the value lasts until the next IO_ReadIncoming overwrites it.
void IO_SetCurrentKey(int32_t key) {
    if (ValidKey(key)) io::step.currentKey = key;
}
int32_t IO_GetLastKey() { return io::step.lastKey; }
void IO_SetLastKey(int32_t key) {
    // Written to both copies so the next step does not bring the old key back. Unlike
    // IO_SetCurrentKey it takes any value unchecked.
    io::step.lastKey = io::incoming.lastKey = key;
    io::incoming.currentKey = 0;
}
int32_t IO_GetLastChar() { return io::step.lastChar; }
// The int8_t parameter narrows what callers pass, so 200 arrives as -56.
void IO_SetLastChar(int8_t character) { io::step.lastChar = io::incoming.lastChar = character; }

// The returned pointer refers to one static buffer that the next call overwrites, so a caller that
// needs the text longer must copy it.
const char* IO_GetKeyboardString() {
    // Four bytes per character at most, and the terminator.
    static char text[kKeyboardStringCapacity * 4 + 1];
    char* out = text;
    for (const uint32_t* c = io::step.keyboardString; *c != 0; ++c) Utf8_Encode(&out, *c);
    *out = '\0';
    return text;
}

void IO_SetKeyboardString(const char* text) {
    IOState& s = io::step;
    int32_t count = 0;
    if (text != nullptr) {
        while (count < kKeyboardStringLimit && *text != '\0') s.keyboardString[count++] = Utf8_Decode(&text);
    }
    s.keyboardString[count] = 0;
    // The length and the incoming copy have to follow the new text: after setting "ab" the next
    // typed c lands at index 2 and gives "abc". Null leaves the count at 0 and empties the text.
    io::keyboardStringLength = count;
    std::memcpy(io::incoming.keyboardString, s.keyboardString, sizeof s.keyboardString);
}

int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? io::step.button[device] : 0; }
int32_t IO_GetLastButton(int32_t device) { return ValidDevice(device) ? io::step.lastButton[device] : 0; }
// Button 0 is refused, so the current button can be changed here but not set to none.
void IO_SetMouseButton(int32_t value, int32_t device) {
    if (ValidButton(value) && ValidDevice(device)) io::step.button[device] = value;
}
void IO_SetLastButton(int32_t value, int32_t device) {
    if (ValidButton(value) && ValidDevice(device)) io::step.lastButton[device] = value;
}

uint8_t IO_ButtonDown(int32_t button, int32_t device) {
    return ValidButton(button) && ValidDevice(device) ? io::step.buttonDown[device][button - 1] : 0;
}
uint8_t IO_ButtonPressed(int32_t button, int32_t device) {
    return ValidButton(button) && ValidDevice(device) ? io::step.buttonPressed[device][button - 1] : 0;
}
uint8_t IO_ButtonReleased(int32_t button, int32_t device) {
    return ValidButton(button) && ValidDevice(device) ? io::step.buttonReleased[device][button - 1] : 0;
}
uint8_t IO_WheelUp(int32_t device) { return ValidDevice(device) ? io::step.wheelUp[device] : 0; }
uint8_t IO_WheelDown(int32_t device) { return ValidDevice(device) ? io::step.wheelDown[device] : 0; }

// Unlike IO_ButtonDown, which answers 0 for them, this also takes -1 for any button and 0 for
// none.
int32_t Mouse_CheckButton(int32_t button, int32_t device) { return CheckButton(io::step.buttonDown, button, device); }
int32_t Mouse_CheckButtonPressed(int32_t button, int32_t device) {
    return CheckButton(io::step.buttonPressed, button, device);
}
int32_t Mouse_CheckButtonReleased(int32_t button, int32_t device) {
    return CheckButton(io::step.buttonReleased, button, device);
}

int32_t IO_GetKeyMap(int32_t key) { return ValidKey(key) ? g_keyMap[key] : key; }
// Affects key messages that arrive later, not keys already recorded as held. The value is stored
// unchecked, and a key mapped to one outside the table is dropped on arrival.
void IO_SetKeyMap(int32_t key, int32_t value) {
    if (ValidKey(key)) g_keyMap[key] = value;
}
void IO_ResetKeyMap() {
    for (int32_t k = 0; k < kKeyCount; ++k) g_keyMap[k] = k;
}

void IO_Clear() {
    std::memset(io::step.keyboardString, 0, sizeof io::step.keyboardString);
    std::memset(io::incoming.keyboardString, 0, sizeof io::incoming.keyboardString);
    // Goes with the wiped text; a length left over would place the next character behind a zero,
    // where readers never reach it.
    io::keyboardStringLength = 0;
    IO_ClearKeyboard();
    ClearMouseOf(io::step, 0);
    ClearMouseOf(io::incoming, 0);
}

void IO_ClearKeyboard() {
    ClearKeyboardOf(io::step);
    ClearKeyboardOf(io::incoming);
}

void IO_ClearKey(int32_t key) {
    if (!ValidKey(key)) return;
    // Clearing the step copy alone would not last, as the next IO_ReadIncoming would copy a held
    // key back from the incoming one.
    for (IOState* s : {&io::step, &io::incoming}) s->keyDown[key] = s->keyPressed[key] = s->keyReleased[key] = 0;
}

void IO_ClearDeviceMouse(int32_t device) {
    if (!ValidDevice(device)) return;
    ClearMouseOf(io::step, device);
    // The handlers fill the incoming copy for device 0 only, so other devices have nothing there
    // to clear.
    if (device == 0) ClearMouseOf(io::incoming, 0);
}

void IO_ClearMouseButton(int32_t button, int32_t device) {
    if (!ValidButton(button) || !ValidDevice(device)) return;
    ClearButtonOf(io::step, button, device);
    if (device == 0) ClearButtonOf(io::incoming, button, 0);
}
