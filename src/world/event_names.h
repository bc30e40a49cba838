// The texts that name an event (type and subtype) in runtime error reports, with the key, mouse, other-event and
// asynchronous-event names they use.
#pragma once

#include <cstdint>

// The event's name ("Create Event", "Alarm Event for alarm 3", "Keyboard Event for <Space> Key" and the like);
// "<Unknown Event>" for a type without one. The text lives in one buffer that the next call overwrites.
const char* Event_Name(int32_t type, int32_t subtype);
// The name of a key code of the keyboard, key-press and key-release events; "<unknown>" for an unnamed code.
// The text lives in one buffer that the next call overwrites.
const char* Event_KeyName(int32_t key);
// The name of a mouse event's subtype; "<unknown>" for an unnamed one. A numbered joystick-button name lives in
// one buffer that the next such call overwrites.
const char* Event_MouseName(int32_t subtype);
// The name of an other event's subtype (below 60); "<unknown>" for an unnamed one. A numbered name (user event,
// view) lives in one buffer that the next such call overwrites.
const char* Event_OtherName(int32_t subtype);
// The name of an asynchronous event's subtype (60 to 75); "<unknown>" for an unnamed one.
const char* Event_AsyncName(int32_t subtype);
