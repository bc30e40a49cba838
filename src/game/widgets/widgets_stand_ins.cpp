#include "game/widgets/widgets_stand_ins.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"

void kzl_Object_ObjInputBoxNoSurface_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInputBoxNoSurface_Create_0");
    constexpr int kInputBoxLayer = -100000;
    kzl::CallScript(s, kzl_Script_SetLayerId, kInputBoxLayer);
    s.Self(var::InputBoxFillColour) = kWhite;
    s.Self(var::InputBoxFillAlpha) = 0.6;
    s.Self(var::InputBoxStrokeColour) = kWhite;
    s.Self(var::InputBoxStrokeAlpha) = 1;
    s.Self(var::InputBoxStrokeWidth) = 2;
    s.Self(var::InputBoxFont) = 0;
    s.Self(var::InputBoxFontColour) = kBlack;
    s.Self(var::InputBoxFontAlpha) = 1;
    s.Self(var::InputBoxOffsetX) = 5;
    s.Self(var::InputBoxOffsetY) = 5;
    s.Self(var::InputBoxCursorColour) = kBlack;
    s.Self(var::InputBoxCursorAlpha) = 1;
    s.Self(var::InputBoxCursorWidth) = 2;
    s.Self(var::InputBoxCursorFlashSpeed) = 24;
    s.Self(var::InputBoxCursorAlarm) = s.Self(var::InputBoxCursorFlashSpeed);
    s.Self(var::InputBoxCursorFlash) = false;
    s.Self(var::InputBoxCursorSelectColour) = kBlack;
    s.Self(var::InputBoxCursorSelectAlpha) = 1;
    s.Self(var::InputBoxCursorSelectTextColour) = kWhite;
    s.Self(var::InputBoxCursorSelectTextAlpha) = 1;
    s.Self(var::InputBoxWidth) =
        fn::sprite_get_width(s, s.Var(builtin_var::sprite_index)) * s.Var(builtin_var::image_xscale);
    s.Self(var::InputBoxHeight) =
        fn::sprite_get_height(s, s.Var(builtin_var::sprite_index)) * s.Var(builtin_var::image_yscale);
    s.Self(var::InputBoxActive) = false;
    s.Self(var::InputBoxText) = "";
    s.Self(var::InputBoxCursorPosition) = fn::string_length(s, s.Self(var::InputBoxText));
    s.Self(var::InputBoxCursorSecondaryPosition) = s.Self(var::InputBoxCursorPosition);
    s.Self(var::InputBoxCursorDrag) = false;
    s.Self(var::InputBoxDoubleClickTimer) = -1;
    s.Self(var::InputBoxDoubleClickDelay) = 20;
    s.Self(var::InputBoxDoubleClickX) = s.Global(var::UnivX);
    s.Self(var::InputBoxScroll) = 0;
    s.Self(var::InputBoxScrollMaximum) = 0;
    s.Self(var::InputBoxHistory0) = fn::ds_stack_create(s);
    s.Self(var::InputBoxHistory1) = fn::ds_stack_create(s);
    fn::ds_stack_push(s, s.Self(var::InputBoxHistory0), s.Self(var::InputBoxText));
}

// The inventory token's creation values, and its two timers, until its own handlers (slot, drawing, pointer) are
// written.
void kzl_Object_ObjInvToken_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Create_0");
    constexpr int kTokenFallbackSpec = 242;
    constexpr double kTokenTimeoutSeconds = 1.75;
    s.Self(var::_TokenSpec) = kTokenFallbackSpec;
    s.Self(var::_TokenIndex) = 0;
    s.Self(var::_TokenDuration) = 0;
    s.Self(var::_TokenColor) = kNoone;
    s.Self(var::_TokenCount) = 1;
    s.Self(var::_TokenConsumeEnable) = 1;
    s.Self(var::_TokenTimeout) = fn::round(s, s.Var(builtin_var::room_speed) * kTokenTimeoutSeconds);
    s.Self(var::_TokenFlashing) = 1;
    s.Self(var::_TokenAlpha) = 1;
}

void kzl_Object_ObjInvToken_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_0");
    s.Self(var::_TokenConsumeEnable) = 1;
}

void kzl_Object_ObjInvToken_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_1");
    s.Self(var::_TokenFlashing) = 0;
}
