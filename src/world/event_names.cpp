/*
 * Turns an event's type and subtype into the English text used to name it. Event_Name chooses the
 * wording by type and, where the subtype matters, has the key, mouse, other-event or
 * asynchronous-event function name it, then joins the parts. Fixed names are string literals,
 * while formatted ones are written to a static buffer inside the function that returns them. Each
 * function has its own buffer, so Event_Name can read a helper's result while it fills its own.
 * Numbers outside the known ranges give a placeholder text, not a null pointer.
 */
#include "world/event_names.h"

#include <cstdio>

#include "world/object.h"

namespace {

constexpr const char* kUnknown = "<unknown>";

// The first subtype of the asynchronous events among the other events.
constexpr int32_t kFirstAsyncSubtype = 60;

// Null means only that the code has no fixed name; Event_KeyName then tries the digit, letter,
// keypad and function-key ranges.
const char* NamedKey(int32_t key) {
    switch (key) {
        case 0: return "<no key>";
        case 1: return "<any key>";
        case 8: return "<Backspace>";
        case 9: return "<Tab>";
        case 13: return "<Enter>";
        case 16: return "<Shift>";
        case 17: return "<Ctrl>";
        case 18: return "<Alt>";
        case 27: return "<Escape>";
        case 32: return "<Space>";
        case 33: return "<Page Up>";
        case 34: return "<Page Down>";
        case 35: return "<End>";
        case 36: return "<Home>";
        case 37: return "<Left>";
        case 38: return "<Up>";
        case 39: return "<Right>";
        case 40: return "<Down>";
        case 45: return "<Insert>";
        case 46: return "<Delete>";
        case 106: return "Keypad *";
        case 107: return "Keypad +";
        case 109: return "Keypad -";
        case 110: return "Keypad .";
        case 111: return "Keypad /";
        default: return nullptr;
    }
}

// Names numbered from 1 within a run of subtypes: "Joystick 1 Button 1" to "Joystick 1 Button 8" and the like.
const char* NumberedName(char (&buffer)[32], const char* prefix, int32_t number) {
    // The size limit cuts a long name short instead of overrunning. The longest one built here,
    // "Joystick 1 Button 8", takes 19 characters and the terminator.
    std::snprintf(buffer, sizeof buffer, "%s%d", prefix, number);
    return buffer;
}

}  // namespace

const char* Event_KeyName(int32_t key) {
    // Even fixed names are copied here, so two results held at once both show the later key.
    static char text[64];
    if (const char* named = NamedKey(key)) {
        std::snprintf(text, sizeof text, "%s", named);
    } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        // For digits and capital letters the key code equals the character code, so 65 gives
        // "A-key". Lower-case letters are not key codes here: 97 falls into the keypad range below
        // and gives "Keypad-1".
        std::snprintf(text, sizeof text, "%c-key", static_cast<char>(key));
    } else if (key >= 96 && key <= 105) {
        // Code 96 is keypad 0, so 100 gives "Keypad-4".
        std::snprintf(text, sizeof text, "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        // The function keys count from 1: 112 - 111 gives "F1" and 123 - 111 gives "F12".
        std::snprintf(text, sizeof text, "F%d", key - 111);
    } else {
        std::snprintf(text, sizeof text, "%s", kUnknown);
    }
    return text;
}

const char* Event_MouseName(int32_t subtype) {
    // The subtype is the index, so the order of the entries is fixed and the range test below must
    // match their count: twelve names for 0 to 11.
    static constexpr const char* kButtons[] = {
        "Left Button",   "Right Button",   "Middle Button",   "No Button",   "Left Pressed", "Right Pressed",
        "Middle Pressed", "Left Released", "Right Released", "Middle Released", "Mouse Enter", "Mouse Leave",
    };
    // Indexed by subtype - 50, so the last entry, index 8, belongs to subtype 58.
    static constexpr const char* kGlobal[] = {
        "Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
        "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
        "Glob Left Released", "Glob Right Released", "Glob Middle Released",
    };
    static constexpr const char* kJoystick1[] = {"Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up",
                                                 "Joystick 1 Down"};
    static constexpr const char* kJoystick2[] = {"Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up",
                                                 "Joystick 2 Down"};
    static char text[32];
    // The lower bound matters as much as the upper one: the subtype is signed, and -1 must reach
    // kUnknown rather than index the table.
    if (subtype >= 0 && subtype <= 11) return kButtons[subtype];
    if (subtype >= 16 && subtype <= 19) return kJoystick1[subtype - 16];
    // Subtracts 20, not 21, because buttons count from 1: 21 gives button 1 and 28 gives button 8.
    // The gaps at 20, 29 and 30 fall through to kUnknown.
    if (subtype >= 21 && subtype <= 28) return NumberedName(text, "Joystick 1 Button ", subtype - 20);
    if (subtype >= 31 && subtype <= 34) return kJoystick2[subtype - 31];
    if (subtype >= 36 && subtype <= 43) return NumberedName(text, "Joystick 2 Button ", subtype - 35);
    if (subtype >= 50 && subtype <= 58) return kGlobal[subtype - 50];
    if (subtype == 60) return "Mouse Wheel Up";
    if (subtype == 61) return "Mouse Wheel Down";
    return kUnknown;
}

const char* Event_OtherName(int32_t subtype) {
    static constexpr const char* kFirst[] = {
        "Outside Room", "Intersect Boundary", "Game Start",  "Game End",    "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End Of Path", "No More Health",
    };
    static char text[32];
    if (subtype >= 0 && subtype <= 9) return kFirst[subtype];
    // These numbers start at 0, so the first subtype itself is subtracted: 10 gives "User Defined
    // 0" and 25 gives "User Defined 15".
    if (subtype >= 10 && subtype <= 25) return NumberedName(text, "User Defined ", subtype - 10);
    if (subtype == 30) return "Close Button";
    if (subtype >= 40 && subtype <= 47) return NumberedName(text, "Outside View ", subtype - 40);
    if (subtype >= 50 && subtype <= 57) return NumberedName(text, "Boundary View ", subtype - 50);
    if (subtype == 58) return "Animation Update";
    return kUnknown;
}

const char* Event_AsyncName(int32_t subtype) {
    switch (subtype) {
        case 60: return "Image Loaded";
        case 61: return "Sound Loaded";
        case 62: return "HTTP";
        case 63: return "Dialog";
        case 67: return "Cloud";
        case 68: return "Networking";
        case 69: return "Steam";
        case 70: return "Social";
        case 71: return "Push";
        case 72: return "Save-Load";
        case 73: return "Audio Recording";
        case 74: return "Audio Playback";
        case 75: return "System Event";
        default: return kUnknown;
    }
}

const char* Event_Name(int32_t type, int32_t subtype) {
    // Must stay apart from the helpers' buffers, since snprintf may not read from the memory it
    // writes. An object name too long for it is cut off.
    static char text[512];
    switch (type) {
        case EVENT_CREATE: return "Create Event";
        case EVENT_DESTROY: return "Destroy Event";
        case EVENT_ALARM: std::snprintf(text, sizeof text, "Alarm Event for alarm %d", subtype); break;
        // The text begins with a space and the number follows without one: subtype 2 gives " Step
        // Event2". The tests compare it exactly.
        case EVENT_STEP: std::snprintf(text, sizeof text, " Step Event%d", subtype); break;
        // The subtype of a collision event is the index of the other object, whose name ends the
        // text.
        case EVENT_COLLISION: std::snprintf(text, sizeof text, " Step Event%s", Object_Name(subtype)); break;
        case EVENT_KEYBOARD:
            // The key's own text stays whole, so code 65 reads "Keyboard Event for A-key Key".
            std::snprintf(text, sizeof text, "%s%s%s", "Keyboard Event for ", Event_KeyName(subtype), " Key");
            break;
        case EVENT_MOUSE: std::snprintf(text, sizeof text, "%s%s", "Mouse Event for ", Event_MouseName(subtype)); break;
        case EVENT_OTHER:
            // Both kinds share one event type and are told apart by subtype alone: 59 is still
            // looked up among the other events, 60 among the asynchronous ones.
            if (subtype < kFirstAsyncSubtype)
                std::snprintf(text, sizeof text, "%s%s", "Other Event: ", Event_OtherName(subtype));
            else
                std::snprintf(text, sizeof text, "Async Event: %s", Event_AsyncName(subtype));
            break;
        case EVENT_DRAW: return "Draw Event";
        case EVENT_KEY_PRESS:
            std::snprintf(text, sizeof text, "%s%s%s", "Key Press Event for ", Event_KeyName(subtype), " Key");
            break;
        case EVENT_KEY_RELEASE:
            std::snprintf(text, sizeof text, "%s%s%s", "Key Release Event for ", Event_KeyName(subtype), " Key");
            break;
        case EVENT_PRE_CREATE: return "PreCreate Event";
        default: return "<Unknown Event>";
    }
    return text;
}
