// The options screen in the game run headless: the window and its scroll box, the eleven rows (two headings, three
// toggles, the speed and difficulty radios, the two sliders and two more toggles) with their places, colours, states,
// ids, callbacks and tooltips, the lower rows hidden until scrolled to; a stored difficulty that is no radio's value
// turns none on; clicking "Hard" stores 2 and the screen shows it when entered again; switching the tutorial on
// starts it again from its first step and switching it off keeps its step; Escape and the confirm input leave.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace options_screen_run_test {

using kzl::Value;

constexpr double kLightGrey = 0xF0F0F0;
constexpr double kYellow = 0x00FFFF;
// Where the box's rows start on the screen: the window at (36, 40), the box 10 and 70 into it.
constexpr int kRowsLeft = 46, kRowsTop = 110;

class OptionsScreenRun : public game_testing::MenuScriptRunTest {
protected:
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    static std::vector<double> States(const std::vector<CInstance*>& widgets) {
        std::vector<double> states;
        for (CInstance* w : widgets) states.push_back(Number(w, var::_state));
        return states;
    }
    static bool Visible(CInstance* widget) {
        kzl::Scope s(widget, widget, "test");
        return static_cast<bool>(s.Var(builtin_var::visible));
    }
};

TEST_F(OptionsScreenRun, TheRowsShowTheSettingsInTheScrollBox) {
    SetGlobal(var::CfgFullScreen, 0);
    SetGlobal(var::CfgCustomCursor, 1);
    SetGlobal(var::CfgGameTrain, 0);
    SetGlobal(var::CfgGameSpeed, 1);
    SetGlobal(var::CfgMode, 2);
    SetGlobal(var::CfgIdlePlay, 1);
    SetGlobal(var::CfgAuraOption, 0);
    Enter(rooms::RoomOptions);
    harness->RunFrames(4);

    const std::vector<CInstance*> windows = game_testing::InstancesOf(objects::obj_lightui_window);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(Number(windows[0], var::_x), 36);
    EXPECT_EQ(Number(windows[0], var::_y), 40);
    EXPECT_EQ(Number(windows[0], var::_w), 952);
    EXPECT_EQ(Number(windows[0], var::_h), 524);
    EXPECT_EQ(Of(windows[0], var::_t), Global(var::TextMenuUserOptions));
    const std::vector<CInstance*> boxes = game_testing::InstancesOf(objects::obj_lightui_scroll_box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Number(boxes[0], var::_x_offset), 10);
    EXPECT_EQ(Number(boxes[0], var::_y_offset), 70);
    EXPECT_EQ(Number(boxes[0], var::_w), 896);
    EXPECT_EQ(Number(boxes[0], var::_h), 394);

    const struct {
        var::Slot text;
        double x, y, colour;
    } labels[] = {
        {var::TextGameOptions, 34, -12, 0},         {var::TextScreenToggle, 70, 26, kYellow},
        {var::TextCustomCursorToggle, 70, 82, kYellow}, {var::TextGameTrainToggle, 70, 138, kYellow},
        {var::TextUserPreferences, 34, 194, 0},     {var::TextLabelSpeed, 70, 238, kLightGrey},
        {var::TextGameDifficulty, 70, 292, kLightGrey}, {var::TextLabelMusic, 70, 354, kLightGrey},
        {var::TextLabelSound, 70, 422, kLightGrey},  {var::TextIdlePlayToggle, 70, 478, kLightGrey},
        {var::TextAuraOptionToggle, 70, 540, kLightGrey},
    };
    const std::vector<CInstance*> labelWidgets = game_testing::InstancesOf(objects::obj_lightui_label);
    ASSERT_EQ(labelWidgets.size(), std::size(labels));
    for (size_t i = 0; i < labelWidgets.size(); ++i) {
        EXPECT_EQ(Of(labelWidgets[i], var::_t), Global(labels[i].text)) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_x), labels[i].x) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_y), labels[i].y) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_color), labels[i].colour) << i;
        EXPECT_EQ(Number(labelWidgets[i], var::_font), 1) << i;
    }

    const struct {
        double y, state;
        const char* id;
        var::Slot tooltip;
    } toggles[] = {
        {32, 0, "FullScreenToggle", var::TextTooltipFullScreen},
        {88, 1, "CustomCursorToggle", var::TextTooltipCustomCursor},
        {144, 0, "TextGameTrainToggle", var::TextTooltipGameTrain},
        {484, 1, "IdlePlayToggle", var::TextTooltipIdlePlay},
        {546, 0, "AuraOptionToggle", var::TextTooltipAura},
    };
    const std::vector<CInstance*> toggleWidgets = game_testing::InstancesOf(objects::obj_lightui_toggle);
    ASSERT_EQ(toggleWidgets.size(), std::size(toggles));
    for (size_t i = 0; i < toggleWidgets.size(); ++i) {
        EXPECT_EQ(Number(toggleWidgets[i], var::_x), 316) << toggles[i].id;
        EXPECT_EQ(Number(toggleWidgets[i], var::_y), toggles[i].y) << toggles[i].id;
        EXPECT_EQ(Number(toggleWidgets[i], var::_state), toggles[i].state) << toggles[i].id;
        EXPECT_EQ(Of(toggleWidgets[i], var::_id), toggles[i].id);
        EXPECT_EQ(Number(toggleWidgets[i], var::_cb), scripts::RoomOptionsToggleCallback) << toggles[i].id;
        EXPECT_EQ(Of(toggleWidgets[i], var::_tooltipText), Global(toggles[i].tooltip)) << toggles[i].id;
    }
    // The first rows lie inside the box; the last one waits below it for the box to scroll.
    EXPECT_TRUE(Visible(toggleWidgets[0]));
    EXPECT_FALSE(Visible(toggleWidgets[4]));

    const struct {
        double x, y, state, value;
        var::Slot caption;
        const char* id;
        int callback;
        var::Slot tooltip;
    } radios[] = {
        {316, 232, 0, 0, var::TextLabelSpeedNormal, "GameSpeedRadio", scripts::RoomOptionsCallback,
         var::TextTooltipSpeedNormal},
        {492, 232, 1, 1, var::TextLabelSpeedFast, "GameSpeedRadio", scripts::RoomOptionsCallback,
         var::TextTooltipSpeedFast},
        {316, 288, 0, 0, var::TextGameDifficultyEasy, "GameModeChange", scripts::RoomOptionsToggleCallback,
         var::TextTooltipEasy},
        {492, 288, 0, 1, var::TextGameDifficultyMedium, "GameModeChange", scripts::RoomOptionsToggleCallback,
         var::TextTooltipMedium},
        {672, 288, 1, 2, var::TextGameDifficultyHard, "GameModeChange", scripts::RoomOptionsToggleCallback,
         var::TextTooltipHard},
    };
    const std::vector<CInstance*> radioWidgets = game_testing::InstancesOf(objects::obj_lightui_radio);
    ASSERT_EQ(radioWidgets.size(), std::size(radios));
    for (size_t i = 0; i < radioWidgets.size(); ++i) {
        EXPECT_EQ(Number(radioWidgets[i], var::_x), radios[i].x) << i;
        EXPECT_EQ(Number(radioWidgets[i], var::_y), radios[i].y) << i;
        EXPECT_EQ(Number(radioWidgets[i], var::_state), radios[i].state) << i;
        EXPECT_EQ(Number(radioWidgets[i], var::_value), radios[i].value) << i;
        EXPECT_EQ(Of(radioWidgets[i], var::_t), Global(radios[i].caption)) << i;
        EXPECT_EQ(Of(radioWidgets[i], var::_id), radios[i].id) << i;
        EXPECT_EQ(Number(radioWidgets[i], var::_cb), radios[i].callback) << i;
        EXPECT_EQ(Number(radioWidgets[i], var::_color), 0xFFFFFF) << i;
        EXPECT_EQ(Of(radioWidgets[i], var::_tooltipText), Global(radios[i].tooltip)) << i;
    }
    // The difficulty's values are whole numbers of 64 bits, the speed's plain numbers.
    EXPECT_EQ(Of(radioWidgets[4], var::_value).Raw()->kind, VALUE_INT64);
    EXPECT_EQ(Of(radioWidgets[1], var::_value).Raw()->kind, VALUE_REAL);

    const std::vector<CInstance*> sliders = game_testing::InstancesOf(objects::obj_lightui_slider);
    ASSERT_EQ(sliders.size(), 2u);
    const struct {
        double y;
        var::Slot setting;
        const char* id;
    } sliderRows[] = {{354, var::CfgMusic, "MusicSlider"}, {422, var::CfgSound, "SoundSlider"}};
    for (size_t i = 0; i < sliders.size(); ++i) {
        EXPECT_EQ(Number(sliders[i], var::_x), 316) << i;
        EXPECT_EQ(Number(sliders[i], var::_y), sliderRows[i].y) << i;
        EXPECT_EQ(Number(sliders[i], var::_w), 500) << i;
        EXPECT_EQ(Number(sliders[i], var::_value), Global(sliderRows[i].setting).Real()) << i;
        EXPECT_EQ(Of(sliders[i], var::_id), sliderRows[i].id) << i;
        EXPECT_EQ(Number(sliders[i], var::_cb), scripts::RoomOptionsCallback) << i;
    }

    const std::vector<CInstance*> buttons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(Number(buttons[0], var::_x), 904);
    EXPECT_EQ(Number(buttons[0], var::_y), -32);
    EXPECT_EQ(Of(buttons[0], var::_id), "ButtonOK");
    EXPECT_EQ(Of(buttons[0], var::_parent), Value(static_cast<double>(windows[0]->id)));
}

// The box shows or hides each widget whole by its own extent, so a row's label and its controls must end in the same
// scroll step for the row to show or hide as one: at no scroll position is a switch shown without its label.
TEST_F(OptionsScreenRun, AtEveryScrollPositionARowsLabelShowsExactlyWhenItsControlsDo) {
    Enter(rooms::RoomOptions);
    harness->RunFrames(4);
    const auto label = [](size_t i) { return game_testing::InstancesOf(objects::obj_lightui_label).at(i); };
    const auto toggle = [](size_t i) { return game_testing::InstancesOf(objects::obj_lightui_toggle).at(i); };
    const auto radio = [](size_t i) { return game_testing::InstancesOf(objects::obj_lightui_radio).at(i); };
    const auto slider = [](size_t i) { return game_testing::InstancesOf(objects::obj_lightui_slider).at(i); };
    // Each row's label (the headings stand alone) and its controls.
    const std::vector<std::pair<CInstance*, std::vector<CInstance*>>> rows = {
        {label(1), {toggle(0)}},  {label(2), {toggle(1)}},
        {label(3), {toggle(2)}},  {label(5), {radio(0), radio(1)}},
        {label(6), {radio(2), radio(3), radio(4)}}, {label(7), {slider(0)}},
        {label(8), {slider(1)}},  {label(9), {toggle(3)}},
        {label(10), {toggle(4)}},
    };
    CInstance* box = game_testing::InstancesOf(objects::obj_lightui_scroll_box).at(0);
    const double last = Number(box, var::sections_scrollable);
    ASSERT_GT(last, 0);
    for (int position = 0; position <= last; ++position) {
        kzl::SetMember(Value(static_cast<double>(box->id)), var::_scroll_step_current, position);
        harness->RunFrames(2);  // the box moves its rows, then each row's holder shows or hides it
        for (const auto& [label, controls] : rows) {
            for (CInstance* control : controls) {
                EXPECT_EQ(Visible(control), Visible(label))
                    << "scroll position " << position << ", row of \"" << Of(label, var::_t).Text() << "\"";
            }
        }
    }
}

TEST_F(OptionsScreenRun, ADifficultyChosenIsStoredAndShownAgainAndAnUnknownOneShowsNone) {
    SetGlobal(var::CfgMode, 7);
    Enter(rooms::RoomOptions);
    harness->RunFrames(4);
    for (CInstance* radio : game_testing::InstancesOf(objects::obj_lightui_radio)) {
        if (Of(radio, var::_id) == "GameModeChange") {
            EXPECT_EQ(Number(radio, var::_state), 0);
        }
    }
    // "Hard" at (672, 288) in the box; the radio is 32 pixels square.
    ClickAt(kRowsLeft + 672 + 16, kRowsTop + 288 + 16);
    EXPECT_EQ(Global(var::CfgMode).Real(), 2);
    Enter(rooms::RoomMainMenu);
    Enter(rooms::RoomOptions);
    EXPECT_EQ(States(game_testing::InstancesOf(objects::obj_lightui_radio)),
              (std::vector<double>{Global(var::CfgGameSpeed) == 0 ? 1.0 : 0.0,
                                   Global(var::CfgGameSpeed) == 1 ? 1.0 : 0.0, 0, 0, 1}));
}

TEST_F(OptionsScreenRun, SwitchingTheTutorialOnStartsItAgainAndOffKeepsItsStep) {
    SetGlobal(var::CfgGameTrain, 0);
    SetGlobal(var::TrainEventIndex, 5);
    Enter(rooms::RoomOptions);
    harness->RunFrames(4);
    // The tutorial's toggle at (316, 144) in the box, 48 x 16.
    const int toggleX = kRowsLeft + 316 + 24, toggleY = kRowsTop + 144 + 8;
    ClickAt(toggleX, toggleY);
    EXPECT_EQ(Global(var::CfgGameTrain).Real(), 1);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 0);
    SetGlobal(var::TrainEventIndex, 5);
    ClickAt(toggleX, toggleY);
    EXPECT_EQ(Global(var::CfgGameTrain).Real(), 0);
    EXPECT_EQ(Global(var::TrainEventIndex).Real(), 5);
}

TEST_F(OptionsScreenRun, EscapeAndTheConfirmInputLeaveForTheMainMenu) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
        EXPECT_EQ(LeaveWithKey(rooms::RoomOptions, key), rooms::RoomMainMenu) << key;
    }
}

}  // namespace options_screen_run_test
