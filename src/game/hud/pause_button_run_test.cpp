// The pause button of the game room, run headless on the game's own data file with scripted keys and clicks: Escape
// or a press on the button pauses the level (the menu's controller off screen, the state PAUSE, the audio paused,
// the food-web button deactivated, the camera parked), a second Escape brings all of it back; which routes an
// invisible or inactive button still takes; and what the button draws in each state.
#include "game/hud/pause_button.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/builtin_recorder.h"
#include "game/hud/testing/hud_button_room.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

namespace pause_button_run_test {

using Calls = std::vector<std::string>;
using game_testing::InstancesOf;
using kzl::Value;

// A window point over the pause button (placed at 20, 516, 48 pixels square).
constexpr int kOnPauseX = 40;
constexpr int kOnPauseY = 540;

class PauseButtonRun : public game_testing::HudButtonRoomTest {
protected:
    void SetUp() override {
        HudButtonRoomTest::SetUp();
        if (controller == nullptr) return;
        SetUpButton(objects::ObjButtonPause);
    }

    void SetVisible(bool visible) { kzl::Scope(button, button, "test").SetVar(builtin_var::visible, visible); }
    bool Paused() { return Global(var::GState).Real() == kPaused; }
};

// View 0 follows the main controller from 300 across: the pause parks it at the room's corner following nothing, and
// the second Escape gives back the place, the followed object, the state and the sound.
TEST_F(PauseButtonRun, EscapePausesEverythingAndASecondEscapeBringsItBack) {
    Call(kzl_Script___view_set, kViewX, 0, 300);
    Call(kzl_Script___view_set, kViewY, 0, 0);
    Call(kzl_Script___view_set, kViewFollowed, 0, objects::ObjMain);
    harness->RunFrames(1);
    const double x = View(kViewX);
    const double y = View(kViewY);
    ASSERT_EQ(Global(var::GState), kReady);

    game_testing::BuiltinRecorder audio({}, {"audio_pause_all", "audio_resume_all"});
    TapEscape();
    EXPECT_EQ(audio.Take(), Calls{"audio_pause_all()"});
    const std::vector<CInstance*> menus = InstancesOf(objects::ObjRoomPopupGameMenu);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->x, -100);
    EXPECT_EQ(menus[0]->y, -100);
    EXPECT_EQ(Global(var::GState).Real(), kPaused);
    EXPECT_EQ(Of(var::_GameStateSave).Real(), kReady);
    EXPECT_EQ(Of(var::_active).Real(), 0);
    EXPECT_EQ(Of(var::_DisplayPopupGameMenu).Real(), 1);
    EXPECT_FALSE(Exists(objects::ObjButtonFoodWeb));
    EXPECT_EQ(View(kViewX), 0);
    EXPECT_EQ(View(kViewY), 0);
    EXPECT_EQ(View(kViewFollowed), -4);
    EXPECT_EQ(Of(var::_viewSaveX).Real(), x);
    EXPECT_EQ(Of(var::_viewSaveObj).Real(), objects::ObjMain);

    TapEscape();
    // The button resumes the sound, and so does the menu's callback it closes the menu with.
    EXPECT_EQ(audio.Take(), (Calls{"audio_resume_all()", "audio_resume_all()"}));
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());
    EXPECT_EQ(Global(var::GState).Real(), kReady);
    EXPECT_EQ(Of(var::_active).Real(), 1);
    EXPECT_EQ(Of(var::_DisplayPopupGameMenu).Real(), 0);
    EXPECT_TRUE(Exists(objects::ObjButtonFoodWeb));
    EXPECT_EQ(View(kViewFollowed), objects::ObjMain);
    EXPECT_EQ(View(kViewX), x);
    EXPECT_EQ(View(kViewY), y);
}

// The running game pauses on Escape wherever the pointer is and even with the button inactive, but not through an
// invisible button; a paused game resumes on Escape even so.
TEST_F(PauseButtonRun, EscapeWhoseRoutesTheButtonsStateLeavesOpen) {
    game_testing::PushPointerTo(kAwayX, kAwayY);
    kzl::Slot(button, var::_active) = 0;
    TapEscape();
    EXPECT_TRUE(Paused()) << "pointer elsewhere, button inactive";
    TapEscape();
    ASSERT_FALSE(Paused());

    SetVisible(false);
    TapEscape();
    EXPECT_FALSE(Paused()) << "invisible";
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());
    PressAt(kOnPauseX, kOnPauseY);
    EXPECT_FALSE(Paused()) << "invisible, pressed";

    SetVisible(true);
    TapEscape();
    ASSERT_TRUE(Paused());
    SetVisible(false);
    TapEscape();
    EXPECT_FALSE(Paused()) << "an invisible button still resumes";
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());
}

// A press pauses only over an active button; Escape is the food-web screen's while that screen is open.
TEST_F(PauseButtonRun, APressOnTheActiveButtonPausesAndEscapeLeavesAnOpenFoodWebScreenAlone) {
    PressAt(kAwayX, kAwayY);
    EXPECT_FALSE(Paused());
    kzl::Slot(button, var::_active) = 0;
    PressAt(kOnPauseX, kOnPauseY);
    EXPECT_FALSE(Paused()) << "inactive";
    kzl::Slot(button, var::_active) = 1;
    PressAt(kOnPauseX, kOnPauseY);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(InstancesOf(objects::ObjRoomPopupGameMenu).size(), 1u);
    TapEscape();
    ASSERT_FALSE(Paused());

    game_testing::PushPointerTo(kAwayX, kAwayY);
    game_testing::CreateInstance(controller, objects::ObjRoomFoodWeb, -100, -100);
    TapEscape();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(InstancesOf(objects::ObjRoomPopupGameMenu).empty());
}

// The face with its hover tint at (20, 516) from view 0's corner, and the tooltip once due; the veil alone while the
// menu is open; nothing while paused by something else or inactive.
TEST_F(PauseButtonRun, TheButtonDrawsItsFaceOrTheVeil) {
    Call(kzl_Script___view_set, kViewFollowed, 0, -4);
    Call(kzl_Script___view_set, kViewX, 0, 200);
    const double left = Call(kzl_Script_VX, 0).Real();
    const double top = Call(kzl_Script_VY, 0).Real();
    const std::string face = "draw_sprite_ext(" + std::to_string(sprites::spr_119_pause_button) + ", 0, " +
                             std::to_string(static_cast<int>(left) + 20) + ", " +
                             std::to_string(static_cast<int>(top) + 516) + ", ";
    const struct {
        const char* state;
        int display, active, gameState, tooltip;
        Calls draws;
    } cases[] = {
        {"ready", 0, 1, kReady, 0, {face + "1, 1, 0, 13158600, 1)"}},
        {"menu open", 1, 0, kPaused, 0,
         {"draw_set_alpha(0.7)", "draw_set_colour(4210752)",
          "draw_rectangle(" + std::to_string(static_cast<int>(left)) + ", " + std::to_string(static_cast<int>(top)) +
              ", " + std::to_string(static_cast<int>(Call(kzl_Script_VXW, 0).Real())) + ", " +
              std::to_string(static_cast<int>(Call(kzl_Script_VYH, 0).Real())) + ", 0)",
          "draw_set_alpha(1)"}},
        {"paused elsewhere", 0, 1, kPaused, 0, {}},
        {"inactive", 0, 0, kReady, 0, {}},
    };
    for (const auto& c : cases) {
        kzl::Slot(button, var::_DisplayPopupGameMenu) = c.display;
        kzl::Slot(button, var::_active) = c.active;
        kzl::Slot(button, var::_hover) = 0;
        SetGlobal(var::GState, c.gameState);
        game_testing::BuiltinRecorder draws({"draw_sprite_ext", "draw_rectangle", "draw_set_alpha", "draw_set_colour"});
        kzl_Object_ObjButtonPause_Draw_0(button, button);
        EXPECT_EQ(draws.Calls(), c.draws) << c.state;
    }
    SetGlobal(var::GState, kReady);
}

TEST_F(PauseButtonRun, ADueTooltipShowsItsCaptionAtThePointer) {
    const Value tip = Global(var::ToolTipInst);
    ASSERT_TRUE(Exists(tip.Real()));
    CInstance* tooltip = Instance_FindById(static_cast<int32_t>(tip.Real()));
    ASSERT_NE(tooltip, nullptr);
    SetGlobal(var::UnivX, 700);
    SetGlobal(var::UnivY, 30);
    kzl::Slot(button, var::_tooltipShow) = 1;
    kzl_Object_ObjButtonPause_Draw_0(button, button);
    EXPECT_EQ(Value(kzl::Slot(tooltip, var::_ShowTip)).Real(), 1);
    EXPECT_STREQ(Value(kzl::Slot(tooltip, var::_Text)).Text(), Global(var::TextTooltipPause).Text());
    EXPECT_EQ(Value(kzl::Slot(tooltip, var::_XLoc)).Real(), 700);
}

}  // namespace pause_button_run_test
