/*
 * Runs one token in the inventory row near the bottom of the room, from its defaults in Create to
 * its removal when a timed power-up ends. The token's index ties it together: it gives the place
 * in the row, the digit shown, the colour, and the element of the player's run counters. Draw
 * places the token and then shows it as ready or as spent; the mouse events keep a hover flag that
 * Step and the ready drawing read. Tokens whose power-ups are running share one tint on the
 * player's animal, which they grab and release through scripts.
 */
#include "game/widgets/inventory_token.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/hud/shape_drawing.h"
#include "game/shell/player_settings.h"
#include "game/units/board_queries.h"
#include "game/units/player_animal.h"
#include "game/units/unit_member.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/pointer_input.h"
#include "game/utility/time_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kTokenLayer = -10000000;
constexpr int kTokenFallbackSpec = 242;
constexpr double kTokenTimeoutSeconds = 1.75;
constexpr double kTokenTintSeconds = 1.5;
constexpr int kTokenSlotLeft = 124;
constexpr int kTokenSlotGap = 15;
constexpr int kTokenSlotRise = 20;  // pixels between the slots' bottom and the room's
constexpr int kTokenIconX = 10, kTokenIconY = 16;
constexpr int kTokenTintAlarm = 2;
// Paused (2), at a level's end (4) or not ready (6): the row is neither drawn nor moved.
constexpr int64_t kTokenHiddenStates = 6;
// Keyboard players (the keyboard used more than this) get the slot that shows the digit keys.
constexpr int kTokenKeyboardUse = 35;
constexpr int kTokenCountFont = 3, kTokenDigitFont = 2;
constexpr double kTokenTextAlpha = 0.9;
constexpr int kTokenDigitInset = 5, kTokenDigitRise = 14;
// Colour numbers hold blue, green and red from the high byte down, so this is full green and full
// red.
constexpr int kTokenFlashColour = 0x00FFFF;  // yellow
constexpr int kTokenGreyIcon = 0x808080;
constexpr double kTokenGreyIconAlpha = 0.65;
constexpr int kTokenPieAngle = 105;
constexpr int kTokenPieWedges = 12;

// The colour of a running power-up, by kind: the pie and the tint it lends the player's animal.
Value RunningTokenColour(kzl::Scope& s, const Value& kind) {
    // Kinds other than 4 to 7 fall through to the pink at the end, so a new kind gets a colour
    // even without a line of its own.
    if (kind == 4) return 0x00FF00;
    // make_colour_rgb takes red first and packs it into the low byte: these three values become
    // 0xFACE87. Written as a literal in the usual web order, red and blue would change places.
    if (kind == 5) return fn::make_colour_rgb(s, 135, 206, 250);
    if (kind == 6) return fn::make_colour_rgb(s, 240, 240, 0);
    if (kind == 7) return kWhite;
    return fn::make_colour_rgb(s, 255, 182, 193);
}

// What is left of the run of the token's kind on the player's animal; nothing runs without the animal.
Value RunLeft(kzl::Scope& s) {
    // The check comes before the member is read, because the global may name an animal that is
    // gone. The 0 then counts as no run: a token with stock is drawn ready, and a spent timed one
    // removes itself.
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return 0;
    return kzl::Element(kzl::Member(player, var::_PlayerPowerupCountArr),
                        static_cast<int32_t>(Value(s.Self(var::_TokenIndex)).Int64()));
}

// Draws a token that can be used: slot, icon, count, digit for keyboard players, and the fading
// flash on top. The order matters, since later drawing covers earlier.
void DrawReadyToken(kzl::Scope& s, const Value& icon, bool keys, const Value& x, const Value& y) {
    const Value slot = keys ? sprites::spr_235_inventory_token_slot_keyboar : sprites::spr_234_inventory_token_slot_ready_l;
    // Stored in the instance's own image_index, so it is set again on each draw and the highlight
    // goes away once the pointer has left.
    s.SetVar(builtin_var::image_index,
             Value(s.Self(var::_TokenMouseOver)) ? s.Self(var::_IMAGE_INDEX_HIGHLIGHT) : s.Self(var::_IMAGE_INDEX_FRAME));
    fn::draw_sprite(s, slot, s.Var(builtin_var::image_index), x, y);
    fn::draw_sprite(s, icon, 0, x + Value(s.Self(var::_INV_X_OFFSET_TOKEN)), y + Value(s.Self(var::_INV_Y_OFFSET_TOKEN)));
    fn::draw_set_colour(s, kWhite);
    fn::draw_set_alpha(s, kTokenTextAlpha);
    fn::draw_set_font(s, kTokenCountFont);
    fn::draw_set_halign(s, 0);
    fn::draw_set_valign(s, 0);
    const Value count = s.Self(var::_TokenCount);
    // A single token shows no count; three show "3x".
    if (count > 1) {
        fn::draw_text(s, x + Value(s.Self(var::_INV_X_OFFSET_MULT)), y + Value(s.Self(var::_INV_Y_OFFSET_MULT)),
                      fn::string(s, count) + Value("x"));
    }
    if (keys) {
        fn::draw_set_colour(s, fn::make_colour_rgb(s, 240, 240, 240));
        fn::draw_set_font(s, kTokenDigitFont);
        // The place is measured from the token's own sprite: at 64 x 64 the digit goes to x + 27
        // and y + 50. The index starts at 0 and the digits at 1, so index 0 shows "1".
        fn::draw_text(s, x + kzl::Div(s.Var(builtin_var::sprite_width), 2) - kTokenDigitInset,
                      y + s.Var(builtin_var::sprite_height) - kTokenDigitRise,
                      fn::string(s, Value(s.Self(var::_TokenIndex)) + 1));
    }
    if (Value(s.Self(var::_TokenFlashing))) {
        // The fade advances in the draw, so it stands still while the row is hidden. The step is
        // taken off before drawing, so the first flash is already a little below full alpha, and
        // the clamp stops the value at 0 until alarm 1 ends the flashing.
        s.Self(var::_TokenAlpha) =
            fn::clamp(s, Value(s.Self(var::_TokenAlpha)) - Value(s.Self(var::_TokenAlphaStep)), 0, 1);
        fn::draw_sprite_ext(s, slot, s.Self(var::_IMAGE_INDEX_FRAME), x, y, 1, 1, 0, kTokenFlashColour,
                            s.Self(var::_TokenAlpha));
    }
}

// A timed token stays while its run lasts, showing the pie and taking its turn at tinting the animal: in the step
// its tint period ends it lets the tint go, and takes it again in a later one if no other token has.
void DrawSpentToken(kzl::Scope& s, const Value& icon, const Value& x, const Value& y) {
    s.SetVar(builtin_var::image_index, s.Self(var::_IMAGE_INDEX_FRAME));
    fn::draw_sprite(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index), x, y);
    const Value iconX = x + Value(s.Self(var::_INV_X_OFFSET_TOKEN));
    const Value iconY = y + Value(s.Self(var::_INV_Y_OFFSET_TOKEN));
    fn::draw_sprite_ext(s, icon, 0, iconX, iconY, 1, 1, 0, kWhite, 1);
    // The same icon again, grey and partly transparent, dims the one beneath without hiding it.
    // With ordinary blending a white pixel keeps 0.35 of 255 and gains 0.65 of 128, which makes
    // about 172.
    fn::draw_sprite_ext(s, icon, 0, iconX, iconY, 1, 1, 0, kTokenGreyIcon, kTokenGreyIconAlpha);
    const Value duration = s.Self(var::_TokenDuration);
    // An untimed token, such as one with the default duration 0, stops here: it stays as a dimmed
    // icon, with no pie or tint, and is not removed by this function.
    if (duration <= 0) return;
    // The drawing alpha is shared by all instances, and a ready token drawn earlier leaves it at
    // 0.9.
    fn::draw_set_alpha(s, 1);
    const Value colour = RunningTokenColour(s, s.Self(var::_TokenIndex));
    const Value left = fn::round(s, RunLeft(s));
    if (left <= 0) {
        // Destroying an instance does not end the running event, so the return is needed. Without
        // it the token could grab the tint again after its Destroy event had released it.
        fn::instance_destroy(s);
        return;
    }
    // Release and grab are separate branches, so a token that lets go at 0 cannot take the tint
    // back in the same draw, and another token gets its chance.
    if (s.Var(builtin_var::alarm, kTokenTintAlarm) == 0) {
        kzl::CallScript(s, kzl_Script_ReleasePlayerColorMutex);
    } else if (Value(kzl::CallScript(s, kzl_Script_AlarmExpired, kTokenTintAlarm))) {
        kzl::CallScript(s, kzl_Script_GrabPlayerColorMutex, colour);
    }
    kzl::CallScript(s, kzl_Script_DrawPie, sprites::spr_236_pie_wedge, x, y, kTokenPieAngle, colour, kTokenPieWedges,
                    duration, left);
}

}  // namespace

void kzl_Object_ObjInvToken_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_PreCreate_0");
    fn::event_inherited(s);
}

// Sets what the first draw reads, so the token can be drawn even if nothing else fills in its
// values. The offsets are worked out once from the room and sprite sizes, so a later change of
// either does not move the row.
void kzl_Object_ObjInvToken_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kTokenLayer);
    s.Self(var::_IMAGE_INDEX_FRAME) = 0;
    s.Self(var::_IMAGE_INDEX_HIGHLIGHT) = 1;
    s.Self(var::_INV_X_OFFSET_FRAME) = kTokenSlotLeft;
    // In a room 720 high with a sprite 64 high this is 720 - 64 - 20 = 636.
    s.Self(var::_INV_Y_OFFSET_FRAME) =
        s.Var(builtin_var::room_height) - s.Var(builtin_var::sprite_height) - kTokenSlotRise;
    s.Self(var::_INV_X_STEP) = s.Var(builtin_var::sprite_width) + kTokenSlotGap;
    s.Self(var::_INV_X_OFFSET_TOKEN) = kTokenIconX;
    s.Self(var::_INV_Y_OFFSET_TOKEN) = kTokenIconY;
    s.Self(var::_TokenSpec) = kTokenFallbackSpec;
    s.Self(var::_TokenIndex) = 0;
    s.Self(var::_TokenDuration) = 0;
    s.Self(var::_TokenColor) = kNoone;
    s.Self(var::_TokenMouseOver) = 0;
    s.Self(var::_TokenConsumeEnable) = 1;
    s.Self(var::_TokenCount) = 1;
    s.Self(var::_INV_X_OFFSET_MULT) = 1;
    s.Self(var::_INV_Y_OFFSET_MULT) = 1;
    // The timeout is in steps: at a room speed of 60 it is 105, and the alpha step is 1/105, so
    // the flash fades from 1 to 0 in 105 draws. The timeout must be set before the step that
    // divides by it.
    s.Self(var::_TokenTimeout) = fn::round(s, s.Var(builtin_var::room_speed) * kTokenTimeoutSeconds);
    s.Self(var::_TokenAlphaStep) = Value(1) / Value(s.Self(var::_TokenTimeout));
    s.Self(var::_TokenFlashing) = 1;
    s.Self(var::_TokenAlpha) = 1;
}

// Gives the tint back however the token is destroyed, so a token that is gone does not go on
// holding it. It does not check whether this token had it.
void kzl_Object_ObjInvToken_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Destroy_0");
    kzl::CallScript(s, kzl_Script_ReleasePlayerColorMutex);
}

void kzl_Object_ObjInvToken_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_0");
    s.Self(var::_TokenConsumeEnable) = 1;
}

void kzl_Object_ObjInvToken_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_1");
    s.Self(var::_TokenFlashing) = 0;
}

// Empty: the handler alone makes the tint period count down.
void kzl_Object_ObjInvToken_Alarm_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Alarm_2");
}

// Passes the token's index, not its instance, and does so whatever the count or the remaining run.
void kzl_Object_ObjInvToken_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Step_0");
    if (Value(s.Self(var::_TokenMouseOver)) && Value(kzl::CallScript(s, kzl_Script_IsInputPressed))) {
        kzl::CallScript(s, kzl_Script_InventoryConsumeToken, s.Self(var::_TokenIndex));
    }
}

// Pointer enter sets the flag and pointer leave clears it. In between it keeps its value, so Step
// can test it without comparing positions.
void kzl_Object_ObjInvToken_Mouse_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Mouse_10");
    s.Self(var::_TokenMouseOver) = 1;
}

void kzl_Object_ObjInvToken_Mouse_11(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Mouse_11");
    s.Self(var::_TokenMouseOver) = 0;
}

// The draw places the token (its own x and y, which the pointer's enter and leave follow) before drawing it.
void kzl_Object_ObjInvToken_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvToken_Draw_0");
    // A bit test: states 2, 3, 4 and 6 return here, and 1 goes on. It comes before x and y are
    // written, so a hidden token keeps its last place.
    if ((Value(s.Global(var::GState)).Int64() & kTokenHiddenStates) != 0) return;
    // Recomputed for each draw. With a sprite 64 wide the step is 79, so index 2 gives 124 + 158 =
    // 282 before VX is applied.
    const Value x = kzl::CallScript(s, kzl_Script_VX, Value(s.Self(var::_INV_X_OFFSET_FRAME)) +
                                                          Value(s.Self(var::_INV_X_STEP)) * Value(s.Self(var::_TokenIndex)));
    const Value y = kzl::CallScript(s, kzl_Script_VY, s.Self(var::_INV_Y_OFFSET_FRAME));
    s.SetVar(builtin_var::x, x);
    s.SetVar(builtin_var::y, y);
    const Value icon = kzl::CallScript(s, kzl_Script_GetPowerupSprite, s.Self(var::_TokenSpec));
    // A reading of exactly 35 still gives the plain slot; 36 gives the one with the digit.
    const bool keys = Value(s.Global(var::KeyboardOdometer)) > kTokenKeyboardUse;
    // Both conditions are needed: a token with stock left is still drawn as spent, with its pie,
    // while a run of its kind goes on.
    if (Value(s.Self(var::_TokenCount)) > 0 && RunLeft(s) == 0) {
        DrawReadyToken(s, icon, keys, x, y);
    } else {
        DrawSpentToken(s, icon, x, y);
    }
    // Text alignment is shared drawing state that the ready token changes, so it is put back
    // before other instances draw.
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}
