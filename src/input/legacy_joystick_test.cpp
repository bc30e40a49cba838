// The legacy joystick built-ins read the first two gamepad devices as joysticks 1 and 2, in the old interface's
// ranges, and give the missing-device answers once a device is unplugged.
#include "input/legacy_joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "input/gamepad_devices.h"
#include "input/input_builtins.h"
#include "input/testing/fake_gamepads.h"

namespace legacy_joystick_test {

using core_testing::Arg;

constexpr const char* kLongName = "A Joystick Whose Name Runs Past Thirty-One Bytes";

class LegacyJoystick : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("joystick_exists", [] { Function_AddGroup(SystemInputBuiltins()); });
        (void)CapturedStdout(Gamepad_Start);
        // Joystick 1: pushed up and left, z and u pushed on, buttons 1 and 3 held, the hat down and right.
        first = fake.Plug(0xE1, kLongName, 12, 6, 1);
        RawGamepad& pad = fake.Pad(first);
        pad.axes = {-1.0f, -1.0f, 1.0f, 0.0f, 0.5f, 0.0f};
        pad.buttons[0] = pad.buttons[2] = 1.0f;
        pad.hats[0] = 4 | 2;
        // Joystick 2: two axes at rest, two buttons, no hat.
        second = fake.Plug(0xE2, "Second", 2, 2, 0);
    }
    void TearDown() override { Gamepad_Shutdown(); }

    struct Case {
        const char* name;
        std::vector<Arg> args;
        double answer;
    };
    static void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const core_testing::Result r = core_testing::CallValues(c.name, core_testing::ValuesOf(c.args));
            ASSERT_EQ(r.v.kind, VALUE_REAL) << c.name;
            EXPECT_NEAR(r.v.real, c.answer, 1e-3) << c.name << " of joystick " << c.args[0].v.real;
        }
    }

    FakeGamepads fake;
    int32_t first = 0, second = 0;
};

TEST_F(LegacyJoystick, TheFirstTwoDevicesAnswerAsJoysticksOneAndTwo) {
    Expect({
        {"joystick_exists", {1}, 1},
        {"joystick_exists", {2}, 1},
        {"joystick_axes", {1}, 6},
        {"joystick_axes", {2}, 2},
        {"joystick_buttons", {7}, 12},  // any id but 2 is the first joystick
        {"joystick_has_pov", {1}, 1},
        {"joystick_has_pov", {2}, 0},
        {"joystick_check_button", {1, 1}, 1},
        {"joystick_check_button", {1, 2}, 0},
        {"joystick_check_button", {1, 3}, 1},
        {"joystick_check_button", {1, 0}, 0},
        {"joystick_check_button", {1, 33}, 0},
        {"joystick_check_button", {2, 1}, 0},
        {"joystick_direction", {1}, 103},
        {"joystick_direction", {2}, 101},
        {"joystick_xpos", {1}, -1},
        {"joystick_ypos", {1}, -1},
        {"joystick_zpos", {1}, 1},
        {"joystick_rpos", {1}, 0},
        {"joystick_upos", {1}, 0.5},
        {"joystick_vpos", {2}, 0},  // an axis the device lacks reads at rest
        {"joystick_pov", {1}, 135},
        {"joystick_pov", {2}, -1},
    });
    EXPECT_EQ(core_testing::Text("joystick_name", {1}), std::string(kLongName, 31));
    EXPECT_EQ(core_testing::Text("joystick_name", {2}), "Second");
}

TEST_F(LegacyJoystick, AJoystickThatIsNotPluggedInTakesTheMissingAnswers) {
    fake.Unplug(second);
    Expect({
        {"joystick_exists", {2}, 0},
        {"joystick_axes", {2}, 0},
        {"joystick_buttons", {2}, 0},
        {"joystick_has_pov", {2}, 0},
        {"joystick_check_button", {2, 1}, 0},
        {"joystick_direction", {2}, 101},
        {"joystick_xpos", {2}, 0},
        {"joystick_pov", {2}, -1},
        {"joystick_exists", {1}, 1},
    });
    EXPECT_EQ(core_testing::Text("joystick_name", {2}), "");
    // Pushed fully down and right, the first joystick answers the keypad's 3.
    fake.Pad(first).axes[0] = fake.Pad(first).axes[1] = 1.0f;
    Expect({{"joystick_direction", {1}, 99}});
}

}  // namespace legacy_joystick_test
