/*
 * Lets the player type a name on an on-screen keyboard. Create loads the configured name into
 * _KeyString, the text being edited, and starts the keyboard, which Step slides and Draw paints.
 * Draw also carries logic: it reads the key states, arms the backspace alarm, cuts the name to its
 * limit and leaves when "Go" is used. The edited text reaches the global NewPlayerName only when
 * the room ends.
 */
#include "game/menus/touch_player_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/on_screen_keyboard.h"
#include "game/menus/room_navigation.h"
#include "game/shell/player_settings.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/text_helpers.h"
#include "game/widgets/interface_helpers.h"
#include "game/widgets/keyboard_keys.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// A lower depth is drawn later, so this large negative value puts the screen in front of instances
// with a higher one.
constexpr int kTouchScreenLayer = -100000;
constexpr int kTouchNameLimit = 14;
// Both delays are in steps: the first character goes one step after the press, then one more every
// 8 steps while the key is not idle.
constexpr int kBackspaceFirstRepeat = 1;
constexpr int kBackspaceRepeat = 8;
constexpr int kBackspaceAlarm = 1;

// The name field: the label at its origin (raised by 8), the box offset from it.
constexpr int kNameFieldX = 32;
constexpr int kNameFieldY = 30;
constexpr int kNameBoxOffsetX = 180;
constexpr int kNameBoxOffsetY = 0;
constexpr int kNameTextRise = 8;
constexpr int kNameBoxMargin = 4;
// Measured from the box's origin, not from its left edge, which lies a margin further left. With x
// = 32 + 180 = 212 the box runs from 208 to 506, and with y = 30 from 26 to 70.
constexpr int kNameBoxWidthPastOffset = 294;
constexpr int kNameBoxHeight = 44;
constexpr int kNameTextInset = 2;
// 128 in each of the three colour channels.
constexpr int kNameBoxGrey = 8421504;
constexpr int kTouchAlignLeft = 0;
constexpr int kTouchAlignTop = 0;
constexpr int kLeavingSound = sounds::snd_16_button_press_click;

// One character off the end of the name; an empty name stays empty.
void RemoveLastCharacter(kzl::Scope& s) {
    // String positions count from 1, so a name of 5 characters keeps characters 1 to 4.
    const Value name = s.Self(var::_KeyString);
    s.Self(var::_KeyString) = fn::string_copy(s, name, 1, fn::string_length(s, name) - Value(1));
}

// The label in green, the box (grey, with a green border) and the name in black on it.
void DrawNameField(kzl::Scope& s) {
    fn::draw_set_halign(s, kTouchAlignLeft);
    fn::draw_set_valign(s, kTouchAlignTop);
    fn::draw_set_colour(s, kGreen);
    fn::draw_text(s, kNameFieldX, kNameFieldY - kNameTextRise,
                  fn::string_hash_to_newline(s, s.Global(var::TextMenuPlayerNameLabel)));
    constexpr int boxX = kNameFieldX + kNameBoxOffsetX;
    constexpr int boxY = kNameFieldY + kNameBoxOffsetY;
    // The first pass fills the box in grey and the second draws its outline in green. The fill has
    // to come first, or it would cover the border.
    for (int pass = 0; pass < 2; ++pass) {
        fn::draw_set_colour(s, kzl::CallScript(s, kzl_Script_Iff, pass == 0, kNameBoxGrey, kGreen));
        fn::draw_rectangle(s, boxX - kNameBoxMargin, boxY - kNameBoxMargin, boxX + kNameBoxWidthPastOffset,
                           boxY - kNameBoxMargin + kNameBoxHeight, kzl::CallScript(s, kzl_Script_Iff, pass == 0, 0, 1));
    }
    fn::draw_set_colour(s, kBlack);
    fn::draw_text(s, boxX + kNameTextInset, boxY - kNameTextRise,
                  fn::string_hash_to_newline(s, s.Self(var::_KeyString)));
    // Alignment is shared drawing state, so it is put back for whatever draws next.
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}

}  // namespace

void kzl_Object_ObjRoomUsersVkb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomUsersVkb_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kTouchScreenLayer);
    kzl::CallScript(s, kzl_Script_adjust_view);
    s.Global(var::NewPlayerName) = s.Global(var::CfgPlayerName);
    const Value name = s.Global(var::NewPlayerName);
    // A guest starts with an empty field instead of having to delete the guest name. NewPlayerName
    // still holds that name until the room ends.
    s.Self(var::_KeyString) = name == Value(s.Global(var::CfgGuestName)) ? Value("") : name;
    // Draw compares this from its first run, and a held or released value there would leave the
    // screen at once.
    s.Self(var::_KeyEnterPressed) = kKeyButtonIdle;
    OnScreenKeyboard_Start(s);
}

void kzl_Object_ObjRoomUsersVkb_Other_4(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Other_4");
}

void kzl_Object_ObjRoomUsersVkb_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Step_0");
    OnScreenKeyboard_Slide(s);
}

void kzl_Object_ObjRoomUsersVkb_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Alarm_0");
    // Alarm 0 serves the keyboard's scale, so the backspace repeat has alarm 1 to itself; sharing
    // one would let each reset the other's countdown.
    OnScreenKeyboard_RefreshScale(s);
}

void kzl_Object_ObjRoomUsersVkb_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Alarm_1");
    // Going idle ends the repeat, since the alarm is then not armed again. The other key states,
    // released included, still remove a character.
    if (Value(s.Self(var::key_back)) == kKeyButtonIdle) return;
    RemoveLastCharacter(s);
    s.SetVar(builtin_var::alarm, kBackspaceRepeat, kBackspaceAlarm);
}

void kzl_Object_ObjRoomUsersVkb_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Draw_0");
    OnScreenKeyboard_Draw(s);
    // Only the pressed state arms the alarm here. Doing it for a held key too would set the short
    // first delay again and again and defeat the 8-step repeat.
    if (Value(s.Self(var::key_back)) == kKeyButtonPressed) {
        s.SetVar(builtin_var::alarm, kBackspaceFirstRepeat, kBackspaceAlarm);
    }
    // Cut before the name field is drawn, so a 15th character never shows there. The cut is at the
    // end, which keeps the first 14.
    if (fn::string_length(s, s.Self(var::_KeyString)) > kTouchNameLimit) {
        s.Self(var::_KeyString) = fn::string_copy(s, s.Self(var::_KeyString), 1, kTouchNameLimit);
    }
    DrawNameField(s);
    // A held "Go" leaves from its second step; a tap, released in the step after it went down, never reports held,
    // so a release over the key leaves too.
    const Value go = s.Self(var::_KeyEnterPressed);
    if (go == kKeyButtonHeld || go == kKeyButtonReleased) kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomMainMenu);
}

void kzl_Object_ObjRoomUsersVkb_Other_5(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Other_5");
    // Runs at the end of the room, however it was left, so the name is stored even when "Go" was
    // not the way out. The text is trimmed here and not while typing, so the field shows spaces as
    // they were entered.
    s.Global(var::NewPlayerName) = kzl::CallScript(s, kzl_Script_GetTrimText, s.Self(var::_KeyString));
    kzl::CallScript(s, kzl_Script_PlaySoundLo, kLeavingSound, 0);
}

void kzl_Object_ObjRoomUsersVkb_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersVkb_Destroy_0");
    s.Self(var::keymap) = 0;
}
