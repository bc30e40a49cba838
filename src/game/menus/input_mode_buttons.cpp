#include "game/menus/input_mode_buttons.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/menus/room_navigation.h"
#include "game/shell/player_settings.h"
#include "game/shell/universal_input.h"
#include "game/units/board_view.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Just in front of the play button's layer.
constexpr int kInputButtonLayer = -100001;
constexpr double kInputButtonAlpha = 0.9;
constexpr int kInputButtonClickSound = sounds::snd_16_button_press_click;
constexpr int kInputButtonCaptionFont = 0;
constexpr int kInputButtonCaptionBlack = 0;
constexpr int kInputButtonCaptionDx = 25;
constexpr int kInputButtonCaptionDy = 10;
constexpr int kInputButtonAlignLeft = 0;
constexpr int kInputButtonAlignTop = 0;
constexpr int kPointerKindMouse = 1;
constexpr int kPointerKindTouch = 2;
// The toggle's faces: the kind a press will switch to.
constexpr int kToggleFaceToTouch = sprites::spr_252_input_mode_toggle_face_switc;
constexpr int kToggleFaceToMouse = sprites::spr_253_input_mode_toggle_face_switc;
constexpr double kExitButtonAlphaMin = 0.6;
constexpr double kExitButtonAlphaMax = 1;
constexpr double kExitButtonAlphaStep = 0.005;
constexpr int kExitButtonFrame = 1;
constexpr int kExitButtonWhite = 0xFFFFFF;

// The pointer came up over the button in this step; the base's step has just decided the hover.
bool InputButtonReleasedOver(kzl::Scope& s) {
    return Value(s.Self(var::_hover)) == 1 && Value(s.Global(var::UnivReleased)) == 1;
}

void InputButtonCreate(kzl::Scope& s, const Value& tooltip) {
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kInputButtonLayer);
    s.Self(var::_text) = "";
    s.Self(var::_tooltipText) = tooltip;
    s.SetVar(builtin_var::image_alpha, kInputButtonAlpha);
}

// The toggle's face and tooltip show the kind a press switches to, away from the current one.
void ToggleShowFace(kzl::Scope& s, bool touchNow) {
    s.SetVar(builtin_var::sprite_index, touchNow ? kToggleFaceToMouse : kToggleFaceToTouch);
    s.Self(var::_tooltipText) = s.Global(touchNow ? var::TextTooltipUseMouse : var::TextTooltipUseTouchscreen);
}

bool PointerKindIsTouch(kzl::Scope& s) { return Value(s.Global(var::UnivMouseType)) == kPointerKindTouch; }

// The button's face and caption, then its tooltip at once while the pointer is inside the rectangle from the
// instance's position, edges included, whatever the sprite's origin and mask. The toggle shows no empty tooltip.
void InputButtonDraw(kzl::Scope& s, bool tooltipNeedsText) {
    fn::draw_self(s);
    fn::draw_set_halign(s, kInputButtonAlignLeft);
    fn::draw_set_valign(s, kInputButtonAlignTop);
    fn::draw_set_font(s, kInputButtonCaptionFont);
    fn::draw_set_colour(s, kInputButtonCaptionBlack);
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    fn::draw_text(s, x + kInputButtonCaptionDx, y + kInputButtonCaptionDy,
                  fn::string_hash_to_newline(s, s.Self(var::_text)));
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    const Value pointerX = s.Global(var::UnivX);
    const Value pointerY = s.Global(var::UnivY);
    if (tooltipNeedsText && Value(s.Self(var::_tooltipText)) == "") return;
    if (static_cast<bool>(fn::point_in_rectangle(s, pointerX, pointerY, x, y, x + s.Var(builtin_var::sprite_width),
                                                 y + s.Var(builtin_var::sprite_height)))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, pointerX, pointerY, s.Self(var::_tooltipText));
    }
}

}  // namespace

void kzl_Object_ObjButtonKb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonKb_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjButtonKb_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonKb_Create_0");
    InputButtonCreate(s, s.Global(var::TextTooltipUseKb));
}

// The keyboard option is set before the room change, so it holds even where the room does not exist.
void kzl_Object_ObjButtonKb_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonKb_Step_0");
    fn::event_inherited(s);
    if (!InputButtonReleasedOver(s)) return;
    kzl::CallScript(s, kzl_Script_PlaySoundLo, kInputButtonClickSound, 0);
    kzl::CallScript(s, kzl_Script_MainSetKeyboard, 1);
    kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomUsersKb);
}

void kzl_Object_ObjButtonKb_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonKb_Draw_0");
    fn::event_inherited(s);
    InputButtonDraw(s, false);
}

void kzl_Object_ObjButtonTouchScreen_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonTouchScreen_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjButtonTouchScreen_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonTouchScreen_Create_0");
    InputButtonCreate(s, s.Global(var::TextTooltipUseTouchscreen));
}

// The keyboard option is left alone: the on-screen keyboard's screen works whatever it says.
void kzl_Object_ObjButtonTouchScreen_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonTouchScreen_Step_0");
    fn::event_inherited(s);
    if (!InputButtonReleasedOver(s)) return;
    kzl::CallScript(s, kzl_Script_PlaySoundLo, kInputButtonClickSound, 0);
    kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomUsersVkb);
}

void kzl_Object_ObjButtonTouchScreen_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonTouchScreen_Draw_0");
    fn::event_inherited(s);
    InputButtonDraw(s, false);
}

void kzl_Object_ObjButtonExitVkb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonExitVkb_PreCreate_0");
    fn::event_inherited(s);
}

// The button keeps the base's layer and sorts by its foot; it has no tooltip.
void kzl_Object_ObjButtonExitVkb_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonExitVkb_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
    s.Self(var::_alphaMin) = kExitButtonAlphaMin;
    s.Self(var::_alphaMax) = kExitButtonAlphaMax;
    s.Self(var::_alphaStep) = kExitButtonAlphaStep;
    s.SetVar(builtin_var::image_alpha, s.Self(var::_alphaMin));
    s.SetVar(builtin_var::image_index, kExitButtonFrame);
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::visible, 1);
}

void kzl_Object_ObjButtonExitVkb_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonExitVkb_Step_0");
    fn::event_inherited(s);
    if (InputButtonReleasedOver(s)) kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomMainMenu);
}

// The alpha pulses between its bounds; the comparisons carry the run-wide epsilon, so the sum of small steps
// reverses at the bound it has reached.
void kzl_Object_ObjButtonExitVkb_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjButtonExitVkb_Draw_0");
    const Value low = s.Self(var::_alphaMin);
    const Value high = s.Self(var::_alphaMax);
    const Value step = s.Self(var::_alphaStep);
    s.SetVar(builtin_var::image_alpha, fn::clamp(s, s.Var(builtin_var::image_alpha) + step, low, high));
    const Value alpha = s.Var(builtin_var::image_alpha);
    if (alpha == high) {
        s.Self(var::_alphaStep) = Value(0) - fn::abs(s, step);
    } else if (alpha == low) {
        s.Self(var::_alphaStep) = fn::abs(s, step);
    }
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index), s.Var(builtin_var::x),
                        s.Var(builtin_var::y), 1, 1, 0, kExitButtonWhite, alpha);
    if (Value(s.Self(var::_tooltipShow)) == 1) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, s.Global(var::UnivX), s.Global(var::UnivY),
                        s.Self(var::_tooltipText));
    }
}

void kzl_Object_ObjInputToggle_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputToggle_PreCreate_0");
    fn::event_inherited(s);
}

// The face is read from the pointer kind itself, so a toggle made after a switch shows the current kind.
void kzl_Object_ObjInputToggle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputToggle_Create_0");
    InputButtonCreate(s, "");
    ToggleShowFace(s, PointerKindIsTouch(s));
}

void kzl_Object_ObjInputToggle_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputToggle_Alarm_0");
    s.SetVar(builtin_var::visible, 1);
}

// An invisible toggle takes no presses.
void kzl_Object_ObjInputToggle_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputToggle_Step_0");
    fn::event_inherited(s);
    if (!static_cast<bool>(s.Var(builtin_var::visible)) || !InputButtonReleasedOver(s)) return;
    kzl::CallScript(s, kzl_Script_PlaySoundLo, kInputButtonClickSound, 0);
    const bool touchNow = PointerKindIsTouch(s);
    kzl::CallScript(s, kzl_Script_MainSetInput, touchNow ? kPointerKindMouse : kPointerKindTouch);
    ToggleShowFace(s, !touchNow);
}

void kzl_Object_ObjInputToggle_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputToggle_Draw_0");
    fn::event_inherited(s);
    if (!static_cast<bool>(s.Var(builtin_var::visible))) return;
    InputButtonDraw(s, true);
}
