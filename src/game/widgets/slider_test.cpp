#include "game/widgets/slider.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/testing/button_world.h"
#include "game/widgets/testing/setting_sprites.h"
#include "game_asset_indices.h"

namespace slider_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr double kSliderId = 9;
// The slider sits at (20, 30) in the parent, 200 wide: its track from (120, 80); the handle (40 x 24) moves its left
// edge over 160 pixels, from 120 to 280, and is dragged while the pointer's y lies within 78 to 106.
constexpr double kTrackX = 120, kTrackY = 80;
constexpr double kBandY = 90;

class Slider : public widgets_testing::ButtonWorldTest {
protected:
    CInstance* SliderOf(double value, double cb = widgets_testing::kCallbackScript, double w = 200, double x = 20) {
        CInstance* slider = Button(objects::obj_lightui_slider, kzl_Object_obj_lightui_slider_Create_0, x, 30, w,
                                   widgets_testing::kTrackHeight, kSliderId, cb);
        Var(slider, var::_value) = value;
        return slider;
    }
    // One step with the pointer at (x, y).
    void Step(CInstance* slider, double x, double y, bool pressed = false, bool released = false) {
        Pointer(x, y, pressed, released);
        kzl_Object_obj_lightui_slider_Step_0(slider, slider);
    }
    static double Number(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    // The handle's left edge from the track's.
    static double HandleOffset(CInstance* slider) {
        return Number(slider, var::slider_x) - Number(slider, var::button_x);
    }
    // The values the callback got, in order.
    static std::vector<std::string> Reported() {
        std::vector<std::string> values;
        for (const widgets_testing::CallbackCall& call : widgets_testing::CallbackCalls) {
            EXPECT_EQ(call.arguments.size(), 2u);
            EXPECT_EQ(call.arguments.at(0), "9");
            values.push_back(call.arguments.at(1));
        }
        widgets_testing::CallbackCalls.clear();
        return values;
    }

    widgets_testing::SettingSprites settingSprites;
};

TEST_F(Slider, CreateSetsTheDefaultsOnTheWidgetLayer) {
    CInstance* slider = Make(objects::obj_lightui_slider);
    kzl_Object_obj_lightui_slider_Create_0(slider, slider);
    const std::pair<var::Slot, double> numbers[] = {
        {var::_x, 0},           {var::_y, 0},
        {var::_w, 200},         {var::_h, 40},
        {var::_id, -4},         {var::_cb, -4},
        {var::_parent, -4},     {var::button_x, 0},
        {var::button_y, 0},     {var::_hover, 0},
        {var::_pressed, 0},     {var::_active, 1},
        {var::_value, 0},       {var::slider_x, 0},
        {var::slider_min_x, 0}, {var::slider_max_x, 100},
        {var::slider_min_y, 0}, {var::slider_max_y, 100},
    };
    for (const auto& [slot, value] : numbers) EXPECT_EQ(Number(slider, slot), value) << slot;
    EXPECT_EQ(game_testing::Text(Var(slider, var::_t)), "");
    EXPECT_EQ(Builtin(slider, builtin_var::depth).Real(), -100000);
}

// The first step places the handle from the value over the handle's range, unrounded; a track starting at x 0 or
// less, whose range holds 0, keeps the handle at x 0 whatever the value.
TEST_F(Slider, TheFirstStepPlacesTheHandleFromTheValue) {
    const struct {
        double value;
        double x;  // in the parent, which stands at 100
        double handleX;
    } cases[] = {
        {50, 20, 200}, {0, 20, 120}, {100, 20, 280}, {33, 20, 172.8}, {50, -100, 0}, {50, -150, 0},
    };
    for (const auto& c : cases) {
        CInstance* slider = SliderOf(c.value, widgets_testing::kCallbackScript, 200, c.x);
        Step(slider, 0, 0);
        EXPECT_DOUBLE_EQ(Number(slider, var::slider_x), c.handleX) << c.value << " at " << c.x;
        EXPECT_EQ(Number(slider, var::slider_range), 160) << c.value << " at " << c.x;
    }
}

// A press grabs the handle without moving it; from the next step it is centred under the pointer, kept within its
// range, and waits while the pointer leaves its band. Only the release sets the value and reports it, once.
TEST_F(Slider, ADragSetsTheValueAtTheRelease) {
    const struct {
        double dragX;
        double offset;
        const char* value;
    } cases[] = {
        {250, 110, "69"},
        {1000, 160, "100"},
        {0, 0, "0"},
        {160, 20, "12"},
    };
    for (const auto& c : cases) {
        CInstance* slider = SliderOf(50);
        Step(slider, 0, 0);
        const double handleCentre = kTrackX + 80 + 20;
        Step(slider, handleCentre + 30, kBandY, true);
        EXPECT_EQ(HandleOffset(slider), 80) << "the press leaves the handle";
        EXPECT_EQ(Number(slider, var::_pressed), 1);
        Step(slider, c.dragX, kBandY);
        EXPECT_EQ(HandleOffset(slider), c.offset) << c.dragX;
        Step(slider, handleCentre, kTrackY + 24 + 3);
        EXPECT_EQ(HandleOffset(slider), c.offset) << c.dragX << ": below the band";
        EXPECT_EQ(Number(slider, var::_pressed), 1) << c.dragX << ": still held";
        EXPECT_EQ(Number(slider, var::_value), 50) << c.dragX << ": not before the release";
        EXPECT_TRUE(widgets_testing::CallbackCalls.empty()) << c.dragX;
        Step(slider, 0, 0, false, true);
        EXPECT_EQ(Value(Var(slider, var::_value)).Real(), std::stod(c.value)) << c.dragX;
        EXPECT_EQ(Reported(), std::vector<std::string>{c.value}) << c.dragX;
        EXPECT_EQ(Number(slider, var::_pressed), 0);
        Step(slider, 0, 0, false, true);
        EXPECT_TRUE(Reported().empty()) << c.dragX << ": a second release";
    }
}

// The band's edges count: 2 pixels above the track's top and below the handle's bottom.
TEST_F(Slider, TheBandReachesTwoPixelsPastTheHandle) {
    const struct {
        double y;
        bool drags;
    } cases[] = {{kTrackY - 2, true}, {kTrackY - 2.5, false}, {kTrackY + 26, true}, {kTrackY + 26.5, false}};
    for (const auto& c : cases) {
        CInstance* slider = SliderOf(50);
        Step(slider, kTrackX + 100, kBandY, true);
        Step(slider, kTrackX + 40, c.y);
        EXPECT_EQ(HandleOffset(slider), c.drags ? 20 : 80) << c.y;
    }
}

// Releases that leave the value as it was report nothing: a click on the handle without moving it, a release
// elsewhere. A slider that cannot be grabbed (inactive, or pressed off it) keeps its handle.
TEST_F(Slider, AReleaseThatKeepsTheValueReportsNothing) {
    CInstance* slider = SliderOf(50);
    Step(slider, 0, 0);
    const double handleCentre = kTrackX + 80 + 20;
    Step(slider, handleCentre, kBandY, true);
    Step(slider, handleCentre, kBandY, false, true);
    Step(slider, 500, 500, true);
    Step(slider, kTrackX, kBandY);
    Step(slider, 500, 500, false, true);
    EXPECT_EQ(Number(slider, var::_value), 50);

    Var(slider, var::_active) = 0;
    Step(slider, handleCentre, kBandY, true);
    EXPECT_EQ(Number(slider, var::_pressed), 0) << "inactive";
    Step(slider, kTrackX, kBandY);
    Step(slider, kTrackX, kBandY, false, true);
    EXPECT_EQ(HandleOffset(slider), 80);
    EXPECT_TRUE(Reported().empty());
}

// Every release re-reads the handle: a value a screen set while the handle lies in its range goes back to the
// handle's, and reports it.
TEST_F(Slider, AReleaseAnywhereReadsTheValueBackFromTheHandle) {
    CInstance* slider = SliderOf(50);
    Step(slider, 0, 0);
    Var(slider, var::_value) = 20;
    Step(slider, 0, 0);
    EXPECT_EQ(HandleOffset(slider), 80) << "the value does not move a handle in range";
    Step(slider, 700, 500, false, true);
    EXPECT_EQ(Number(slider, var::_value), 50);
    EXPECT_EQ(Reported(), std::vector<std::string>{"50"});
    Var(slider, var::_cb) = -4;
    Var(slider, var::_value) = 20;
    Step(slider, 700, 500, false, true);
    EXPECT_EQ(Number(slider, var::_value), 50) << "no callback";
    EXPECT_TRUE(Reported().empty());
}

// A track no wider than its handle leaves it no range: any release gives the value 0, reported once, with no error.
TEST_F(Slider, ATrackNoWiderThanItsHandleReadsAsZero) {
    for (const double w : {30.0, 40.0}) {
        CInstance* slider = SliderOf(50, widgets_testing::kCallbackScript, w);
        Step(slider, 0, 0);
        Step(slider, 700, 500, true);
        Step(slider, 700, 500, false, true);
        EXPECT_EQ(Number(slider, var::_value), 0) << w;
        EXPECT_EQ(Reported(), std::vector<std::string>{"0"}) << w;
        Step(slider, kTrackX + 10, kBandY, true);
        Step(slider, kTrackX + 200, kBandY);
        Step(slider, kTrackX + 200, kBandY, false, true);
        EXPECT_EQ(Number(slider, var::_value), 0) << w;
        EXPECT_TRUE(Reported().empty()) << w;
    }
    EXPECT_TRUE(errors.All().empty());
}

// The track from its caps and middle, the filled part up to the handle, and the handle 6 pixels above the track, at
// frame 1 while the value is 0.
TEST_F(Slider, TheSliderDrawsTrackFillAndHandle) {
    const struct {
        double value;
        std::vector<std::string> fillAndHandle;
    } cases[] = {
        {50,
         {"draw_sprite_part(263, 1, 0, 0, 80, 40, 125, 80)", "draw_sprite_ext(264, 0, 200, 74, 1, 1, 0, 13158600, 1)"}},
        {0,
         {"draw_sprite_part(263, 1, 0, 0, 0, 40, 125, 80)", "draw_sprite_ext(264, 1, 120, 74, 1, 1, 0, 13158600, 1)"}},
    };
    for (const auto& c : cases) {
        CInstance* slider = SliderOf(c.value);
        Step(slider, 0, 0);
        BuiltinRecorder recorder({"draw_sprite_part", "draw_sprite_ext"});
        kzl_Object_obj_lightui_slider_Draw_0(slider, slider);
        std::vector<std::string> expected = {
            "draw_sprite_part(263, 0, 0, 0, 35, 40, 120, 80)",
            "draw_sprite_part(263, 0, 85, 0, 35, 40, 285, 80)",
            "draw_sprite_part(263, 0, 35, 0, 130, 40, 155, 80)",
        };
        expected.insert(expected.end(), c.fillAndHandle.begin(), c.fillAndHandle.end());
        EXPECT_EQ(recorder.Take(), expected) << c.value;
    }
}

}  // namespace slider_test
