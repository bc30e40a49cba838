/*
 * Tests the icon button through its event functions, with a simulated pointer in place of real
 * input. Steps turns a list of pointer steps into frames of the button, each running the step and
 * alarm events, and the tests then look at the callback calls, the click count, the instance's
 * variables or the built-in drawing calls caught by a recorder. The tests cover the defaults,
 * mouse and touch input, the tooltip timer, the looks and the hover enlargement. Tables that run
 * several cases build a new button for each, so no press or flag is carried over through the
 * instance.
 */
#include "game/widgets/icon_button.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/testing/button_world.h"
#include "game_asset_indices.h"

namespace icon_button_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// The _id given to buttons made by the fixture, unless a test overwrites it.
constexpr double kButtonId = 7;
// The button sits at (20, 30) in the parent, 40 x 40: (120, 80) to (160, 120) on the interface.
constexpr double kOnX = 140, kOnY = 100;
// Well outside the button's 120 to 160 by 80 to 120, so a step here counts as off it.
constexpr double kOffX = 300, kOffY = 300;

// One step of the pointer: where it is and what it did.
struct PointerStep {
    // Picks between the two fixed points kOnX, kOnY and kOffX, kOffY. The other two flags describe
    // this one step, so a held button is written as {true} with neither set.
    bool on;
    bool pressed = false;
    bool released = false;
};

// Adds the icon button's own events to the shared button world: one helper builds the button, one
// feeds it pointer steps and one records what it draws.
class IconButton : public widgets_testing::ButtonWorldTest {
protected:
    // Takes the callback as a number because -4 stands for none; the place and size are those the
    // pointer constants are chosen for.
    CInstance* IconButtonOf(double cb) {
        return Button(objects::obj_lightui_icon_button, kzl_Object_obj_lightui_icon_button_Create_0, 20, 30, 40, 40,
                      kButtonId, cb);
    }
    void Steps(CInstance* button, const std::vector<PointerStep>& steps) {
        for (const PointerStep& step : steps) {
            // The pointer has to be set before the frame runs, since the button's step reads it
            // there.
            Pointer(step.on ? kOnX : kOffX, step.on ? kOnY : kOffY, step.pressed, step.released);
            Frame(button, kzl_Object_obj_lightui_icon_button_Step_0, kzl_Object_obj_lightui_icon_button_Alarm_0);
        }
    }
    // The calls of one Draw.
    static std::vector<std::string> Drawn(CInstance* button) {
        // Only these two built-ins are recorded. The fog calls matter because they bracket the
        // outline copies and carry the outline colour, which the sprite calls do not show.
        BuiltinRecorder recorder({"draw_sprite_ext", "gpu_set_fog"});
        kzl_Object_obj_lightui_icon_button_Draw_0(button, button);
        return recorder.Take();
    }
};

TEST_F(IconButton, CreateSetsTheDefaultsOnTheWidgetLayer) {
    CInstance* button = Make(objects::obj_lightui_icon_button);
    kzl_Object_obj_lightui_icon_button_Create_0(button, button);
    // The -4 entries are the value of kNoone; the two text variables are compared separately
    // below.
    const std::pair<var::Slot, double> numbers[] = {
        {var::_x, 0},        {var::_y, 0},        {var::_index, 0},   {var::_id, -4},     {var::_cb, -4},
        {var::_parent, -4},  {var::button_x, 0},  {var::button_y, 0}, {var::_hover, 0},   {var::_pressed, 0},
        {var::_selected, 0}, {var::_outlined, 0}, {var::_active, 1},  {var::_visible, 1}, {var::_tooltipShow, 0},
    };
    for (const auto& [slot, value] : numbers) EXPECT_EQ(Value(Var(button, slot)).Real(), value) << slot;
    EXPECT_EQ(game_testing::Text(Var(button, var::_t)), "");
    EXPECT_EQ(game_testing::Text(Var(button, var::_tooltipText)), "");
    EXPECT_EQ(Builtin(button, builtin_var::depth).Real(), -100000);
}

// With a mouse a callback needs a press on the button and a release over it; every release disarms the button.
TEST_F(IconButton, TheMouseCallsBackOnAPressAndAReleaseOverTheButton) {
    const struct {
        const char* what;
        double cb;
        bool active;
        std::vector<PointerStep> steps;
        size_t calls;
        // Counted at the press rather than at the release: pressing on the button and letting go
        // elsewhere gives 1 click but 0 callback calls.
        int clicks;
    } cases[] = {
        {"press and release on it",
         widgets_testing::kCallbackScript,
         true,
         {{true, true}, {true}, {true, false, true}},
         1,
         1},
        {"press and release in one step", widgets_testing::kCallbackScript, true, {{true, true, true}}, 1, 1},
        {"press on it, move off, release",
         widgets_testing::kCallbackScript,
         true,
         {{true, true}, {false}, {false, false, true}},
         0,
         1},
        {"press off it, move on, release",
         widgets_testing::kCallbackScript,
         true,
         {{false, true}, {true}, {true, false, true}},
         0,
         0},
        {"a release with no press", widgets_testing::kCallbackScript, true, {{true, false, true}}, 0, 0},
        {"inactive", widgets_testing::kCallbackScript, false, {{true, true}, {true, false, true}}, 0, 0},
        {"no callback still clicks", -4, true, {{true, true}, {true, false, true}}, 0, 1},
    };
    for (const auto& c : cases) {
        CInstance* button = IconButtonOf(c.cb);
        // Set before the first step, so an inactive button never gets armed by the press; going
        // inactive after the press is a test of its own.
        Var(button, var::_active) = c.active ? 1 : 0;
        // The list is shared by all cases, so it is emptied here to let the size below count this
        // case alone.
        widgets_testing::CallbackCalls.clear();
        Steps(button, c.steps);
        EXPECT_EQ(widgets_testing::CallbackCalls.size(), c.calls) << c.what;
        EXPECT_EQ(Clicks(), c.clicks) << c.what;
        // Each case ends with a release, and that disarms the button even when the pointer is off
        // it or there is no callback.
        EXPECT_EQ(Value(Var(button, var::_pressed)).Real(), 0) << c.what;
    }
    EXPECT_TRUE(errors.All().empty());
}

// The callback runs as the button with the button's _id as its one argument.
TEST_F(IconButton, TheCallbackRunsAsTheButtonWithItsIdAlone) {
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    // Replaces the number 7 with a text, which shows that the _id is handed over whatever its
    // type.
    Var(button, var::_id) = "options";
    Steps(button, {{true, true}, {true, false, true}});
    // An assertion that stops the test, because the lines below index the first call.
    ASSERT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].self, button);
    // Comparing the whole list also checks the count: a second argument would make it fail.
    EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, std::vector<std::string>{"options"});
}

// A press arms the button; going inactive afterwards does not stop the release from calling back, and the arming
// lasts only until the next release, wherever it happens.
TEST_F(IconButton, APressedButtonMadeInactiveStillCallsBackOnRelease) {
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    Steps(button, {{true, true}});
    // Confirms that the button is armed before it is made inactive; without this the release below
    // would prove little.
    EXPECT_EQ(Value(Var(button, var::_pressed)).Real(), 1);
    // The activity check guards the press, not the release, so this change comes too late to stop
    // the callback.
    Var(button, var::_active) = 0;
    Steps(button, {{true, false, true}});
    EXPECT_EQ(widgets_testing::CallbackCalls.size(), 1u);
}

// A touch screen counts releases only: no press, no click, and nothing from an inactive or hidden button.
TEST_F(IconButton, OnATouchScreenAReleaseOverAnActiveButtonCallsBack) {
    const struct {
        const char* what;
        bool active;
        // Visibility is set on the parent instance; the button's own _visible variable is a
        // different matter and hides the drawing only.
        bool parentVisible;
        std::vector<PointerStep> steps;
        size_t calls;
    } cases[] = {
        {"a release over it", true, true, {{true, false, true}}, 1},
        {"a press and a release over it", true, true, {{true, true}, {true, false, true}}, 1},
        {"a release off it", true, true, {{true, true}, {false, false, true}}, 0},
        {"inactive", false, true, {{true, true}, {true, false, true}}, 0},
        {"hidden with its parent", true, false, {{true, false, true}}, 0},
    };
    for (const auto& c : cases) {
        CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
        Var(button, var::_active) = c.active ? 1 : 0;
        SetBuiltin(parent, builtin_var::visible, c.parentVisible);
        // Mouse type 2 selects the touch behaviour. It is set after the button is built and before
        // the first step, so the whole case runs under it.
        Global(var::UnivMouseType) = 2;
        widgets_testing::CallbackCalls.clear();
        // Run one at a time so that _pressed can be checked after every step. With a mouse it
        // would be 1 after the press; on a touch screen it has to stay 0 throughout.
        for (const PointerStep& step : c.steps) {
            Steps(button, {step});
            EXPECT_EQ(Value(Var(button, var::_pressed)).Real(), 0) << c.what;
        }
        EXPECT_EQ(widgets_testing::CallbackCalls.size(), c.calls) << c.what;
        // Even the cases that call back count no click, since the click belongs to the mouse
        // press.
        EXPECT_EQ(Clicks(), 0) << c.what;
    }
}

// _visible 0 hides the drawing only: the button still takes the press, clicks and calls back.
TEST_F(IconButton, AnUndrawnButtonStillAnswersThePointer) {
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    Var(button, var::_visible) = 0;
    Steps(button, {{true, true}});
    // Drawn between press and release, while the button is armed: Draw returns before any sprite
    // or fog call.
    EXPECT_TRUE(Drawn(button).empty());
    Steps(button, {{true, false, true}});
    EXPECT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(Clicks(), 1);
}

// The tooltip: due 75 steps (1.5 seconds at 50 steps a second) after the pointer came to rest on the button, shown at
// the pointer by Draw End while it stays, hidden as soon as it goes; an alarm started before the pointer left shows
// it when it runs out after the pointer is back.
TEST_F(IconButton, TheTooltipIsDueAfterASecondAndAHalfOfHover) {
    // A bare instance takes the place of the tooltip object. Its id goes into ToolTipInst, and
    // drawing the button's tooltip writes the text, the place and the show flag into it.
    CInstance* tooltip = Make(0);
    Global(var::ToolTipInst) = tooltip->id;
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    Var(button, var::_tooltipText) = "Options";
    Steps(button, {{true}});
    // The first step on the button starts the alarm and does not yet count it down, so 75 more
    // steps are needed: 74 leave it unfinished and the next one makes the tooltip due.
    EXPECT_EQ(button->alarms[0], 75);
    for (int i = 0; i < 74; ++i) Steps(button, {{true}});
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 0) << "74 steps on";
    Steps(button, {{true}});
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 1) << "75 steps on";
    // Moved after the last step, away from the 140 that Steps set, so the 133 expected below shows
    // that the place is read when drawing. The y value is still that of the last step.
    Global(var::UnivX) = 133;
    kzl_Object_obj_lightui_icon_button_Draw_73(button, button);
    EXPECT_EQ(Value(Var(tooltip, var::_ShowTip)).Real(), 1);
    EXPECT_EQ(Value(Var(tooltip, var::_XLoc)).Real(), 133);
    EXPECT_EQ(Value(Var(tooltip, var::_YLoc)).Real(), kOnY);
    EXPECT_EQ(game_testing::Text(Var(tooltip, var::_Text)), "Options");

    Steps(button, {{false}});
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 0) << "left";
    // Cleared by hand so that a 1 after the next draw could come only from that draw.
    Var(tooltip, var::_ShowTip) = 0;
    kzl_Object_obj_lightui_icon_button_Draw_73(button, button);
    EXPECT_EQ(Value(Var(tooltip, var::_ShowTip)).Real(), 0) << "not drawn once left";

    // Back after 10 steps away: the alarm started at the last restart still runs, so the tooltip comes sooner.
    for (int i = 0; i < 9; ++i) Steps(button, {{false}});
    // Read from the instance rather than written as a number, because it depends on when the alarm
    // was last restarted.
    const int left = button->alarms[0];
    // With no alarm running the loops below would not test the early return of the tooltip, so the
    // test stops here.
    ASSERT_GT(left, 0);
    // One step short of the end: the tooltip must still be hidden, and the single step after this
    // makes it due.
    for (int i = 0; i < left - 1; ++i) Steps(button, {{true}});
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 0);
    Steps(button, {{true}});
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 1) << left << " steps after the return";
}

TEST_F(IconButton, AButtonWithoutTooltipTextNeverStartsTheTimer) {
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    // More than the 75 steps after which a button with a text would show its tooltip.
    for (int i = 0; i < 100; ++i) Steps(button, {{true}});
    // -1 is the value of an alarm that is not running.
    EXPECT_EQ(button->alarms[0], -1);
    EXPECT_EQ(Value(Var(button, var::_tooltipShow)).Real(), 0);
}

// A button at (120, 80) drawing frame 5 of sprite 9, 40 x 40, at its image scales (1.5); the marker's left edge 12 pixels
// left of its middle.
TEST_F(IconButton, TheLookFollowsPressCallbackActiveSelectedAndOutlined) {
    const struct {
        const char* what;
        bool pressed;
        double cb;
        bool active, selected, outlined;
        // The expected calls in drawing order. Colours are numbers with red in the lowest byte:
        // 65535 is yellow, 4210752 is 64, 64, 64, and 9551854 is 238 + 191 * 256 + 145 * 65536. An
        // outline is four copies shifted left, right, up and down under fog, followed by the
        // sprite itself.
        std::vector<std::string> calls;
    } cases[] = {
        {"plain", false, 3, true, false, false, {"draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 16777215, 0.5)"}},
        {"pressed drops 4 pixels",
         true,
         3,
         true,
         false,
         false,
         {"draw_sprite_ext(9, 5, 120, 84, 1.5, 1.5, 0, 16777215, 0.5)"}},
        {"pressed without callback stays",
         true,
         -4,
         true,
         false,
         false,
         {"draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 16777215, 0.5)"}},
        {"inactive: grey, opaque, marker frame 3",
         false,
         3,
         false,
         false,
         false,
         {"draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 4210752, 1)",
          "draw_sprite_ext(254, 3, 128, 104, 0.65, 0.65, 0, 9551854, 0.9)"}},
        {"selected: yellow outline, marker frame 1",
         false,
         3,
         true,
         true,
         false,
         {"gpu_set_fog(1, 65535, 0, 1)", "draw_sprite_ext(9, 5, 118, 80, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 122, 80, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 78, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 82, 1.5, 1.5, 0, 16777215, 1)", "gpu_set_fog(0, 0, 0, 0)",
          "draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(254, 1, 128, 108, 0.65, 0.65, 0, 16777215, 1)"}},
        {"selected and inactive: yellow outline, marker frame 3",
         true,
         3,
         false,
         true,
         false,
         {"gpu_set_fog(1, 65535, 0, 1)", "draw_sprite_ext(9, 5, 118, 84, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 122, 84, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 82, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 86, 1.5, 1.5, 0, 16777215, 1)", "gpu_set_fog(0, 0, 0, 0)",
          "draw_sprite_ext(9, 5, 120, 84, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(254, 3, 128, 108, 0.65, 0.65, 0, 9551854, 0.9)"}},
        {"outlined: light outline 3 pixels out",
         false,
         3,
         true,
         false,
         true,
         {"gpu_set_fog(1, 15790320, 0, 1)", "draw_sprite_ext(9, 5, 117, 80, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 123, 80, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 77, 1.5, 1.5, 0, 16777215, 1)",
          "draw_sprite_ext(9, 5, 120, 83, 1.5, 1.5, 0, 16777215, 1)", "gpu_set_fog(0, 0, 0, 0)",
          "draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 16777215, 1)"}},
        {"outlined but inactive: plain grey",
         false,
         3,
         false,
         false,
         true,
         {"draw_sprite_ext(9, 5, 120, 80, 1.5, 1.5, 0, 4210752, 1)",
          "draw_sprite_ext(254, 3, 128, 104, 0.65, 0.65, 0, 9551854, 0.9)"}},
    };
    for (const auto& c : cases) {
        CInstance* button = IconButtonOf(c.cb);
        Var(button, var::_sprite) = 9;
        Var(button, var::_index) = 5;
        // Written directly because no step runs in this test; Draw takes the place from these two
        // variables.
        Var(button, var::button_x) = 120;
        Var(button, var::button_y) = 80;
        Var(button, var::_pressed) = c.pressed ? 1 : 0;
        Var(button, var::_active) = c.active ? 1 : 0;
        Var(button, var::_selected) = c.selected ? 1 : 0;
        Var(button, var::_outlined) = c.outlined ? 1 : 0;
        SetBuiltin(button, builtin_var::image_xscale, 1.5);
        SetBuiltin(button, builtin_var::image_yscale, 1.5);
        // Half opaque, so the calls show where it is used: the plain active look carries 0.5, the
        // inactive and outlined looks 1.
        SetBuiltin(button, builtin_var::image_alpha, 0.5);
        // A blend colour of 255, red, that must not turn up in any of the expected calls.
        SetBuiltin(button, builtin_var::image_blend, 255);
        EXPECT_EQ(Drawn(button), c.calls) << c.what;
    }
}

// The step's hover highlight scales the button up while it is active; made inactive while hovered, it keeps the
// scale of its last highlight.
TEST_F(IconButton, AButtonMadeInactiveWhileHoveredKeepsItsEnlargement) {
    CInstance* button = IconButtonOf(widgets_testing::kCallbackScript);
    // One step of hovering is enough to enlarge the button to 1.05.
    Steps(button, {{true}});
    EXPECT_FLOAT_EQ(Builtin(button, builtin_var::image_xscale).Real(), 1.05);
    Var(button, var::_active) = 0;
    // The pointer leaves after the button has gone inactive, so the step no longer touches the
    // scale and it stays at 1.05.
    Steps(button, {{false}});
    EXPECT_FLOAT_EQ(Builtin(button, builtin_var::image_xscale).Real(), 1.05);
}

}  // namespace icon_button_test
