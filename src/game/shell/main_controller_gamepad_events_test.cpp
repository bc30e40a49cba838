#include "game/shell/main_controller_gamepad_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/replaced_builtins.h"
#include "world/run_state.h"

namespace main_controller_gamepad_events_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

// The slots with a pad connected; each pad's description is "Pad" and its slot.
std::vector<int> Connected;

void IsConnected(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int slot = static_cast<int>(Value_GetReal(&args[0]));
    Value_InitReal(&result, std::find(Connected.begin(), Connected.end(), slot) != Connected.end() ? 1 : 0);
}
void Description(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, ("Pad " + std::to_string(static_cast<int>(Value_GetReal(&args[0])))).c_str());
}

// The runner's asynchronous System event in the controller, with async_load the map of the keys and values given.
// Slot 0 holds the player's pad.
class GamepadEvents : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Connected.clear();
        controller = world.Create(world.AddObject());
        pads.Replace("gamepad_is_connected", IsConnected);
        pads.Replace("gamepad_get_description", Description);
        Global(var::CfgGamepadEnabled) = 1;
        Global(var::GamepadArr) = game_testing::Array({1, 0, 0, 0});
        Global(var::PlayerGamepadNum) = 0;
        Global(var::MachineGamepadPresent) = 1;
    }
    void TearDown() override {
        run::asyncLoad = -1;
        GameCodeTest::TearDown();
    }

    // The event run with a map holding the type and, when one is given, the pad; answers the settings given to pads.
    std::vector<std::string> Event(const char* type, int pad = -1) {
        const core_testing::Result map = Call("ds_map_create");
        if (type != nullptr) Call("ds_map_add", {Arg(map.v), "event_type", type});
        if (pad >= 0) Call("ds_map_add", {Arg(map.v), "pad_index", pad});
        return EventWith(static_cast<int32_t>(map.v.real));
    }
    std::vector<std::string> EventWith(int32_t asyncLoad) {
        run::asyncLoad = asyncLoad;
        game_testing::BuiltinRecorder settings{"gamepad_set_axis_deadzone", "gamepad_set_button_threshold"};
        kzl_Object_ObjMain_Other_75(controller, controller);
        return settings.Take();
    }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }
    std::vector<double> Pads() { return game_testing::Numbers(Global(var::GamepadArr)); }

    game_testing::InstanceBuiltinVariables instanceVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins pads;
    CInstance* controller = nullptr;
};

// The new pad gets its settings, yet the lowest connected slot is the one the player uses.
TEST_F(GamepadEvents, AnArrivalReChoosesTheLowestConnectedPad) {
    Connected = {0, 2};
    EXPECT_EQ(Event("gamepad discovered", 2), (std::vector<std::string>{"gamepad_set_axis_deadzone(2, 0.2)",
                                                                        "gamepad_set_button_threshold(2, 0.1)"}));
    EXPECT_EQ(Pads(), (std::vector<double>{1, 0, 1, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), 0);
    EXPECT_EQ(Number(var::MachineGamepadPresent), 1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"[Asynch: GamePad Discovered at pad: 2] \n",
                                                  "[Selecting Gamepad number 0] \n", "[Gamepad type: Pad 0] \n"}));

    Lines().clear();
    Connected = {2};
    Event("gamepad lost", 0);
    EXPECT_EQ(Pads(), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), 2);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"[Asynch: GamePad Lost at pad: 0] \n",
                                                  "[Selecting Gamepad number 2] \n", "[Gamepad type: Pad 2] \n"}));
}

TEST_F(GamepadEvents, LosingTheOnlyPadLeavesThePlayerWithout) {
    EXPECT_TRUE(Event("gamepad lost", 0).empty());
    EXPECT_EQ(Pads(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), -4);
    EXPECT_EQ(Number(var::MachineGamepadPresent), 0);
}

// Another System event is only logged: the pad in use stays.
TEST_F(GamepadEvents, AnUnrelatedEventChangesNothing) {
    Connected = {0};
    EXPECT_TRUE(Event("virtual keyboard status").empty());
    EXPECT_EQ(Pads(), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), 0);
    EXPECT_EQ(Number(var::MachineGamepadPresent), 1);
    // The "=" of the line leaves its bracket open, as the log does with a value to follow.
    EXPECT_EQ(Logged(), std::vector<std::string>{"[Asynch: Event = virtual keyboard status\n"});
}

// With the option off, with no map and with a map that names no event type, nothing happens.
TEST_F(GamepadEvents, AnEventIsIgnoredWithThePadsOffOrWithoutAType) {
    Connected = {1};
    Global(var::CfgGamepadEnabled) = 0;
    EXPECT_TRUE(Event("gamepad discovered", 1).empty());
    Global(var::CfgGamepadEnabled) = 1;
    EXPECT_TRUE(EventWith(-1).empty());
    EXPECT_TRUE(Event(nullptr, 1).empty());
    EXPECT_EQ(Pads(), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(Number(var::PlayerGamepadNum), 0);
    EXPECT_EQ(Number(var::MachineGamepadPresent), 1);
    EXPECT_TRUE(Logged().empty());
}

// A pad index that names none of the game's slots (the runner's -1 for a pad it no longer lists, a slot past the
// game's four, a fraction, a text, a number too large for an index) changes no entry and raises nothing; the pad
// in use is still chosen anew.
TEST_F(GamepadEvents, AnIndexThatNamesNoSlotChangesNoEntry) {
    Connected = {0};
    const Arg indices[] = {-1.0, 4.0, 2.5, 1e12, "2"};
    for (const Arg& index : indices) {
        for (const char* type : {"gamepad discovered", "gamepad lost"}) {
            const core_testing::Result map = Call("ds_map_create");
            Call("ds_map_add", {Arg(map.v), "event_type", type});
            Call("ds_map_add", {Arg(map.v), "pad_index", index});
            EventWith(static_cast<int32_t>(map.v.real));
            EXPECT_EQ(Pads(), (std::vector<double>{1, 0, 0, 0})) << type;
        }
    }
    EXPECT_EQ(Number(var::PlayerGamepadNum), 0);
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace main_controller_gamepad_events_test
