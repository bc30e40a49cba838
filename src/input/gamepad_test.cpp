// Gamepad slots fed by a fake back end: discovery and loss with their system events, which slot a device takes, the
// standard layout of the first slots, the dead zone and threshold, mapped and raw devices, and the built-ins' answers
// for bad slots.
#include "input/gamepad.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "files/async_request.h"
#include "input/gamepad_builtins.h"
#include "input/gamepad_devices.h"
#include "input/testing/fake_gamepads.h"
#include "platform/message_box.h"
#include "services/testing/map_texts.h"

namespace gamepad_test {

using core_testing::Call;
using core_testing::Real;
using core_testing::Text;
using services_testing::TextMap;

// Drives the gamepad slots from fake devices and reads them back mostly through the built-ins a
// game calls. The fixture puts the virtual pad's line in the mapping database and starts the
// slots; a test then plugs pads or changes their raw values and calls Step, which polls and
// delivers the queued events into g_events. Raw changes and events show up after a Step, not
// before. Mapped pads go to slots 0 to 3 first, while other devices, and mapped pads that find
// those full, take slots from 4 up. The GamepadMapped test needs no slots and calls
// Gamepad_ApplyMapping directly.
constexpr int32_t gp_face2 = 32770, gp_shoulderlb = 32775, gp_padu = 32781, gp_padd = 32782, gp_padr = 32784;
constexpr int32_t gp_axisrh = 32787;

// Raw layout of the mapped virtual pad: buttons a b x y lb rb back start guide ls rs, axes lx ly rx ry lt rt, one hat.
constexpr uint8_t kMapped = 0xA1, kUnmapped = 0xB2;
// The GUID starts with a1 to match kMapped, the byte the fake pad is plugged with. Without a
// platform item the record gets the current platform, so look-ups can find it. The hat bits are 1
// up, 2 right, 4 down and 8 left, so a hat value of 3 is up and right together.
constexpr const char* kMappedLine =
    "a1000000000000000000000000000000,Virtual Pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,"
    "lefttrigger:a4,righttrigger:a5,guide:b8,start:b7,leftstick:b9,rightstick:b10,dpup:h0.1,dpdown:h0.4,"
    "dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a3,back:b6,";

struct Event {
    int32_t subtype;
    TextMap values;
};
// Global because Collect is a free function with no fixture to write to; SetUp empties it so that
// one test's events do not count in the next.
std::vector<Event> g_events;
// The map's entries are read out as text at once, which is why the tests compare pad_index with
// "0" and not with a number.
void Collect(int32_t subtype, int32_t map) { g_events.push_back({subtype, services_testing::ReadMap(map)}); }

class Gamepads : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("gamepad_is_supported", Gamepad_Register);
        // The database keeps its records from test to test, so the look-up avoids adding the same
        // line again for every test in the process.
        if (Mapping_FindByGuid("a1000000000000000000000000000000") == nullptr) Mapping_ParseLines(kMappedLine);
        g_events.clear();
        // Set before Start so that the handler is in place for whatever is posted from then on.
        AsyncRequests_SetEventHandler(Collect);
        Start();
    }
    void TearDown() override {
        Gamepad_Shutdown();
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        // One test sets this process-wide flag. Resetting it here works even when that test stops
        // early at a failed ASSERT, as TearDown still runs.
        runner::NoDirectInput = false;
    }
    void Start() { (void)CapturedStdout(Gamepad_Start); }
    // One poll and the asynchronous stage after it.
    void Step() {
        // The poll queues events and the delivery hands them to Collect, so a test that looked at
        // g_events between the two would miss this poll's changes.
        Gamepad_Update();
        AsyncRequests_Deliver();
    }
    // The raw name differs from the one in kMappedLine, so a description of "Virtual Pad" proves
    // that the mapping was used.
    int32_t PlugMapped() {
        const int32_t id = fake.Plug(kMapped, "Raw Name", 11, 6, 1);
        // A trigger on an axis reads (v + 1) / 2: -1 gives 0, whereas an axis left at 0 would read
        // as half pressed.
        fake.Pad(id).axes[4] = fake.Pad(id).axes[5] = -1.0f;  // triggers at rest
        return id;
    }
    // As a member it exists before SetUp starts the slots and is destroyed after TearDown has shut
    // them down; a new fixture object per test also means starting without pads.
    FakeGamepads fake;
};

TEST_F(Gamepads, PluggingPostsOneDiscoveredEventAndUnpluggingOneLostEventAndZeroesTheValues) {
    // Counts slots, not devices: nothing is plugged in yet.
    EXPECT_EQ(Real("gamepad_get_device_count"), 12);
    EXPECT_EQ(Real("gamepad_is_supported"), 1);
    const int32_t id = PlugMapped();
    Step();
    // ASSERT and not EXPECT, since the lines below index into the vector.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].subtype, 75);
    EXPECT_EQ(g_events[0].values, (TextMap{{"event_type", "gamepad discovered"}, {"pad_index", "0"}}));
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 1);
    EXPECT_EQ(Text("gamepad_get_description", {0}), "Virtual Pad");
    EXPECT_EQ(Text("gamepad_get_guid", {0}), "a1000000000000000000000000000000");

    fake.Pad(id).buttons[0] = 1.0f;
    Step();
    EXPECT_EQ(g_events.size(), 1u) << "a pad that stays plugged posts nothing more";
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 1);

    // The button is still held when the pad goes, so the loss itself has to clear the slot.
    fake.Unplug(id);
    Step();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].values, (TextMap{{"event_type", "gamepad lost"}, {"pad_index", "0"}}));
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0);
    EXPECT_EQ(Real("gamepad_button_count", {0}), 0);
    EXPECT_EQ(Text("gamepad_get_description", {0}), "");
    EXPECT_EQ(Gamepad_Slot(0)->ButtonValue(12), 0.0f) << "values zeroed";

    // The freed slot 0 is taken again, and a second arrival is announced like the first.
    PlugMapped();
    Step();
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[2].values.at("event_type"), "gamepad discovered");

    // A restarted game hears of every pad still connected.
    g_events.clear();
    // This queues the events itself, so delivery alone follows, with no poll and no change to the
    // pad.
    Gamepad_AnnounceConnected();
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].values, (TextMap{{"event_type", "gamepad discovered"}, {"pad_index", "0"}}));
}

TEST_F(Gamepads, AMappedPadInAStandardSlotReadsInTheStandardLayout) {
    const int32_t id = PlugMapped();
    Step();
    RawGamepad& pad = fake.Pad(id);
    // A standard slot shows 16 buttons and 4 axes; the same pad in slot 4 shows 17 and 6, as a
    // later test checks.
    EXPECT_EQ(Real("gamepad_button_count", {0}), 16);
    EXPECT_EQ(Real("gamepad_axis_count", {0}), 4);

    pad.buttons[1] = 1.0f;  // b
    pad.axes[1] = 0.75f;    // left stick pushed down
    pad.axes[2] = -0.5f;    // right stick left
    pad.axes[4] = 0.2f;     // left trigger most of the way in: (0.2 + 1) / 2
    // With the masks of kMappedLine, 3 AND 1 and 3 AND 2 are nonzero but 3 AND 4 is 0, hence up
    // and right without down.
    pad.hats[0] = 3;        // up and right
    Step();
    EXPECT_EQ(Real("gamepad_button_check_pressed", {0, gp_face2}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 0);
    EXPECT_GT(Real("gamepad_axis_value", {0, gp_axislv}), 0) << "down is positive";
    EXPECT_FLOAT_EQ(Real("gamepad_axis_value", {0, gp_axislv}), 0.75f);
    EXPECT_FLOAT_EQ(Real("gamepad_axis_value", {0, gp_axisrh}), -0.5f);
    EXPECT_FLOAT_EQ(Real("gamepad_axis_value", {0, gp_face1}), 0.0f) << "other constants read axis 0";
    EXPECT_FLOAT_EQ(Real("gamepad_button_value", {0, gp_shoulderlb}), 0.6f);
    // The value 0.6 from the line above lies over the default threshold of 0.5.
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_shoulderlb}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_padu}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_padr}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_padd}), 0);

    // Nothing raw has changed, so this poll sees the button down in both the previous state and
    // the new one: held, but no longer newly pressed.
    Step();
    EXPECT_EQ(Real("gamepad_button_check_pressed", {0, gp_face2}), 0) << "pressed lasts one poll";
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face2}), 1);
    pad.buttons[1] = 0.0f;
    Step();
    EXPECT_EQ(Real("gamepad_button_check_released", {0, gp_face2}), 1);
}

TEST_F(Gamepads, TheDeadZoneRescalesWhatLiesBeyondIt) {
    const int32_t id = PlugMapped();
    Step();
    EXPECT_EQ(Real("gamepad_set_axis_deadzone", {0, 0.25}), 0);
    EXPECT_EQ(Real("gamepad_get_axis_deadzone", {0}), 0.25);
    const struct {
        float raw;
        float expected;
    } cases[] = {{0.2f, 0.0f}, {-0.2f, 0.0f}, {0.625f, 0.5f}, {-0.625f, -0.5f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        fake.Pad(id).axes[0] = c.raw;
        Step();
        EXPECT_FLOAT_EQ(Real("gamepad_axis_value", {0, gp_axislh}), c.expected) << c.raw;
    }
    // The extreme setting: the rescaling above would divide by 1 - 1 = 0, so this case needs an
    // answer of its own.
    Real("gamepad_set_axis_deadzone", {0, 1});
    fake.Pad(id).axes[0] = -1.0f;
    Step();
    EXPECT_FLOAT_EQ(Real("gamepad_axis_value", {0, gp_axislh}), -1.0f) << "a whole dead zone leaves the sign";

    // Headless mode covers just the two refused calls and is switched off again before the checks.
    // The values expected afterwards are the dead zone of 1 set above and the default threshold of
    // 0.5.
    platform::SetHeadless(true);
    (void)CapturedStdout([] {
        Real("gamepad_set_axis_deadzone", {0, 1.5});
        Real("gamepad_set_button_threshold", {0, -0.1});
    });
    platform::SetHeadless(false);
    EXPECT_EQ(Real("gamepad_get_axis_deadzone", {0}), 1) << "out of range changes nothing";
    EXPECT_EQ(Real("gamepad_get_button_threshold", {0}), 0.5);
}

TEST_F(Gamepads, MappedPadsFillTheStandardSlotsFirstAndOtherDevicesTakeTheFreeStackFromSlot4) {
    std::vector<int32_t> mapped;
    // Four pads fill slots 0 to 3 and the fifth overflows into slot 4, which leaves slot 5 for the
    // unmapped stick.
    for (int i = 0; i < 5; ++i) mapped.push_back(PlugMapped());
    const int32_t raw = fake.Plug(kUnmapped, "Stick", 12, 3, 1);
    Step();
    std::vector<std::string> indices;
    for (const Event& e : g_events) indices.push_back(e.values.at("pad_index"));
    EXPECT_EQ(indices, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Text("gamepad_get_description", {5}), "Stick");
    // The 21 elements less the four stick axes make 17 buttons. Raw buttons that no button element
    // uses would be added after them, but here none is left over.
    EXPECT_EQ(Real("gamepad_button_count", {4}), 17 + 0) << "all eleven raw buttons mapped: the standard seventeen";
    EXPECT_EQ(Real("gamepad_axis_count", {4}), 4 + 2) << "the trigger axes stay as extra axes";

    // The unmapped device reports itself: gp_face1 is its button 0, the hat its raw bits.
    fake.Pad(raw).buttons[0] = 1.0f;
    // 9 is the bits 1 and 8 together; without a mapping the hat's value must come back unsplit.
    fake.Pad(raw).hats[0] = 9;
    Step();
    EXPECT_EQ(Real("gamepad_button_count", {5}), 12);
    EXPECT_EQ(Real("gamepad_hat_count", {5}), 1);
    EXPECT_EQ(Real("gamepad_button_check", {5, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_hat_value", {5, 0}), 9);
    // The device has one hat, so index 1 is past the end and reads 0.
    EXPECT_EQ(Real("gamepad_hat_value", {5, 1}), 0);

    // A freed standard slot goes to the next mapped pad; a freed other slot goes back on top of the stack.
    fake.Unplug(mapped[1]);
    // These two sat in slots 1 and 4, so one slot of each group comes free.
    fake.Unplug(mapped[4]);
    Step();
    // Drops the two "gamepad lost" events, so that the indices below belong to the new arrivals.
    g_events.clear();
    PlugMapped();
    fake.Plug(kUnmapped, "Second Stick", 2, 2, 0);
    Step();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].values.at("pad_index"), "1");
    // Slots from 6 up are free too, but slot 4 was given back last and so is handed out first.
    EXPECT_EQ(g_events[1].values.at("pad_index"), "4");
}

TEST_F(Gamepads, ThePadsOwnMappingServesWhenTheDatabaseHasNone) {
    const int32_t known = fake.Plug(0xE5, "Known Raw", 2, 2, 0);
    // The pad's own line is used without a platform check, so platform:Linux does not stop it. Its
    // a and b are swapped: raw button 1 must read as gp_face1.
    fake.Pad(known).mapping = "e5000000000000000000000000000000,Back End Pad,a:b1,b:b0,leftx:a1,platform:Linux,";
    const int32_t garbled = fake.Plug(0xE6, "Garbled", 2, 2, 0);
    // Without a comma there is no GUID and name, so parsing gives no record and the pad counts as
    // unmapped.
    fake.Pad(garbled).mapping = "no commas";
    fake.Pad(known).buttons[1] = 1.0f;
    Step();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].values.at("pad_index"), "0");
    EXPECT_EQ(g_events[1].values.at("pad_index"), "4") << "a line that does not parse maps nothing";
    EXPECT_EQ(Text("gamepad_get_description", {0}), "Back End Pad");
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 1);
    EXPECT_EQ(Mapping_FindByGuid("e5000000000000000000000000000000"), nullptr) << "the database is not changed";
}

TEST_F(Gamepads, WithoutTheOtherSlotsOnlyMappedPadsFindASlot) {
    // SetUp has already started the slots with the flag clear, so they are shut down and started
    // afresh once it is set.
    Gamepad_Shutdown();
    runner::NoDirectInput = true;
    Start();
    EXPECT_EQ(Real("gamepad_get_device_count"), 4);
    fake.Plug(kUnmapped, "Stick", 4, 2, 0);
    Step();
    // The stick finds no slot, and a device without a slot posts no event.
    EXPECT_TRUE(g_events.empty());
    PlugMapped();
    Step();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].values.at("pad_index"), "0");
}

// Uses TEST under a suite name of its own, because GoogleTest does not let TEST and TEST_F share
// one suite.
TEST(GamepadMapped, UnusedRawButtonsFollowTheStandardOnesAndHatsReadByMask) {
    // Raw buttons 0 to 9 serve button elements. Raw button 11 serves an axis and raw axis 2 serves
    // a trigger, which tests that "used" is judged separately for buttons and for axes.
    std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne(
        "g,n,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,leftstick:b8,rightstick:b9,dpup:h0."
        "1,lefttrigger:a2,leftx:a0,righty:b11");
    RawGamepad raw;
    raw.buttons.assign(12, 0.0f);
    raw.buttons[10] = 1.0f;
    raw.buttons[11] = 1.0f;
    raw.axes = {0.5f, -0.25f, 0.0f};
    raw.hats = {3};
    MappedValues mapped = Gamepad_ApplyMapping(*mapping, raw);
    // Raw button 11 is listed as an extra although righty reads it, because no button element
    // does: 17 + 2 = 19.
    ASSERT_EQ(mapped.buttons.size(), 19u) << "17 standard, then raw buttons 10 and 11";
    EXPECT_EQ(mapped.buttons[17], 1.0f);
    EXPECT_EQ(mapped.buttons[12], 1.0f) << "dpup: hat 3 AND mask 1";
    // Raw axis 2 is 0, so the trigger reads (0 + 1) / 2 = 0.5.
    EXPECT_EQ(mapped.buttons[6], 0.5f) << "a trigger on an axis reads (v + 1) / 2";
    EXPECT_EQ(mapped.buttons[8], 0.0f) << "guide unbound";
    ASSERT_EQ(mapped.axes.size(), 6u) << "4 standard, then raw axes 1 and 2 (unused as axes)";
    EXPECT_EQ(mapped.axes[0], 0.5f);
    EXPECT_EQ(mapped.axes[3], 1.0f) << "an axis bound to a button reads the button";
    // Raw axis 0 went to leftx, so the first extra axis, at index 4, is raw axis 1.
    EXPECT_EQ(mapped.axes[4], -0.25f);

    // 2 AND 1 is 0: the hat is pushed, but not in the direction dpup asks for.
    raw.hats = {2};
    mapped = Gamepad_ApplyMapping(*mapping, raw);
    EXPECT_EQ(mapped.buttons[12], 0.0f);

    // Indices the device does not have read 0 rather than past its values.
    mapping = Mapping_ParseOne("g,n,a:b40,leftx:a9,dpup:h3.1");
    mapped = Gamepad_ApplyMapping(*mapping, raw);
    EXPECT_EQ(mapped.buttons[0], 0.0f);
    EXPECT_EQ(mapped.axes[0], 0.0f);
    EXPECT_EQ(mapped.buttons[12], 0.0f);
}

TEST_F(Gamepads, MappingBuiltinsReadReplaceAndRemoveASlotsMapping) {
    // An empty slot and an index outside 0 to 11 give different texts, so scripts can tell them
    // apart.
    EXPECT_EQ(Text("gamepad_get_mapping", {0}), "no mapping");
    EXPECT_EQ(Text("gamepad_get_mapping", {12}), "device index out of range");
    EXPECT_EQ(Text("gamepad_get_guid", {0}), "none");
    EXPECT_EQ(Text("gamepad_get_guid", {-1}), "device index out of range");
    PlugMapped();
    Step();
    EXPECT_EQ(Text("gamepad_get_mapping", {0})
                  .rfind("a1000000000000000000000000000000,Virtual Pad,platform:Windows,a:b0,", 0),
              0u);
    // The line's GUID need not be that of the pad: the mapping goes to the slot named in the call.
    Call("gamepad_test_mapping", {0, "x,Test,a:b3"});
    EXPECT_EQ(Text("gamepad_get_mapping", {0}), "x,Test,platform:Windows,a:b3,");
    Call("gamepad_remove_mapping", {0});
    // The pad is still plugged in and its database record still exists, yet the slot does not fall
    // back to that record here.
    EXPECT_EQ(Text("gamepad_get_mapping", {0}), "no mapping");

    EXPECT_EQ(CapturedStdout([] { Call("gamepad_add_hardware_mapping_from_string", {"nocomma"}); }),
              "Unable to parse mapping string - nocomma\n");
    Call("gamepad_add_hardware_mapping_from_string", {"c3000000000000000000000000000000,Scripted,a:b1"});
    // New records go to the front, so the one just added must open the text.
    EXPECT_EQ(Text("gamepad_get_hardware_mappings").rfind("c3000000000000000000000000000000,Scripted,", 0), 0u);
}

TEST_F(Gamepads, BadSlotsGiveTheDefaultsAndVibrationIsClampedAndSent) {
    // One below the range, the first index past the last slot 11, and one far outside.
    for (int32_t slot : {-1, 12, 400}) {
        EXPECT_EQ(Real("gamepad_is_connected", {slot}), 0);
        EXPECT_EQ(Text("gamepad_get_description", {slot}), "");
        EXPECT_EQ(Real("gamepad_button_check", {slot, gp_face1}), 0);
        EXPECT_EQ(Real("gamepad_axis_value", {slot, gp_axislh}), 0);
        EXPECT_EQ(Real("gamepad_get_button_threshold", {slot}), 0);
    }
    const int32_t id = PlugMapped();
    Step();
    // The slot is valid and connected here, so it is the button number that must be refused.
    EXPECT_EQ(Real("gamepad_button_check", {0, -3}), 0);
    EXPECT_EQ(Real("gamepad_button_check", {0, 5000}), 0);
    // Clamped to 0 to 1; NaN, which clamping lets through, is none.
    const struct {
        double left, right;
        float sentLeft, sentRight;
    } vibrations[] = {{2.0, -1.0, 1.0f, 0.0f}, {std::nan(""), 0.5, 0.0f, 0.5f}, {0.25, std::nan(""), 0.25f, 0.0f}};
    for (const auto& v : vibrations) {
        Call("gamepad_set_vibration", {0, v.left, v.right});
        Step();
        // The first entry is the id the back end gave the device, not the slot number. Checking
        // after a Step lets the poll pass the strengths on.
        EXPECT_EQ(fake.lastVibration, (std::vector<float>{static_cast<float>(id), v.sentLeft, v.sentRight}));
    }
    // The printed value is the argument with 0x1000000 added: 0xFF00FF becomes 0x1ff00ff.
    EXPECT_EQ(CapturedStdout([] { Call("gamepad_set_colour", {0, 0xFF00FF}); }), "setting pad color to 0x1ff00ff\n");
    EXPECT_EQ(CapturedStdout([] {
                  Call("gamepad_set_option", {0, "light", 1});
              }),
              "Failed to set option 'light' for gamepad 0.\n");
}

}  // namespace gamepad_test
