/*
 * Checks the event texts character for character, mostly through tables of cases that googletest
 * runs one by one. Each helper has a table of codes with rows at the edges of its ranges and in
 * the gaps between them, so a bound moved by one shows up as a failed row. A further table covers
 * Event_Name, where the type picks the wording and the helpers' texts are joined in. The last test
 * needs a world with objects in it, because a collision event takes its text from an object's
 * name.
 */
#include "world/event_names.h"

#include <gtest/gtest.h>

#include <string>

#include "world/object.h"
#include "world/testing/event_world.h"

namespace event_names_test {

// One row for a function that takes a single code; the text is the whole expected result,
// placeholders included.
struct NameCase {
    int32_t code;
    const char* text;
};

// One row for Event_Name, which needs the type and the subtype together.
struct EventCase {
    int32_t type;
    int32_t subtype;
    const char* text;
};

// googletest finds these printers by argument-dependent lookup, so they must stay in the namespace
// of the structs. Without them a failed row would be shown as raw bytes instead of, say, 65 ->
// "A-key".
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.code << " -> \"" << c.text << '"'; }
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << '(' << c.type << ", " << c.subtype << ") -> \"" << c.text << '"';
}

// The fixture is empty: it only ties the row type to the suite, and each row is fetched with
// GetParam.
class KeyNames : public testing::TestWithParam<NameCase> {};
// Compares characters, not pointers, because the name comes back in the function's static buffer
// and never at the address of the expected literal.
TEST_P(KeyNames, NameTheKeyCode) { EXPECT_STREQ(Event_KeyName(GetParam().code), GetParam().text); }
// The rows sit on both sides of each range: 47 and 58 around the digits, 64 and 91 around the
// letters, 95 below the keypad and 124 above F12. The step from 105 to 106 goes from a computed
// keypad name to a fixed one, and 108 is a gap among the fixed ones.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyNames,
    testing::Values(NameCase{0, "<no key>"}, NameCase{1, "<any key>"}, NameCase{2, "<unknown>"},
                    NameCase{8, "<Backspace>"}, NameCase{13, "<Enter>"}, NameCase{27, "<Escape>"},
                    NameCase{32, "<Space>"}, NameCase{33, "<Page Up>"}, NameCase{40, "<Down>"},
                    NameCase{41, "<unknown>"}, NameCase{46, "<Delete>"}, NameCase{47, "<unknown>"},
                    NameCase{48, "0-key"}, NameCase{57, "9-key"}, NameCase{58, "<unknown>"},
                    NameCase{64, "<unknown>"}, NameCase{65, "A-key"}, NameCase{90, "Z-key"},
                    NameCase{91, "<unknown>"}, NameCase{95, "<unknown>"}, NameCase{96, "Keypad-0"},
                    NameCase{100, "Keypad-4"}, NameCase{105, "Keypad-9"}, NameCase{106, "Keypad *"},
                    NameCase{108, "<unknown>"}, NameCase{111, "Keypad /"}, NameCase{112, "F1"},
                    NameCase{123, "F12"}, NameCase{124, "<unknown>"}, NameCase{200, "<unknown>"},
                    NameCase{-1, "<unknown>"}));

class MouseNames : public testing::TestWithParam<NameCase> {};
TEST_P(MouseNames, NameTheSubtype) { EXPECT_STREQ(Event_MouseName(GetParam().code), GetParam().text); }
// Covers the first and last subtype of the button, joystick and global runs, and the gaps between
// them. Rows 21 and 28 check that button numbers run from 1 to 8, which a wrong offset would shift
// to 0 or 9.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseNames,
    testing::Values(NameCase{-1, "<unknown>"}, NameCase{0, "Left Button"}, NameCase{3, "No Button"},
                    NameCase{9, "Middle Released"}, NameCase{11, "Mouse Leave"}, NameCase{12, "<unknown>"},
                    NameCase{15, "<unknown>"}, NameCase{16, "Joystick 1 Left"}, NameCase{19, "Joystick 1 Down"},
                    NameCase{20, "<unknown>"}, NameCase{21, "Joystick 1 Button 1"},
                    NameCase{28, "Joystick 1 Button 8"}, NameCase{29, "<unknown>"}, NameCase{30, "<unknown>"},
                    NameCase{31, "Joystick 2 Left"}, NameCase{34, "Joystick 2 Down"}, NameCase{35, "<unknown>"},
                    NameCase{36, "Joystick 2 Button 1"}, NameCase{43, "Joystick 2 Button 8"},
                    NameCase{44, "<unknown>"}, NameCase{49, "<unknown>"}, NameCase{50, "Glob Left Button"},
                    NameCase{58, "Glob Middle Released"}, NameCase{59, "<unknown>"},
                    NameCase{60, "Mouse Wheel Up"}, NameCase{61, "Mouse Wheel Down"}, NameCase{62, "<unknown>"}));

class OtherNames : public testing::TestWithParam<NameCase> {};
TEST_P(OtherNames, NameTheSubtype) { EXPECT_STREQ(Event_OtherName(GetParam().code), GetParam().text); }
// Rows 9 and 10 check the change from the table to the numbered names, which here start at 0. Rows
// 57 and 58 check that the single name after the boundary views is not taken for a ninth view.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherNames,
    testing::Values(NameCase{-1, "<unknown>"}, NameCase{0, "Outside Room"}, NameCase{1, "Intersect Boundary"},
                    NameCase{8, "End Of Path"}, NameCase{9, "No More Health"}, NameCase{10, "User Defined 0"},
                    NameCase{25, "User Defined 15"}, NameCase{26, "<unknown>"}, NameCase{30, "Close Button"},
                    NameCase{39, "<unknown>"}, NameCase{40, "Outside View 0"}, NameCase{47, "Outside View 7"},
                    NameCase{48, "<unknown>"}, NameCase{50, "Boundary View 0"}, NameCase{57, "Boundary View 7"},
                    NameCase{58, "Animation Update"}, NameCase{59, "<unknown>"}));

class AsyncNames : public testing::TestWithParam<NameCase> {};
TEST_P(AsyncNames, NameTheSubtype) { EXPECT_STREQ(Event_AsyncName(GetParam().code), GetParam().text); }
// Rows 64 and 66 are the ends of the gap between "Dialog" and "Cloud"; 59 and 76 lie just outside
// the named subtypes.
INSTANTIATE_TEST_SUITE_P(
    Table, AsyncNames,
    testing::Values(NameCase{59, "<unknown>"}, NameCase{60, "Image Loaded"}, NameCase{62, "HTTP"},
                    NameCase{63, "Dialog"}, NameCase{64, "<unknown>"}, NameCase{66, "<unknown>"},
                    NameCase{67, "Cloud"}, NameCase{72, "Save-Load"}, NameCase{75, "System Event"},
                    NameCase{76, "<unknown>"}));

class EventNames : public testing::TestWithParam<EventCase> {};
TEST_P(EventNames, NameTheTypeAndSubtype) {
    EXPECT_STREQ(Event_Name(GetParam().type, GetParam().subtype), GetParam().text);
}
// The expected texts keep the exact spacing, such as the space before "Step". Subtypes 59 and 60
// of EVENT_OTHER check where the asynchronous names take over, and the three EVENT_DRAW rows check
// that its subtype is ignored. Types without a case in Event_Name, such as EVENT_TRIGGER, expect
// the placeholder, and the collision row expects "<undefined>" for an object index this table
// never creates.
INSTANTIATE_TEST_SUITE_P(
    Table, EventNames,
    testing::Values(EventCase{-1, 0, "<Unknown Event>"}, EventCase{EVENT_CREATE, 0, "Create Event"},
                    EventCase{EVENT_DESTROY, 0, "Destroy Event"},
                    EventCase{EVENT_ALARM, 0, "Alarm Event for alarm 0"},
                    EventCase{EVENT_ALARM, 11, "Alarm Event for alarm 11"}, EventCase{EVENT_STEP, 0, " Step Event0"},
                    EventCase{EVENT_STEP, 2, " Step Event2"},
                    EventCase{EVENT_COLLISION, 5, " Step Event<undefined>"},
                    EventCase{EVENT_KEYBOARD, 65, "Keyboard Event for A-key Key"},
                    EventCase{EVENT_KEYBOARD, 200, "Keyboard Event for <unknown> Key"},
                    EventCase{EVENT_MOUSE, 4, "Mouse Event for Left Pressed"},
                    EventCase{EVENT_MOUSE, 13, "Mouse Event for <unknown>"},
                    EventCase{EVENT_OTHER, 4, "Other Event: Room Start"},
                    EventCase{EVENT_OTHER, 59, "Other Event: <unknown>"},
                    EventCase{EVENT_OTHER, 60, "Async Event: Image Loaded"},
                    EventCase{EVENT_OTHER, 65, "Async Event: <unknown>"},
                    EventCase{EVENT_OTHER, 75, "Async Event: System Event"},
                    EventCase{EVENT_DRAW, 0, "Draw Event"}, EventCase{EVENT_DRAW, 64, "Draw Event"},
                    EventCase{EVENT_DRAW, 77, "Draw Event"},
                    EventCase{EVENT_KEY_PRESS, 32, "Key Press Event for <Space> Key"},
                    EventCase{EVENT_KEY_RELEASE, 112, "Key Release Event for F1 Key"},
                    EventCase{EVENT_TRIGGER, 0, "<Unknown Event>"}, EventCase{EVENT_CLEAN_UP, 0, "<Unknown Event>"},
                    EventCase{EVENT_GESTURE, 0, "<Unknown Event>"}, EventCase{EVENT_PRE_CREATE, 0, "PreCreate Event"},
                    EventCase{15, 0, "<Unknown Event>"}));

TEST(EventNames, ACollisionEventIsNamedAfterTheOtherObjectWithoutASeparator) {
    EventWorld world({});
    // A first object that keeps its own name, so the expected text can only come from looking up
    // the index of the second.
    world.AddObject();
    const int32_t wall = world.AddObject();
    // The name is set through the object itself, which shows that Event_Name reads it at the time
    // of the call.
    Object_Find(wall)->SetName("ObjWall");
    EXPECT_STREQ(Event_Name(EVENT_COLLISION, wall), " Step EventObjWall");
}

}  // namespace event_names_test
