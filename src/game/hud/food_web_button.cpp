/*
 * Runs the in-game button that opens the food web screen. Step waits for a press while the button
 * is hovered and then creates the screen, remembers the game state and pauses the game; later it
 * passes Escape on to the screen's own callback. The fields _active and _EnableFoodWebMenu tie the
 * events together: opening clears the first and sets the second, which moves Draw from the
 * button's face to a veil over the board.
 */
#include "game/hud/food_web_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/hud_button_base.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/legacy/object_depths.h"
#include "game/levels/board_blank_rectangle.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/shell/game_state.h"
#include "game/shell/player_settings.h"
#include "game/utility/pointer_input.h"
#include "game/utility/sound_channels.h"
#include "game/utility/view_geometry.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kFoodWebStateReady = 1;
constexpr int kFoodWebStatePaused = 2;
constexpr int kFoodWebButtonDepth = -99968;
constexpr int kFoodWebClickInterval = 0;  // no shortest time between two clicks
constexpr double kFoodWebVeilAlpha = 0.9;
constexpr int kFoodWebVeilColour = 0x404040;
constexpr int kFoodWebScreenPlace = -100;
// The animal sits 6 pixels in and 4 down on the face, at 85 % of the button's scale, outlined in light grey.
constexpr int kFoodWebAnimalInX = 6;
constexpr int kFoodWebAnimalInY = 4;
constexpr double kFoodWebAnimalScale = 0.85;
constexpr int kFoodWebAnimalColour = 0xFFFFFF;
constexpr int kFoodWebOutlineColour = 0xC0C0C0;
constexpr int kFoodWebOutlineWidth = 1;

// Clearing _active stops a second press from creating another screen, and setting
// _EnableFoodWebMenu makes Draw show the veil and Step listen for Escape.
void OpenFoodWebScreen(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_PlaySoundLo, sounds::snd_16_button_press_click, kFoodWebClickInterval);
    kzl::CallScript(s, kzl_Script_instance_create, kFoodWebScreenPlace, kFoodWebScreenPlace, objects::ObjRoomFoodWeb);
    s.Self(var::_active) = 0;
    // A deactivated instance runs no events, so the pause button can be neither pressed nor drawn
    // while the screen is open.
    fn::instance_deactivate_object(s, objects::ObjButtonPause);
    s.Self(var::_EnableFoodWebMenu) = 1;
    // Must come before the state change below, or the saved state would be the paused one and the
    // earlier state would be lost.
    s.Self(var::_GameStateSave) = s.Global(var::GState);
    kzl::CallScript(s, kzl_Script_MainSetGState, kFoodWebStatePaused);
    HudButton_ParkView(s);
}

// These two turn an offset within the view into a room position. They are asked again at each
// draw, so the button keeps its place on the screen when the view moves.
Value FoodWebViewX(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VX, offset); }
Value FoodWebViewY(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VY, offset); }

// The face, then the selected animal on it.
void DrawFoodWebFace(kzl::Scope& s) {
    const Value x = s.Self(var::_FoodwebButtonX);
    const Value y = s.Self(var::_FoodwebButtonY);
    const Value sprite = s.Var(builtin_var::sprite_index);
    const Value xscale = s.Var(builtin_var::image_xscale);
    const Value yscale = s.Var(builtin_var::image_yscale);
    // Frames count from 0, so image_number - 1 is the last one: the face of a sprite with 3 frames
    // is frame 2.
    fn::draw_sprite_ext(s, sprite, s.Var(builtin_var::image_number) - 1, FoodWebViewX(s, x), FoodWebViewY(s, y),
                        xscale, yscale, 0, s.Var(builtin_var::image_blend), s.Var(builtin_var::image_alpha));
    kzl::CallScript(s, kzl_Script_lightuiHighLight);
    // The animal is another frame of the same sprite, chosen by CfgDoruzuIndex. The inset is added
    // unscaled: a button at 918, 516 has its animal at 924, 520 whatever its scale, while the
    // animal's size follows the scale.
    kzl::CallScript(s, kzl_Script_DrawSpriteOutline, sprite, Value(s.Global(var::CfgDoruzuIndex)),
                    FoodWebViewX(s, x + kFoodWebAnimalInX), FoodWebViewY(s, y + kFoodWebAnimalInY),
                    xscale * kFoodWebAnimalScale, yscale * kFoodWebAnimalScale, 0, kFoodWebAnimalColour,
                    s.Var(builtin_var::image_alpha), kFoodWebOutlineColour, kFoodWebOutlineWidth);
}

}  // namespace

void kzl_Object_ObjButtonFoodWeb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonFoodWeb_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjButtonFoodWeb_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonFoodWeb_Create_0");
    // The parent's Create runs first, so the values set below win over anything it sets for the
    // same fields.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 0);
    s.Self(var::_view) = 0;
    s.Self(var::_EnableFoodWebMenu) = 0;
    // Gives the field a valid state before the first press has saved one.
    s.Self(var::_GameStateSave) = Value::Int64(kFoodWebStateReady);
    s.Self(var::_tooltipText) = s.Global(var::TextTooltipFoodWeb);
    s.Self(var::_FoodwebButtonX) = 918;
    s.Self(var::_FoodwebButtonY) = 516;
    s.SetVar(builtin_var::image_alpha, 0.9);
}

// Only a hovered button acts; a press and Escape in one step open the screen and close it again.
void kzl_Object_ObjButtonFoodWeb_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonFoodWeb_Step_0");
    fn::event_inherited(s);
    // Set again in each step, after the inherited event, so a depth changed there does not last.
    s.SetVar(builtin_var::depth, kFoodWebButtonDepth);
    if (Value(s.Self(var::_hover)) == 0) return;
    // _active is 0 while the screen is open, so presses meant for the screen do not open it again.
    if (Value(s.Self(var::_active)) == 1 && static_cast<bool>(kzl::CallScript(s, kzl_Script_IsInputPressed))) {
        OpenFoodWebScreen(s);
    }
    if (HudButton_EscapePressed(s) && Value(s.Self(var::_EnableFoodWebMenu)) == 1) {
        kzl::CallScript(s, kzl_Script_RoomFoodWebButtonCallback, "ButtonContinueFoodWeb");
    }
}

void kzl_Object_ObjButtonFoodWeb_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonFoodWeb_Draw_0");
    // Without a player instance neither the veil nor the button is drawn.
    if (!static_cast<bool>(fn::instance_exists(s, s.Global(var::PlayerInst)))) return;
    // Tested before the paused state, because opening the screen pauses the game as well: the
    // other way round, the veil would not appear.
    if (Value(s.Self(var::_EnableFoodWebMenu)) == 1) {
        kzl::CallScript(s, kzl_Script_GameBoardDrawBlankRectangle, kFoodWebVeilAlpha, kFoodWebVeilColour);
        return;
    }
    if (Value(s.Self(var::_active)) != 1 || Value(s.Global(var::GState)) == kFoodWebStatePaused) return;
    DrawFoodWebFace(s);
    // Drawn last, so the tooltip lies over the face and the animal.
    HudButton_DrawTooltip(s);
}
