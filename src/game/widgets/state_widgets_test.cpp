#include "game/widgets/state_widgets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/testing/button_world.h"
#include "game/widgets/testing/setting_sprites.h"
#include "game_asset_indices.h"

namespace state_widgets_test {

using game_testing::BuiltinRecorder;
using kzl::Value;
using Handler = void (*)(CInstance*, CInstance*);

constexpr double kWidgetId = 7;
// Every widget sits at (20, 30) in the parent: its top-left corner at (120, 80) on the interface.
constexpr double kOnX = 130, kOnY = 90;
constexpr double kOffX = 300, kOffY = 300;
constexpr int kTouchScreen = 2;

void NoAlarm(CInstance*, CInstance*) {}

struct Kind {
    const char* name;
    int32_t object;
    Handler create, step, alarm, draw;
    double w, h;
};

const Kind kCheckbox{"check box",
                     objects::obj_lightui_checkbox,
                     kzl_Object_obj_lightui_checkbox_Create_0,
                     kzl_Object_obj_lightui_checkbox_Step_0,
                     NoAlarm,
                     kzl_Object_obj_lightui_checkbox_Draw_0,
                     widgets_testing::kBoxSize,
                     widgets_testing::kBoxSize};
const Kind kRadio{"radio",
                  objects::obj_lightui_radio,
                  kzl_Object_obj_lightui_radio_Create_0,
                  kzl_Object_obj_lightui_radio_Step_0,
                  kzl_Object_obj_lightui_radio_Alarm_0,
                  kzl_Object_obj_lightui_radio_Draw_0,
                  widgets_testing::kBoxSize,
                  widgets_testing::kBoxSize};
const Kind kToggle{"toggle",
                   objects::obj_lightui_toggle,
                   kzl_Object_obj_lightui_toggle_Create_0,
                   kzl_Object_obj_lightui_toggle_Step_0,
                   kzl_Object_obj_lightui_toggle_Alarm_0,
                   kzl_Object_obj_lightui_toggle_Draw_0,
                   widgets_testing::kSwitchWidth,
                   widgets_testing::kSwitchHeight};
const Kind kAllKinds[] = {kCheckbox, kRadio, kToggle};

// One step of the pointer: whether it is over the widget and what it did.
struct PointerStep {
    bool on;
    bool pressed = false;
    bool released = false;
};

class StateWidgets : public widgets_testing::ButtonWorldTest {
protected:
    // A widget of the kind made and placed as its creation script does, with the state given.
    CInstance* Widget(const Kind& kind, double cb, double state, const Value& id = kWidgetId) {
        CInstance* widget = Button(kind.object, kind.create, 20, 30, kind.w, kind.h, 0, cb);
        Var(widget, var::_id) = id;
        Var(widget, var::_state) = state;
        Var(widget, var::_value) = "easy";
        return widget;
    }
    void Steps(CInstance* widget, const Kind& kind, const std::vector<PointerStep>& steps) {
        for (const PointerStep& step : steps) {
            Pointer(step.on ? kOnX : kOffX, step.on ? kOnY : kOffY, step.pressed, step.released);
            Frame(widget, kind.step, kind.alarm);
        }
    }
    static double Number(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }

    widgets_testing::SettingSprites settingSprites;
};

TEST_F(StateWidgets, CreateSetsTheDefaultsOnTheWidgetLayer) {
    const struct {
        const Kind& kind;
        std::vector<std::pair<var::Slot, double>> numbers;
        std::vector<var::Slot> emptyTexts;
    } cases[] = {
        {kCheckbox,
         {{var::_w, 32},
          {var::_h, 32},
          {var::_state, 1},
          {var::_font, 1},
          {var::_color, 16777215},
          {var::button_x, 0},
          {var::button_y, 0}},
         {var::_t}},
        {kRadio,
         {{var::_w, 32},
          {var::_h, 32},
          {var::_state, 1},
          {var::_font, 1},
          {var::_color, 16777215},
          {var::_tooltipShow, 0}},
         {var::_t, var::_value, var::_tooltipText}},
        {kToggle,
         {{var::_w, 64}, {var::_h, 32}, {var::_frame, 0}, {var::_tooltipShow, 0}},
         {var::_t, var::_tooltipText}},
    };
    for (const auto& c : cases) {
        CInstance* widget = Make(c.kind.object);
        c.kind.create(widget, widget);
        for (const auto& [slot, value] : c.numbers) EXPECT_EQ(Number(widget, slot), value) << c.kind.name << slot;
        for (var::Slot slot : {var::_x, var::_y, var::_hover, var::_pressed}) {
            EXPECT_EQ(Number(widget, slot), 0) << c.kind.name << slot;
        }
        for (var::Slot slot : {var::_id, var::_cb, var::_parent}) {
            EXPECT_EQ(Number(widget, slot), -4) << c.kind.name << slot;
        }
        EXPECT_EQ(Number(widget, var::_active), 1) << c.kind.name;
        for (var::Slot slot : c.emptyTexts) EXPECT_EQ(game_testing::Text(Var(widget, slot)), "") << c.kind.name << slot;
        EXPECT_EQ(Builtin(widget, builtin_var::depth).Real(), -100000) << c.kind.name;
    }
    CInstance* toggle = Make(objects::obj_lightui_toggle);
    kzl_Object_obj_lightui_toggle_Create_0(toggle, toggle);
    EXPECT_EQ(Builtin(toggle, builtin_var::image_speed).Real(), 0);
    EXPECT_TRUE(errors.All().empty());
}

// With a mouse a widget acts on a press on it and a release over it, clicking at the press; each kind reports what
// it changed: the check box and toggle their new state, the radio its value.
TEST_F(StateWidgets, TheMouseActsOnAPressAndAReleaseOverTheWidget) {
    const struct {
        const char* what;
        double cb;
        bool active;
        std::vector<PointerStep> steps;
        bool acts;
        int clicks;
    } cases[] = {
        {"press and release on it",
         widgets_testing::kCallbackScript,
         true,
         {{true, true}, {true}, {true, false, true}},
         true,
         1},
        {"press and release in one step", widgets_testing::kCallbackScript, true, {{true, true, true}}, true, 1},
        {"press on it, move off, release",
         widgets_testing::kCallbackScript,
         true,
         {{true, true}, {false}, {false, false, true}},
         false,
         1},
        {"press off it, move on, release",
         widgets_testing::kCallbackScript,
         true,
         {{false, true}, {true}, {true, false, true}},
         false,
         0},
        {"a release with no press", widgets_testing::kCallbackScript, true, {{true, false, true}}, false, 0},
        {"inactive", widgets_testing::kCallbackScript, false, {{true, true}, {true, false, true}}, false, 0},
        {"no callback", -4, true, {{true, true}, {true, false, true}}, true, 1},
    };
    const struct {
        const Kind& kind;
        double stateBefore, stateAfter;
        std::vector<std::string> reported;
    } kinds[] = {
        {kCheckbox, 1, 0, {"7", "0"}},
        {kRadio, 0, 1, {"7", "easy"}},
        {kToggle, 0, 1, {"7", "1"}},
    };
    for (const auto& k : kinds) {
        for (const auto& c : cases) {
            CInstance* widget = Widget(k.kind, c.cb, k.stateBefore);
            Var(widget, var::_active) = c.active ? 1 : 0;
            widgets_testing::CallbackCalls.clear();
            Steps(widget, k.kind, c.steps);
            const std::string what = std::string(k.kind.name) + ": " + c.what;
            EXPECT_EQ(Number(widget, var::_state), c.acts ? k.stateAfter : k.stateBefore) << what;
            const bool callsBack = c.acts && c.cb >= 0;
            ASSERT_EQ(widgets_testing::CallbackCalls.size(), callsBack ? 1u : 0u) << what;
            if (callsBack) {
                EXPECT_EQ(widgets_testing::CallbackCalls[0].self, widget) << what;
                EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, k.reported) << what;
            }
            EXPECT_EQ(Clicks(), c.clicks) << what;
            EXPECT_EQ(Number(widget, var::_pressed), 0) << what;
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

// Only an active widget takes the highlight: hovered, it grows by 5 %; an inactive one keeps its scale.
TEST_F(StateWidgets, AnInactiveWidgetIsNotHighlighted) {
    for (const Kind& kind : kAllKinds) {
        for (const bool active : {true, false}) {
            CInstance* widget = Widget(kind, widgets_testing::kCallbackScript, 0);
            Var(widget, var::_active) = active ? 1 : 0;
            Steps(widget, kind, {{true, true}});
            EXPECT_EQ(static_cast<float>(Builtin(widget, builtin_var::image_xscale).Real()), active ? 1.05f : 1.0f)
                << kind.name << active;
            EXPECT_EQ(Number(widget, var::_pressed), active ? 1 : 0) << kind.name << active;
        }
    }
}

// A touch screen counts releases over the widget only, active or not. The check box and the radio click whether or
// not they report; the toggle clicks only when it has a callback.
TEST_F(StateWidgets, OnATouchScreenEveryReleaseOverTheWidgetActs) {
    const struct {
        const char* what;
        double cb;
        bool active;
        std::vector<PointerStep> steps;
        bool acts;
    } cases[] = {
        {"a release over it", widgets_testing::kCallbackScript, true, {{true, false, true}}, true},
        {"a release over it, inactive", widgets_testing::kCallbackScript, false, {{true, false, true}}, true},
        {"a release over it, no callback", -4, true, {{true, false, true}}, true},
        {"a press over it, a release off it",
         widgets_testing::kCallbackScript,
         true,
         {{true, true}, {false, false, true}},
         false},
    };
    const struct {
        const Kind& kind;
        bool clicksWithoutCallback;
    } kinds[] = {{kCheckbox, true}, {kRadio, true}, {kToggle, false}};
    for (const auto& k : kinds) {
        for (const auto& c : cases) {
            CInstance* widget = Widget(k.kind, c.cb, 0);
            Var(widget, var::_active) = c.active ? 1 : 0;
            Global(var::UnivMouseType) = kTouchScreen;
            widgets_testing::CallbackCalls.clear();
            Steps(widget, k.kind, c.steps);
            const std::string what = std::string(k.kind.name) + ": " + c.what;
            EXPECT_EQ(Number(widget, var::_state), c.acts ? 1 : 0) << what;
            EXPECT_EQ(widgets_testing::CallbackCalls.size(), c.acts && c.cb >= 0 ? 1u : 0u) << what;
            EXPECT_EQ(Clicks(), c.acts && (c.cb >= 0 || k.clicksWithoutCallback) ? 1 : 0) << what;
        }
    }
}

// On a touch screen the toggle is disarmed in every step, the check box and radio only at a release.
TEST_F(StateWidgets, OnATouchScreenOnlyTheToggleIsDisarmedWithoutARelease) {
    Global(var::UnivMouseType) = kTouchScreen;
    for (const Kind& kind : kAllKinds) {
        CInstance* widget = Widget(kind, -4, 0);
        Var(widget, var::_pressed) = 1;
        Steps(widget, kind, {{false}});
        EXPECT_EQ(Number(widget, var::_pressed), kind.object == objects::obj_lightui_toggle ? 0 : 1) << kind.name;
        Steps(widget, kind, {{false, false, true}});
        EXPECT_EQ(Number(widget, var::_pressed), 0) << kind.name;
    }
}

// A clicked radio is selected and reports before the others of its _id are cleared; pressing the selected one again
// keeps it and reports again. Radios that keep the default _id -4 are one group too.
TEST_F(StateWidgets, ARadioSelectsItselfWithinItsGroupAfterReporting) {
    const struct {
        const char* what;
        Value group;
        Value other;
    } groups[] = {{"a named group", "difficulty", "speed"}, {"the default _id", -4, 5}};
    // The second radio sits 70 pixels below the first, the third 140; the radio of another group beside the second.
    constexpr double kSecondX = kOnX, kSecondY = kOnY + 70;
    for (const auto& g : groups) {
        CInstance* first = Widget(kRadio, widgets_testing::kCallbackScript, 1, g.group);
        CInstance* second = Widget(kRadio, widgets_testing::kCallbackScript, 0, g.group);
        CInstance* third = Widget(kRadio, widgets_testing::kCallbackScript, 0, g.group);
        CInstance* elsewhere = Widget(kRadio, widgets_testing::kCallbackScript, 1, g.other);
        const std::vector<CInstance*> radios = {first, second, third, elsewhere};
        Var(second, var::_y) = 100;
        Var(third, var::_y) = 170;
        Var(elsewhere, var::_x) = 200;
        Var(elsewhere, var::_y) = 100;
        std::vector<double> seen;
        widgets_testing::DuringCallback = [&](CInstance*) {
            for (CInstance* radio : radios) seen.push_back(Number(radio, var::_state));
        };
        widgets_testing::CallbackCalls.clear();
        for (int press = 0; press < 2; ++press) {
            for (const bool released : {false, true}) {
                Pointer(kSecondX, kSecondY, !released, released);
                for (CInstance* radio : radios) kRadio.step(radio, radio);
            }
        }
        EXPECT_EQ(seen, (std::vector<double>{1, 1, 0, 1, 0, 1, 0, 1})) << g.what;
        ASSERT_EQ(widgets_testing::CallbackCalls.size(), 2u) << g.what;
        for (const widgets_testing::CallbackCall& call : widgets_testing::CallbackCalls) {
            EXPECT_EQ(call.self, second) << g.what;
            EXPECT_EQ(call.arguments.at(1), "easy") << g.what;
        }
        std::vector<double> states;
        for (CInstance* radio : radios) states.push_back(Number(radio, var::_state));
        EXPECT_EQ(states, (std::vector<double>{0, 1, 0, 1})) << g.what;
        widgets_testing::DuringCallback = nullptr;
        for (CInstance* radio : radios) core_testing::Call("instance_destroy", {radio->id});
    }
}

// The switch runs a frame a step towards its state's end: off (state 0) to frame 6, on to frame 0, whatever the
// pointer does. It moves before the pointer is handled, so a switch flipped in a step starts back in the next.
TEST_F(StateWidgets, TheToggleSlidesOneFrameAStep) {
    CInstance* toggle = Widget(kToggle, -4, 0);
    std::vector<double> frames;
    for (int i = 0; i < 8; ++i) {
        Steps(toggle, kToggle, {{false}});
        frames.push_back(Number(toggle, var::_frame));
    }
    EXPECT_EQ(frames, (std::vector<double>{1, 2, 3, 4, 5, 6, 6, 6}));
    frames.clear();
    Steps(toggle, kToggle, {{true, true}, {true, false, true}});
    EXPECT_EQ(Number(toggle, var::_state), 1);
    frames.push_back(Number(toggle, var::_frame));
    for (int i = 0; i < 5; ++i) {
        Steps(toggle, kToggle, {{false}});
        frames.push_back(Number(toggle, var::_frame));
    }
    EXPECT_EQ(frames, (std::vector<double>{6, 5, 4, 3, 2, 1}));
}

// The radio's and toggle's tooltip is due once the pointer has been on the widget room_speed x 2 steps (100 at 50):
// the alarm started in the first of them fires in the step after the last. It is drawn at the pointer while it stays,
// and hidden in the first step it is elsewhere or the widget is hidden.
TEST_F(StateWidgets, TheTooltipIsDueAfterTwoSecondsOfHover) {
    CInstance* tooltip = Make(0);
    Global(var::ToolTipInst) = tooltip->id;
    for (const Kind* kind : {&kRadio, &kToggle}) {
        CInstance* widget = Widget(*kind, -4, 0);
        Var(widget, var::_tooltipText) = "Music";
        for (int i = 0; i < 100; ++i) Steps(widget, *kind, {{true}});
        EXPECT_EQ(Number(widget, var::_tooltipShow), 0) << kind->name << " 100 steps on";
        Steps(widget, *kind, {{true}});
        EXPECT_EQ(Number(widget, var::_tooltipShow), 1) << kind->name << " in the next step";
        Var(tooltip, var::_ShowTip) = 0;
        {
            BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_set_font", "string_width",
                                      "string_height", "draw_set_alpha", "draw_set_colour", "draw_text"});
            kind->draw(widget, widget);
        }
        EXPECT_EQ(Number(tooltip, var::_ShowTip), 1) << kind->name;
        EXPECT_EQ(Number(tooltip, var::_XLoc), kOnX) << kind->name;
        EXPECT_EQ(game_testing::Text(Var(tooltip, var::_Text)), "Music") << kind->name;
        Steps(widget, *kind, {{false}});
        EXPECT_EQ(Number(widget, var::_tooltipShow), 0) << kind->name << " pointer gone";

        for (int i = 0; i < 101; ++i) Steps(widget, *kind, {{true}});
        ASSERT_EQ(Number(widget, var::_tooltipShow), 1) << kind->name;
        SetBuiltin(parent, builtin_var::visible, false);
        Steps(widget, *kind, {{true}});
        EXPECT_EQ(Number(widget, var::_tooltipShow), 0) << kind->name << " hidden";
        EXPECT_EQ(Number(widget, var::_hover), 0) << kind->name << " hidden";
        SetBuiltin(parent, builtin_var::visible, true);
    }
}

// The box at its state's frame with the highlight's scale and blend and its label beside it (the radio's further
// right and lower); the switch plain at its frame. Frames are taken whole.
TEST_F(StateWidgets, EachWidgetDrawsItsSpriteAtTheFrameOfItsState) {
    const struct {
        const Kind& kind;
        std::vector<std::string> calls;
    } cases[] = {
        {kCheckbox,
         {"draw_sprite_ext(254, 1, 120, 80, 1.049999952, 1.049999952, 0, 16777215, 1)", "draw_set_font(1)",
          "string_width(\"Sound\")", "string_height(\"Sound\")", "draw_set_alpha(1)", "draw_set_colour(255)",
          "draw_text(160, 78, \"Sound\")"}},
        {kRadio,
         {"draw_sprite_ext(254, 1, 120, 80, 1.049999952, 1.049999952, 0, 16777215, 1)", "draw_set_font(1)",
          "string_width(\"Sound\")", "string_height(\"Sound\")", "draw_set_alpha(1)", "draw_set_colour(255)",
          "draw_text(176, 88, \"Sound\")"}},
        {kToggle, {"draw_sprite(265, 3, 120, 80)"}},
    };
    for (const auto& c : cases) {
        CInstance* widget = Widget(c.kind, -4, 1.7);
        Var(widget, var::_t) = "Sound";
        Var(widget, var::_color) = 255;
        Steps(widget, c.kind, {{true}});
        Var(widget, var::_frame) = 3.7;
        BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_set_font", "string_width", "string_height",
                                  "draw_set_alpha", "draw_set_colour", "draw_text"});
        c.kind.draw(widget, widget);
        EXPECT_EQ(recorder.Take(), c.calls) << c.kind.name;
    }
}

}  // namespace state_widgets_test
