// The on-screen joystick driven by scripted pointer devices: each device's GUI position and the buttons that went
// down or up this step are what the test sets; the stick is the game's, radius 40 at (412, 556).
#include "game/widgets/virtual_joystick.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"

namespace virtual_joystick_test {

using core_testing::Call;
using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr double kCentreX = 412, kCentreY = 556, kRadius = 40;
constexpr int kLeft = 1, kRight = 2;

// A pointer device this step: its GUI position and the button that went down or up (0 for none).
struct Device {
    double x = kCentreX, y = kCentreY;
    int pressed = 0, released = 0;
};
std::array<Device, 10> Devices;

int DeviceOf(const TaggedValue* args) { return static_cast<int>(Value_GetReal(&args[0])); }
bool Known(int device) { return device >= 0 && device < static_cast<int>(Devices.size()); }

template <int Device::*Button>
void ButtonWent(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int device = DeviceOf(args);
    const int button = static_cast<int>(Value_GetReal(&args[1]));
    Value_InitBool(&result, Known(device) && Devices[static_cast<size_t>(device)].*Button == button);
}

template <double Device::*Axis>
void GuiPosition(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int device = DeviceOf(args);
    Value_InitReal(&result, Known(device) ? Devices[static_cast<size_t>(device)].*Axis : 0);
}

// The camera view 0 shows.
double ViewCamera = -1;

class VirtualJoystick : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Devices = {};
        devices.Replace("device_mouse_check_button_pressed", ButtonWent<&Device::pressed>);
        devices.Replace("device_mouse_check_button_released", ButtonWent<&Device::released>);
        devices.Replace("device_mouse_x_to_gui", GuiPosition<&Device::x>);
        devices.Replace("device_mouse_y_to_gui", GuiPosition<&Device::y>);
        devices.Replace("view_get_camera", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, ViewCamera);
        });
        PlaceView(0, 0);
        Init(0);
    }

    void Init(double square) { Run(kzl_Script_vstick_init, 0, kCentreX, kCentreY, kRadius, square, -4, -4); }
    static void PlaceView(double x, double y) { ViewCamera = Call("camera_create_view", {x, y, 1024, 600}).v.real; }

    // One step of stick 0; the buttons' edges last that step only.
    void Step() {
        Run(kzl_Script_vstick_step, 0);
        for (Device& d : Devices) d.pressed = d.released = 0;
    }
    // Device d presses at the offset from the centre.
    void Press(int d, double dx, double dy, int button = kLeft) {
        Devices[static_cast<size_t>(d)] = Device{kCentreX + dx, kCentreY + dy, button, 0};
        Step();
    }
    // The held device moves to the offset.
    void Drag(int d, double dx, double dy) {
        Devices[static_cast<size_t>(d)].x = kCentreX + dx;
        Devices[static_cast<size_t>(d)].y = kCentreY + dy;
        Step();
    }
    double Get(CompiledScript getter) { return Run(getter, 0).Real(); }
    double Cell(int column) { return kzl::Element(Global(var::VJArr), column).Real(); }

    game_testing::ReplacedBuiltins devices;
};

// Only a press strictly inside the circle, by devices 0 to 4, in the step the button goes down, grabs.
TEST_F(VirtualJoystick, APressStrictlyInsideTheCircleGrabs) {
    const struct {
        int device;
        double dx, dy;
        int button;
        bool grabs;
    } cases[] = {
        {0, 40, 0, kLeft, false}, {0, 39, 0, kLeft, true},   {0, 0, -40, kRight, false},      {0, 0, -39, kRight, true},
        {0, 28, 28, kLeft, true}, {0, 29, 29, kLeft, false}, {4, 0, 0, kLeft, true},          {5, 0, 0, kLeft, false},
        {9, 0, 0, kLeft, false},  {3, 0, 0, 3, false},       {0, 40.000001, 0, kLeft, false},
    };
    for (const auto& c : cases) {
        Init(0);
        Press(c.device, c.dx, c.dy, c.button);
        const std::string label =
            std::to_string(c.device) + " at " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
        EXPECT_EQ(Get(kzl_Script_vstick_check), c.grabs ? 1 : 0) << label;
        EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), c.grabs ? 1 : 0) << label;
        EXPECT_EQ(Cell(7), c.grabs ? c.device : -1) << label;
    }
    // Pressed outside and dragged in: the button went down outside.
    Init(0);
    Press(0, 60, 0);
    Drag(0, 0, 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check), 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), 0);
}

// The held pointer's offset, clamped to the radius: axes growing right and down, direction counter-clockwise.
TEST_F(VirtualJoystick, TheOffsetGivesAxesDirectionAndDeviation) {
    const struct {
        double dx, dy, xaxis, yaxis, direction, deviation;
    } cases[] = {
        {100, 0, 1, 0, 0, 1},
        {0, -20, 0, -0.5, 90, 0.5},
        {-20, 0, -0.5, 0, 180, 0.5},
        {0, 400, 0, 1, 270, 1},
        {30, -40, 0.6, -0.8, 53.130102354, 1},
        {12, 16, 0.3, 0.4, 306.869897646, 0.5},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Init(0);
        Press(0, 0, 0);
        Drag(0, c.dx, c.dy);
        const std::string label = std::to_string(c.dx) + ", " + std::to_string(c.dy);
        EXPECT_NEAR(Get(kzl_Script_vstick_get_xaxis), c.xaxis, 1e-6) << label;
        EXPECT_NEAR(Get(kzl_Script_vstick_get_yaxis), c.yaxis, 1e-6) << label;
        EXPECT_NEAR(Get(kzl_Script_vstick_get_direction), c.direction, 1e-4) << label;
        EXPECT_NEAR(Get(kzl_Script_vstick_get_deviation), c.deviation, 1e-6) << label;
        EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), 0) << label;
    }
    // Straight up or across, the other axis is exactly 0.
    Init(0);
    Press(0, 0, -20);
    EXPECT_EQ(Get(kzl_Script_vstick_get_xaxis), 0);
    Drag(0, -100, 0);
    EXPECT_EQ(Get(kzl_Script_vstick_get_yaxis), 0);
}

// Under the square gate a full diagonal push reads a corner; the deviation stays circular.
TEST_F(VirtualJoystick, TheSquareGatePutsTheAxesOnASquare) {
    const struct {
        double dx, dy, xaxis, yaxis;
    } cases[] = {
        {100, -100, 1, -1}, {866, -500, 1, -0.577}, {-100, -100, -1, -1},
        {-100, 100, -1, 1}, {500, 866, 0.577, 1},   {10, 17.3205081, 0.2887, 0.5},
        {0, -100, 0, -1},   {-100, 0, -1, 0},       {100, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Init(1);
        Press(0, 0, 0);
        Drag(0, c.dx, c.dy);
        const std::string label = std::to_string(c.dx) + ", " + std::to_string(c.dy);
        const double tolerance = c.xaxis == 1 && c.yaxis == -1 ? 1e-6 : 1e-3;
        EXPECT_NEAR(Get(kzl_Script_vstick_get_xaxis), c.xaxis, tolerance) << label;
        EXPECT_NEAR(Get(kzl_Script_vstick_get_yaxis), c.yaxis, tolerance) << label;
    }
    Init(1);
    Press(0, 0, 0);
    Drag(0, 100, -100);
    EXPECT_NEAR(Get(kzl_Script_vstick_get_deviation), 1, 1e-6);
    EXPECT_NEAR(Cell(11), 0.7071068, 1e-6);
    EXPECT_NEAR(Cell(12), -0.7071068, 1e-6);
}

// A new press inside by any device takes the stick over; only the holder's release lets go.
TEST_F(VirtualJoystick, TheLatestPressHoldsAndOnlyItsReleaseLetsGo) {
    Press(2, 0, 0);
    EXPECT_EQ(Cell(7), 2);
    Press(1, 10, 0);
    EXPECT_EQ(Cell(7), 1);
    EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), 1);
    Devices[2].released = kLeft;
    Step();
    EXPECT_EQ(Get(kzl_Script_vstick_check), 1);
    EXPECT_EQ(Get(kzl_Script_vstick_check_released), 0);
    EXPECT_NEAR(Get(kzl_Script_vstick_get_xaxis), 0.25, 1e-9);
    Devices[1].released = kRight;
    Step();
    EXPECT_EQ(Get(kzl_Script_vstick_check), 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check_released), 1);
    EXPECT_EQ(Cell(7), -1);
    EXPECT_EQ(Get(kzl_Script_vstick_get_xaxis), 0);
    // The direction survives the release; the deviation does not.
    EXPECT_NEAR(Get(kzl_Script_vstick_get_direction), 0, 1e-9);
    EXPECT_EQ(Get(kzl_Script_vstick_get_deviation), 0);
    Step();
    EXPECT_EQ(Get(kzl_Script_vstick_check_released), 0);
    // Two devices pressing inside in one step: the lower number wins.
    Devices[3] = Device{kCentreX, kCentreY, kLeft, 0};
    Devices[1] = Device{kCentreX, kCentreY, kLeft, 0};
    Step();
    EXPECT_EQ(Cell(7), 1);
}

TEST_F(VirtualJoystick, ATapWithinOneStepRaisesBothFlagsAndLeavesTheStickIdle) {
    Devices[0] = Device{kCentreX, kCentreY - 20, kLeft, kLeft};
    Step();
    EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), 1);
    EXPECT_EQ(Get(kzl_Script_vstick_check_released), 1);
    EXPECT_EQ(Get(kzl_Script_vstick_check), 0);
    EXPECT_EQ(Get(kzl_Script_vstick_get_yaxis), 0);
    EXPECT_NEAR(Get(kzl_Script_vstick_get_direction), 90, 1e-9);
    Step();
    EXPECT_EQ(Get(kzl_Script_vstick_check_pressed), 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check_released), 0);
}

// Deactivated while held: at the next step the stick is cleared without a release; active again, it is idle.
TEST_F(VirtualJoystick, DeactivatingClearsTheStickWithoutARelease) {
    Press(0, 0, -20);
    Run(kzl_Script_vstick_set_active, 0, 0);
    Step();
    const double cleared[] = {Cell(0), Cell(1), Cell(6), Cell(7), Cell(11), Cell(12), Cell(16)};
    EXPECT_EQ(std::vector<double>(std::begin(cleared), std::end(cleared)), (std::vector<double>{0, 0, 0, -1, 0, 0, 0}));
    EXPECT_NEAR(Get(kzl_Script_vstick_get_direction), 90, 1e-9);
    // Inactive, a press does not grab.
    Press(0, 0, 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check), 0);
    Run(kzl_Script_vstick_set_active, 0, 1);
    Press(0, 0, 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check), 1);
}

TEST_F(VirtualJoystick, SettersStoreTheirValueAndGettersAnswerIt) {
    const struct {
        CompiledScript setter, getter;
        double value;
    } cases[] = {
        {kzl_Script_vstick_set_active, kzl_Script_vstick_get_active, 0.25},
        {kzl_Script_vstick_set_radius, kzl_Script_vstick_get_radius, 64},
        {kzl_Script_vstick_set_x, kzl_Script_vstick_get_x, -12.5},
        {kzl_Script_vstick_set_y, kzl_Script_vstick_get_y, 700},
        {kzl_Script_vstick_set_backsprite, kzl_Script_vstick_get_backsprite, 33},
        {kzl_Script_vstick_set_frontsprite, kzl_Script_vstick_get_frontsprite, 34},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.setter, 0, c.value).Real(), 0);
        EXPECT_EQ(Get(c.getter), c.value);
    }
    // A moved centre and a new radius count from the next step: a press 50 right of the old centre is inside.
    Init(0);
    Run(kzl_Script_vstick_set_x, 0, kCentreX + 100);
    Run(kzl_Script_vstick_set_radius, 0, 60);
    Press(0, 50, 0);
    EXPECT_EQ(Get(kzl_Script_vstick_check), 1);
    EXPECT_NEAR(Get(kzl_Script_vstick_get_xaxis), -50.0 / 60, 1e-9);
    EXPECT_TRUE(errors.All().empty());
}

// The table holds only the last stick set up; reading any other raises the array error.
TEST_F(VirtualJoystick, OnlyTheLastStickSetUpExists) {
    Run(kzl_Script_vstick_init, 1, 100, 100, 30, 0, -4, -4);
    EXPECT_EQ(Run(kzl_Script_vstick_get_radius, 1).Real(), 30);
    EXPECT_TRUE(errors.All().empty());
    Run(kzl_Script_vstick_get_xaxis, 0);
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_NE(errors.All()[0].find("second index out of bounds request 0,0 maximum size is 0"), std::string::npos)
        << errors.All()[0];
    Run(kzl_Script_vstick_reset, 1);
    Run(kzl_Script_vstick_get_radius, 1);
    ASSERT_EQ(errors.All().size(), 2u);
    EXPECT_NE(errors.All()[1].find("trying to index variable that is not an array"), std::string::npos)
        << errors.All()[1];
}

TEST_F(VirtualJoystick, TheStickIsDrawnFromCirclesAndAMarker) {
    BuiltinRecorder recorder({"draw_set_colour", "draw_set_alpha", "draw_circle", "draw_rectangle", "draw_sprite_ext"});
    // At rest: a white disc, a silver knob at alpha 0.4, the marker at (262, 300) in view coordinates.
    Run(kzl_Script_vstick_draw, 0);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"draw_set_colour(16777215)", "draw_set_alpha(0.4)",
                                        "draw_circle(412, 556, 40, 0)", "draw_set_colour(12632256)",
                                        "draw_set_alpha(0.4)", "draw_circle(412, 556, 13.332, 0)",
                                        "draw_rectangle(262, 300, 272, 310, 1)", "draw_set_alpha(1)"}));
    // Held 20 right in a view at (100, 50): a grey knob at alpha 0.8, the marker moved by 262 times the offset.
    PlaceView(100, 50);
    Press(0, 0, 0);
    Drag(0, 20, 0);
    Run(kzl_Script_vstick_draw, 0);
    EXPECT_EQ(
        recorder.Take(),
        (std::vector<std::string>{"draw_set_colour(16777215)", "draw_set_alpha(0.4)", "draw_circle(512, 606, 40, 0)",
                                  "draw_set_colour(8421504)", "draw_set_alpha(0.8)", "draw_circle(532, 606, 13.332, 0)",
                                  "draw_rectangle(5602, 350, 5612, 360, 1)", "draw_set_alpha(1)"}));
    // Sprites in place of the circles, the knob from the circular deviation also under the square gate.
    Run(kzl_Script_vstick_init, 0, kCentreX, kCentreY, kRadius, 1, 7, 8);
    Press(0, 0, 0);
    Drag(0, 100, -100);
    Run(kzl_Script_vstick_draw, 0);
    const std::vector<std::string> calls = recorder.Take();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1], "draw_sprite_ext(7, 0, 512, 606, 1, 1, 0, 16777215, 1)");
    const std::vector<double> knob = game_testing::Arguments(calls[2]);
    EXPECT_NEAR(knob[2], 512 + 40 * 0.70710678, 1e-6);
    EXPECT_NEAR(knob[3], 606 - 40 * 0.70710678, 1e-6);
    EXPECT_EQ(calls[4], "draw_set_alpha(1)");
}

}  // namespace virtual_joystick_test
