/*
 * Runs the pause button from its Create, Step and Draw events. Step branches on the global GState:
 * outside the paused state a press or Escape leads to PauseTheGame, and in it only Escape counts
 * and goes to the room menu's callback. PauseTheGame leaves its mark in _active and
 * _DisplayPopupGameMenu, and Draw picks the veil, the button's face or nothing from those two and
 * GState. The saved state in _GameStateSave must be taken before GState changes.
 */
#include "game/hud/pause_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/hud_button_base.h"
#include "game/legacy/object_depths.h"
#include "game/levels/board_blank_rectangle.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/shell/game_state.h"
#include "game/utility/pointer_input.h"
#include "game/utility/view_geometry.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The value _GameStateSave starts with; each pause overwrites it with the state then in force.
constexpr int kPauseStateReady = 1;
constexpr int kPauseStatePaused = 2;
// Lower depths are drawn later, so a value this far below zero puts the button and its veil over
// instances of higher depth.
constexpr int kPauseButtonDepth = -99968;
constexpr double kPauseVeilAlpha = 0.7;
constexpr int kPauseVeilColour = 0x404040;
// The menu's controller is made off screen, as every menu controller is.
constexpr int kPauseMenuPlace = -100;

bool PauseEscapePressed(kzl::Scope& s) {
    // Escape belongs to the food-web screen while it is open.
    return HudButton_EscapePressed(s) && !static_cast<bool>(fn::instance_exists(s, objects::ObjRoomFoodWeb));
}

bool PauseButtonPressed(kzl::Scope& s) {
    // The input script runs last, and only when _active and _hover are both 1.
    return Value(s.Self(var::_active)) == 1 && Value(s.Self(var::_hover)) == 1 &&
           static_cast<bool>(kzl::CallScript(s, kzl_Script_IsInputPressed));
}

// The menu's controller comes first, while the game state and the camera are still those of play.
void PauseTheGame(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_instance_create, kPauseMenuPlace, kPauseMenuPlace, objects::ObjRoomPopupGameMenu);
    s.Self(var::_active) = 0;
    // Must precede MainSetGState below: read after it, the save would hold 2, the paused state
    // itself.
    s.Self(var::_GameStateSave) = s.Global(var::GState);
    s.Self(var::_DisplayPopupGameMenu) = 1;
    // A deactivated instance runs no events and is not found by instance_exists until it is
    // activated again.
    fn::instance_deactivate_object(s, objects::ObjButtonFoodWeb);
    kzl::CallScript(s, kzl_Script_MainSetGState, kPauseStatePaused);
    fn::audio_pause_all(s);
    HudButton_ParkView(s);
}

}  // namespace

void kzl_Object_ObjButtonPause_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonPause_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjButtonPause_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonPause_Create_0");
    fn::event_inherited(s);
    s.Self(var::_DisplayPopupGameMenu) = 0;
    s.Self(var::_view) = 0;
    s.Self(var::_GameStateSave) = Value::Int64(kPauseStateReady);
    s.Self(var::_tooltipText) = s.Global(var::TextTooltipPause);
    s.Self(var::_PauseButtonX) = 20;
    s.Self(var::_PauseButtonY) = 516;
}

// The running game pauses only through a visible button; a paused game resumes on Escape whatever the button shows.
void kzl_Object_ObjButtonPause_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonPause_Step_0");
    fn::event_inherited(s);
    // Set after the inherited event in every step, so this depth wins over one that event may
    // leave.
    s.SetVar(builtin_var::depth, kPauseButtonDepth);
    // Read once before the branch, so a single press cannot both pause and resume within one step.
    const bool escape = PauseEscapePressed(s);
    if (Value(s.Global(var::GState)) != kPauseStatePaused) {
        if (static_cast<bool>(s.Var(builtin_var::visible)) && (escape || PauseButtonPressed(s))) PauseTheGame(s);
    } else if (escape) {
        fn::audio_resume_all(s);
        // This branch itself restores neither GState nor _active, so without the call the sound
        // would return to a game still paused.
        kzl::CallScript(s, kzl_Script_RoomGameMenuButtonCallback, "ButtonContinueGame");
    }
}

void kzl_Object_ObjButtonPause_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonPause_Draw_0");
    if (Value(s.Self(var::_DisplayPopupGameMenu)) == 1) {
        kzl::CallScript(s, kzl_Script_GameBoardDrawBlankRectangle, kPauseVeilAlpha, kPauseVeilColour);
        return;
    }
    if (Value(s.Self(var::_active)) != 1 || Value(s.Global(var::GState)) == kPauseStatePaused) return;
    kzl::CallScript(s, kzl_Script_lightuiHighLight);
    // VX and VY turn a place in the view into one in the room: where VX(0) is 200, the face is
    // drawn at x 220.
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index),
                        kzl::CallScript(s, kzl_Script_VX, s.Self(var::_PauseButtonX)),
                        kzl::CallScript(s, kzl_Script_VY, s.Self(var::_PauseButtonY)), s.Var(builtin_var::image_xscale),
                        s.Var(builtin_var::image_yscale), 0, s.Var(builtin_var::image_blend),
                        s.Var(builtin_var::image_alpha));
    HudButton_DrawTooltip(s);
}
