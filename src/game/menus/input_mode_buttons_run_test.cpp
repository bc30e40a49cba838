// The input-mode buttons in the game run headless on its own data file, in the rooms that place them: a release over
// a button, wherever the press began, acts (the keyboard button sets the keyboard option before the players screen,
// the touchscreen button only changes the room, the leave-keyboard button goes back silently), a press released
// elsewhere does nothing; the toggle switches the pointer kind and its face, and does nothing while invisible; the
// tooltips show at once inside the instance's rectangle, edges included; the leave-keyboard button's alpha pulses.
#include "game/menus/input_mode_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"
#include "world/run_state.h"

namespace input_mode_buttons_run_test {

using game_testing::InstancesOf;
using kzl::Value;

using Point = game_testing::WindowPoint;

// The top-left corner of these rooms is on none of their buttons.
constexpr Point kElsewhere = {2, 2};
constexpr int kMouse = 1;
constexpr int kTouch = 2;

class InputModeButtonsRun : public game_testing::MainMenuRunTest {
protected:
    void SetUp() override {
        MainMenuRunTest::SetUp();
        // A stored player, so the main menu keeps the run rather than sending a guest on to the players screen.
        BecomePlayer("Tester");
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
        }
        MainMenuRunTest::TearDown();
    }

    // The room's one instance of the object.
    static CInstance* The(int object) {
        const std::vector<CInstance*> found = InstancesOf(object);
        EXPECT_EQ(found.size(), 1u) << "object " << object;
        return found.size() == 1 ? found[0] : nullptr;
    }

    // A click of the pointer pressed at one point and released at another, and a few frames for it to act.
    void Click(Point press, Point release) {
        PressThenRelease(press, release);
        harness->RunFrames(4);
    }

    // The main menu entered, and its input toggle.
    CInstance* MainMenuToggle() {
        EnterMainMenu("Tester");
        return The(objects::ObjInputToggle);
    }

    // The button's step event, the base's first, as the run would dispatch it with the pointer released (or not) at
    // the point. No sound is playing before it, so the click it asks for is not held back by one still playing.
    void StepWithPointer(CInstance* button, Point at, bool released) {
        {
            kzl::Scope s(Controller(), Controller(), "test");
            fn::audio_stop_all(s);
        }
        SetGlobal(var::UnivX, at.x);
        SetGlobal(var::UnivY, at.y);
        SetGlobal(var::UnivReleased, released ? 1 : 0);
        Perform_Event(button, button, EVENT_STEP, 0);
    }

    // The tooltip instance's text when it was asked to show since the last call, else empty.
    static std::string TakeShownTooltip() {
        CInstance* tip = Instance_FindById(Value_GetInt32(Global(var::ToolTipInst).Raw()));
        if (tip == nullptr) {
            ADD_FAILURE() << "no tooltip instance";
            return "";
        }
        const bool shown = static_cast<bool>(Value(kzl::Slot(tip, var::_ShowTip)));
        const std::string text = shown ? Value(kzl::Slot(tip, var::_Text)).Text() : "";
        kzl::Slot(tip, var::_ShowTip) = 0;
        return text;
    }

    // The toggle's sprite and tooltip.
    static void ExpectFace(CInstance* toggle, int sprite, const char* tooltip) {
        EXPECT_EQ(Var(toggle, builtin_var::sprite_index), sprite);
        EXPECT_EQ(std::string(Of(toggle, var::_tooltipText).Text()), tooltip);
    }

    static void Draw(CInstance* button) { Perform_Event(button, button, EVENT_DRAW, 0); }

    static double Var(CInstance* instance, const VariableRecord& slot) {
        kzl::Scope s(instance, instance, "test");
        return s.Var(slot).Real();
    }
};

size_t ClickSounds(const std::vector<std::string>& calls) {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("audio_play_sound(16,", 0) == 0;
    }));
}

struct ButtonCase {
    const char* name;
    int room;
    int object;
    int reached;
    size_t sounds;
    double keyboardAfter;
};

// Each button starts with the keyboard option at -1, so the keyboard button's setting shows.
constexpr ButtonCase kButtonCases[] = {
    {"keyboard", rooms::RoomUsersVkb, objects::ObjButtonKb, rooms::RoomUsersKb, 1, 1},
    {"touchscreen", rooms::RoomUsersKb, objects::ObjButtonTouchScreen, rooms::RoomUsersVkb, 1, -1},
    {"leave keyboard", rooms::RoomUsersVkb, objects::ObjButtonExitVkb, rooms::RoomMainMenu, 0, -1},
};

class InputModeButtonRooms : public InputModeButtonsRun {
protected:
    // The case's room entered with the keyboard option at -1, and its button.
    CInstance* EnterRoomOf(const ButtonCase& c) {
        Enter(c.room);
        SetGlobal(var::CfgKeyboard, -1);
        return The(c.object);
    }
};

// The press itself, in the button's step: its sound, the keyboard option and the room it asks for.
TEST_F(InputModeButtonRooms, EachButtonsPressPlaysItsSoundAndAsksForItsRoom) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        CInstance* button = EnterRoomOf(c);
        ASSERT_NE(button, nullptr);
        game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
        StepWithPointer(button, MaskMiddle(button), true);
        EXPECT_EQ(ClickSounds(sounds.Calls()), c.sounds);
        EXPECT_EQ(Global(var::CfgKeyboard).Real(), c.keyboardAfter);
        EXPECT_EQ(TakeRequestedRoom(), c.reached);
        // Over it without a release, or released away from it, it does nothing.
        StepWithPointer(button, MaskMiddle(button), false);
        StepWithPointer(button, kElsewhere, true);
        EXPECT_EQ(TakeRequestedRoom(), kNoRoomRequested);
    }
}

TEST_F(InputModeButtonRooms, AReleaseOverAButtonLeadsToItsRoomWhereverThePressBegan) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        CInstance* button = EnterRoomOf(c);
        ASSERT_NE(button, nullptr);
        Click(kElsewhere, MaskMiddle(button));
        EXPECT_EQ(run::currentRoomIndex, c.reached);
        EXPECT_EQ(Global(var::CfgKeyboard).Real(), c.keyboardAfter);
    }
}

TEST_F(InputModeButtonRooms, APressOnAButtonReleasedElsewhereDoesNothing) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        CInstance* button = EnterRoomOf(c);
        ASSERT_NE(button, nullptr);
        game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
        Click(MaskMiddle(button), kElsewhere);
        EXPECT_EQ(run::currentRoomIndex, c.room);
        EXPECT_EQ(ClickSounds(sounds.Calls()), 0u);
        EXPECT_EQ(Global(var::CfgKeyboard).Real(), -1);
    }
}

// The run reads the pointer as a mouse each step, so a click on the main menu's toggle switches to touch.
TEST_F(InputModeButtonsRun, AClickOnTheMainMenusToggleSwitchesToTouch) {
    CInstance* toggle = MainMenuToggle();
    ASSERT_NE(toggle, nullptr);
    ExpectFace(toggle, 252, " Switch to Touchscreen ");
    game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
    Click(MaskMiddle(toggle), MaskMiddle(toggle));
    EXPECT_EQ(ClickSounds(sounds.Calls()), 1u);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    ExpectFace(toggle, 253, " Switch to Mouse ");
}

// A press shows the kind it switches away from: touch goes to mouse, any other kind to touch.
TEST_F(InputModeButtonsRun, TheTogglesPressSwitchesThePointerKindAndItsFace) {
    CInstance* toggle = MainMenuToggle();
    ASSERT_NE(toggle, nullptr);
    const Point middle = MaskMiddle(toggle);
    const struct {
        int kindBefore;
        int kindAfter;
        int sprite;
        const char* tooltip;
    } cases[] = {
        {kTouch, kMouse, 252, " Switch to Touchscreen "},
        {kMouse, kTouch, 253, " Switch to Mouse "},
        {0, kTouch, 253, " Switch to Mouse "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kindBefore);
        SetGlobal(var::UnivMouseType, c.kindBefore);
        game_testing::BuiltinRecorder sounds({}, {"audio_play_sound"});
        StepWithPointer(toggle, middle, true);
        EXPECT_EQ(ClickSounds(sounds.Calls()), 1u);
        EXPECT_EQ(Global(var::UnivMouseType).Real(), c.kindAfter);
        ExpectFace(toggle, c.sprite, c.tooltip);
    }
    // Released away from it, or over it without a release, nothing changes.
    SetGlobal(var::UnivMouseType, kTouch);
    StepWithPointer(toggle, kElsewhere, true);
    StepWithPointer(toggle, middle, false);
    EXPECT_EQ(Global(var::UnivMouseType).Real(), kTouch);
    // A toggle made in touch mode shows the way back to the mouse.
    CInstance* made = game_testing::CreateInstance(Controller(), objects::ObjInputToggle, 0, 0);
    ASSERT_NE(made, nullptr);
    ExpectFace(made, 253, " Switch to Mouse ");
}

TEST_F(InputModeButtonsRun, AnInvisibleToggleIgnoresPressesAndDrawsNothing) {
    CInstance* toggle = MainMenuToggle();
    ASSERT_NE(toggle, nullptr);
    const Point middle = MaskMiddle(toggle);
    {
        kzl::Scope t(toggle, toggle, "test");
        t.SetVar(builtin_var::visible, 0);
    }
    SetGlobal(var::UnivMouseType, kMouse);
    TakeShownTooltip();
    game_testing::BuiltinRecorder recorder({"draw_self", "draw_text", "draw_sprite_ext"}, {"audio_play_sound"});
    StepWithPointer(toggle, middle, true);
    Draw(toggle);
    EXPECT_EQ(recorder.Calls(), std::vector<std::string>{});
    EXPECT_EQ(Global(var::UnivMouseType).Real(), kMouse);
    EXPECT_EQ(Var(toggle, builtin_var::sprite_index), 252);
    EXPECT_EQ(TakeShownTooltip(), "");
    // Its alarm shows it again.
    Perform_Event(toggle, toggle, EVENT_ALARM, 0);
    EXPECT_EQ(Var(toggle, builtin_var::visible), 1);
}

// Each draws itself at 0.9 over the main menu's layer, then its tooltip at once while the pointer is inside the
// rectangle from the instance's position over the sprite's size, edges included; the toggle shows no empty tooltip.
TEST_F(InputModeButtonsRun, TheTooltipsShowAtOnceInsideTheRectangle) {
    const struct {
        const char* name;
        int room;
        int object;
        const char* tooltip;
    } buttons[] = {
        {"keyboard", rooms::RoomUsersVkb, objects::ObjButtonKb, " Switch to Keyboard "},
        {"touchscreen", rooms::RoomUsersKb, objects::ObjButtonTouchScreen, " Switch to Touchscreen "},
        {"toggle", rooms::RoomMainMenu, objects::ObjInputToggle, " Switch to Touchscreen "},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        Enter(b.room);
        CInstance* button = The(b.object);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Var(button, builtin_var::depth), -100001);
        EXPECT_NEAR(Var(button, builtin_var::image_alpha), 0.9, 1e-6);
        const double x = Var(button, builtin_var::x), y = Var(button, builtin_var::y);
        const double w = Var(button, builtin_var::sprite_width), h = Var(button, builtin_var::sprite_height);
        const struct {
            double px, py;
            bool inside;
        } points[] = {
            {x, y, true},          {x + w, y + h, true}, {x + w / 2, y + h / 2, true}, {x - 1, y, false},
            {x, y + h + 1, false}, {x + w + 1, y, false}, {x, y - 1, false},
        };
        game_testing::BuiltinRecorder drawing({"draw_self", "draw_text"});
        TakeShownTooltip();
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "pointer " << p.px << ", " << p.py);
            SetGlobal(var::UnivX, p.px);
            SetGlobal(var::UnivY, p.py);
            Draw(button);
            EXPECT_EQ(TakeShownTooltip(), p.inside ? b.tooltip : "");
        }
        const std::vector<std::string> calls = drawing.Take();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "draw_self()");
        EXPECT_EQ(calls[1], "draw_text(" + std::to_string(static_cast<int>(x) + 25) + ", " +
                                std::to_string(static_cast<int>(y) + 10) + ", \"\")");
    }
    CInstance* toggle = The(objects::ObjInputToggle);
    ASSERT_NE(toggle, nullptr);
    kzl::Slot(toggle, var::_tooltipText) = "";
    SetGlobal(var::UnivX, Var(toggle, builtin_var::x) + 1);
    SetGlobal(var::UnivY, Var(toggle, builtin_var::y) + 1);
    Draw(toggle);
    EXPECT_EQ(TakeShownTooltip(), "");
}

// Made fresh, the button shows frame 1 at 0.6 and sorts by its foot on the base's layer; its alpha then climbs by
// 0.005 a draw to 1.0 in 80 draws, falls back to 0.6 in 80 more and rises again.
TEST_F(InputModeButtonsRun, TheLeaveKeyboardButtonPulses) {
    // The alpha is kept in single precision.
    constexpr double kAlphaPrecision = 1e-6;
    Enter(rooms::RoomUsersVkb);
    CInstance* button = game_testing::CreateInstance(Controller(), objects::ObjButtonExitVkb, 100, 200);
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(Var(button, builtin_var::image_alpha), 0.6, kAlphaPrecision);
    EXPECT_EQ(Var(button, builtin_var::image_index), 1);
    EXPECT_EQ(Var(button, builtin_var::depth), 999000 - Var(button, builtin_var::bbox_bottom));
    EXPECT_EQ(std::string(Of(button, var::_tooltipText).Text()), "");
    game_testing::BuiltinRecorder drawing({"draw_sprite_ext"});
    std::vector<double> alphas;
    for (int draw = 0; draw < 161; ++draw) {
        Draw(button);
        alphas.push_back(Var(button, builtin_var::image_alpha));
    }
    EXPECT_NEAR(alphas[0], 0.605, kAlphaPrecision);
    EXPECT_NEAR(alphas[79], 1.0, kAlphaPrecision);
    EXPECT_NEAR(alphas[80], 0.995, kAlphaPrecision);
    EXPECT_NEAR(alphas[159], 0.6, kAlphaPrecision);
    EXPECT_NEAR(alphas[160], 0.605, kAlphaPrecision);
    EXPECT_NEAR(*std::max_element(alphas.begin(), alphas.end()), 1.0, kAlphaPrecision);
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0.6, kAlphaPrecision);
    const std::vector<std::string>& calls = drawing.Calls();
    ASSERT_EQ(calls.size(), 161u);
    EXPECT_EQ(calls[0].rfind("draw_sprite_ext(31, 1, 100, 200, 1, 1, 0, 16777215, 0.605", 0), 0u) << calls[0];
    EXPECT_EQ(TakeShownTooltip(), "");
}

// The on-screen keyboard fills the bottom of its room and its buttons sit above it: a tap at the right end of the
// keyboard's "Go" key leaves for the main menu and presses no button on the way.
TEST_F(InputModeButtonsRun, ATapOnTheOnScreenKeyboardsGoKeyPressesNoButton) {
    constexpr Point kRightEndOfGo = {984, 560};
    Enter(rooms::RoomUsersVkb);
    // The keyboard slides in and comes to rest.
    harness->RunFrames(30);
    CInstance* screen = The(objects::ObjRoomUsersVkb);
    ASSERT_NE(screen, nullptr);
    kzl::Slot(screen, var::_KeyString) = "Tester";
    SetGlobal(var::CfgKeyboard, -1);
    // A tap: released in the step after it went down, before the key counts as held.
    game_testing::PushPointerTo(kRightEndOfGo.x, kRightEndOfGo.y);
    harness->RunFrames(1);
    game_testing::PushButton(true, kRightEndOfGo.x, kRightEndOfGo.y);
    harness->RunFrames(1);
    game_testing::PushButton(false, kRightEndOfGo.x, kRightEndOfGo.y);
    harness->RunFrames(3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::CfgKeyboard).Real(), -1);
}

}  // namespace input_mode_buttons_run_test
