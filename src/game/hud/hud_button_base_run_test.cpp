// The on-screen buttons' base headless in the game room of the game's own data file: its defaults, the hover test
// against a rectangle placed relative to view 0 (open on every side) or against the collision mask in the room, the
// hover delay of three seconds' worth of steps before the tooltip shows, and the button leaving at game end.
#include "game/hud/hud_button_base.h"

#include <gtest/gtest.h>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"

namespace hud_button_base_run_test {

using kzl::Value;

constexpr int kViewX = 0;
constexpr int kViewY = 1;
constexpr int kViewFollowed = 9;
// The button at (300, 40) in view coordinates, the size of the pause button's sprite (48 x 48); view 0 at (100, 0).
constexpr double kButtonX = 300;
constexpr double kButtonY = 40;
constexpr double kButtonSize = 48;
constexpr double kViewLeft = 100;

class HudButtonBase : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (controller == nullptr) return;
        As(controller, kzl_Script___view_set, kViewFollowed, 0, -4);
        As(controller, kzl_Script___view_set, kViewX, 0, kViewLeft);
        As(controller, kzl_Script___view_set, kViewY, 0, 0);
        button = game_testing::CreateInstance(controller, objects::ObjButtonParent, kButtonX, kButtonY);
        ASSERT_NE(button, nullptr);
        kzl::Scope b(button, button, "test");
        b.SetVar(builtin_var::sprite_index, sprites::spr_119_pause_button);
    }

    template <typename... A>
    static Value As(CInstance* instance, CompiledScript script, const A&... args) {
        kzl::Scope s(instance, instance, "test");
        return kzl::CallScript(s, script, args...);
    }
    Value Of(var::Slot slot) const { return Value(kzl::Slot(button, slot)); }
    Value Builtin(const VariableRecord& v, int index = ARRAY_INDEX_NONE) const {
        return kzl::Scope(button, button, "test").Var(v, index);
    }
    // One step of the base with the pointer at (x, y) in the room.
    void StepWithPointer(double x, double y) {
        SetGlobal(var::UnivX, x);
        SetGlobal(var::UnivY, y);
        kzl_Object_ObjButtonParent_Step_0(button, button);
    }

    CInstance* button = nullptr;
};

TEST_F(HudButtonBase, CreateSetsTheDefaults) {
    const struct {
        var::Slot slot;
        Value value;
    } defaults[] = {{var::_LayerId, 999000}, {var::_hover, 0},    {var::_active, 1},      {var::_tooltipText, ""},
                    {var::_tooltipShow, 0},  {var::_view, -4},    {var::_viewSaveX, 0},   {var::_viewSaveY, 0},
                    {var::_viewSaveObj, -4}, {var::_text, ""},    {var::_alphaMin, 0.5},  {var::_alphaMax, 1},
                    {var::_alphaStep, -0.012}};
    for (const auto& d : defaults) EXPECT_EQ(Of(d.slot), d.value) << "slot " << d.slot;
    EXPECT_EQ(Builtin(builtin_var::depth).Real(), 999000);
    EXPECT_EQ(Builtin(builtin_var::image_speed).Real(), 0);
}

// View 0's left edge is 100: the rectangle runs from 400 to 448 across and from 40 to 88 down, open on every side.
TEST_F(HudButtonBase, AViewRelativeButtonIsHoveredStrictlyInsideItsRectangle) {
    kzl::Slot(button, var::_view) = 0;
    const double left = kViewLeft + kButtonX;
    const double right = left + kButtonSize;
    const double top = kButtonY;
    const double bottom = top + kButtonSize;
    const struct {
        double x, y;
        int hover;
    } pointers[] = {
        {left, top + 10, 0},           {left + 0.5, top + 10, 1},     {right, top + 10, 0},
        {right - 0.5, top + 10, 1},    {left + 10, top, 0},           {left + 10, top + 0.5, 1},
        {left + 10, bottom, 0},        {left + 10, bottom - 0.5, 1},  {left + 0.000001, top + 10, 0},
        {left + 0.00002, top + 10, 1}, {kButtonX + 10, top + 10, 0},  {left + 10, top - 5, 0},
    };
    for (const auto& p : pointers) {
        StepWithPointer(p.x, p.y);
        EXPECT_EQ(Of(var::_hover).Real(), p.hover) << p.x << ", " << p.y;
    }
}

// With _view -4 the collision mask decides, at the room position: the view's offset plays no part.
TEST_F(HudButtonBase, ARoomButtonIsHoveredOverItsCollisionMask) {
    StepWithPointer(kButtonX + kButtonSize / 2, kButtonY + kButtonSize / 2);
    EXPECT_EQ(Of(var::_hover).Real(), 1);
    StepWithPointer(kViewLeft + kButtonX + kButtonSize / 2, kButtonY + kButtonSize / 2);
    EXPECT_EQ(Of(var::_hover).Real(), 0);
}

TEST_F(HudButtonBase, AnInvisibleButtonIsNeverHoveredAndHidesItsTooltip) {
    kzl::Slot(button, var::_tooltipShow) = 1;
    kzl::Scope(button, button, "test").SetVar(builtin_var::visible, 0);
    StepWithPointer(kButtonX + 10, kButtonY + 10);
    EXPECT_EQ(Of(var::_hover).Real(), 0);
    EXPECT_EQ(Of(var::_tooltipShow).Real(), 0);
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), -1);
}

// The delay is three seconds' worth of steps; a running delay is left alone while the pointer comes and goes, and
// leaving hides a shown tooltip at once. An empty caption never starts it.
TEST_F(HudButtonBase, TheTooltipShowsAfterThreeSecondsOfHover) {
    StepWithPointer(kButtonX + 10, kButtonY + 10);
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), -1) << "no caption, no delay";
    kzl::Slot(button, var::_tooltipText) = " Pause The Game ";
    StepWithPointer(kButtonX + 10, kButtonY + 10);
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), 3 * Builtin(builtin_var::room_speed).Real());
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), 150);
    kzl::Scope(button, button, "test").SetVar(builtin_var::alarm, 20, 0);
    StepWithPointer(kButtonX + 10, kButtonY + 10);
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), 20) << "a running delay is left alone";
    kzl_Object_ObjButtonParent_Alarm_0(button, button);
    EXPECT_EQ(Of(var::_tooltipShow).Real(), 1);
    StepWithPointer(0, 0);
    EXPECT_EQ(Of(var::_tooltipShow).Real(), 0);
    EXPECT_EQ(Builtin(builtin_var::alarm, 0).Real(), 20) << "leaving does not stop the delay";
}

// Through the run, the pointer resting on a view-relative button: the delay set on the first hovered step runs 150
// steps (three seconds at the room's speed of 50), so the tooltip shows in the 151st hovered step, and stays.
TEST_F(HudButtonBase, InTheRunTheTooltipShowsOnceThreeSecondsOfStepsHavePassed) {
    As(controller, kzl_Script___view_set, kViewX, 0, 0);
    kzl::Slot(button, var::_view) = 0;
    kzl::Slot(button, var::_tooltipText) = " Pause The Game ";
    game_testing::PushPointerTo(static_cast<int>(kButtonX) + 20, static_cast<int>(kButtonY) + 20);
    int hovered = 0;
    for (int frame = 0; frame < 200 && !Of(var::_tooltipShow); ++frame) {
        harness->RunFrames(1);
        if (Of(var::_hover)) ++hovered;
    }
    EXPECT_EQ(hovered, 151);
    harness->RunFrames(200);
    EXPECT_EQ(Of(var::_tooltipShow).Real(), 1);
}

TEST_F(HudButtonBase, AtGameEndTheButtonRemovesItself) {
    const int id = button->id;
    kzl_Object_ObjButtonParent_Other_3(button, button);
    kzl::Scope s(controller, controller, "test");
    EXPECT_FALSE(static_cast<bool>(fn::instance_exists(s, id)));
}

}  // namespace hud_button_base_run_test
