/*
 * Builds the player screen, holds the name while it is edited, and hands it on when the room ends.
 * Create copies CfgPlayerName into NewPlayerName, builds the window with its player list, then
 * makes the name box as a separate instance kept in InputBoxNameInst. From then on the box's text
 * is the working name: Room End copies it back to NewPlayerName, so the box has to live until
 * then, and Destroy removes it. Enter, Escape and the OK icon share one callback and the id
 * "ButtonOK".
 */
#include "game/menus/keyboard_player_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_member.h"
#include "game/utility/with_each.h"
#include "game/widgets/input_box.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Member;
using kzl::SetMember;
using kzl::Value;

namespace {

// Names Create's own scope and also the WithEach blocks run from it, since their code is part of
// that event.
constexpr const char* kPlayerScreenCreate = "kzl_Object_ObjRoomUsersKb_Create_0";

constexpr int kPlayerScreenLayer = -100000;
constexpr int kPlayerLabelX = 40;
constexpr int kPlayerLabelY = 56;
constexpr int kPlayerLabelFont = 1;
constexpr int kPlayerListX = 50;
constexpr int kPlayerListY = 150;
// Left and right margins together: a window 952 wide gives a list 852 wide, which starts at 50 and
// leaves 50 on the right.
constexpr int kPlayerListSideMargins = 100;
constexpr int kPlayerListHeight = 250;
constexpr int kPlayerListScrollStep = 10;
constexpr int kOkIconFrame = 0;
constexpr int kDeleteIconFrame = 32;

// The player sections searched, from the highest number down to 0.
constexpr int kHighestPlayerSection = 98;
// Row positions count from the scroll box: the first three rows are at y 10, 80 and 150.
constexpr int kPlayerRowX = 90;
constexpr int kPlayerRowFirstY = 10;
constexpr int kPlayerRowStep = 70;
// A player button is this many widths of the letter A.
constexpr int kPlayerButtonLetters = 24;
// Offsets from the row's button, not from the box: the first icon lands at x 90 + 560 = 650 and y
// 10 - 8 = 2.
constexpr int kDeleteIconRight = 560;
constexpr int kDeleteIconAbove = 8;

// The name box, placed from the window's corner.
constexpr int kNameBoxRight = 150;
// With the window's corner at (36, 40), the box stands at (186, 95).
constexpr int kNameBoxBelow = 55;
constexpr int kNameBoxWidth = 270;
constexpr int kNameBoxHeight = 40;
constexpr int kNameBoxMarginX = 5;
constexpr int kNameBoxMarginY = 2;
constexpr int kNameBoxFont = 1;
constexpr int kNameBoxSilver = 12632256;
constexpr double kNameBoxFillAlpha = 0.7;
// GameMaker colours keep red in the lowest byte, so 255 is pure red and 0x00F0F0 is red plus green
// without blue.
constexpr int kNameBoxCaretRed = 255;
constexpr int kNameBoxSelectionYellow = 0x00F0F0;

// One row per stored player other than the guest, an empty name and the current player (whatever the letter case),
// highest section first; run as the scroll box, so the buttons become its children.
void AddPlayerRows(kzl::Scope& box) {
    // Without a file the list stays empty; returning before ini_open means there is nothing to
    // close.
    const Value file = box.Global(var::CfgFile);
    if (!fn::file_exists(box, file)) return;
    fn::ini_open(box, file);
    const Value guest = box.Global(var::CfgGuestName);
    // Lowered once here and compared with each lowered name below, so a current "Bob" also hides a
    // stored "bob". The guest's name is compared as it is written.
    const Value current = fn::string_lower(box, box.Global(var::NewPlayerName));
    Value y = kPlayerRowFirstY;
    // Gaps in the numbering are skipped, and y advances only after a row is added, so sections 9,
    // 8 and 0 still give rows at 10, 80 and 150. Two sections with the same name give two rows.
    for (int n = kHighestPlayerSection; n >= 0; --n) {
        const Value section = Value(box.Global(var::CfgUserSectPrefix)) + fn::string(box, n);
        if (!fn::ini_section_exists(box, section)) continue;
        const Value name = fn::ini_read_string(box, section, "CfgPlayerName", "");
        if (name == guest || name == "" || fn::string_lower(box, name) == current) continue;
        const Value label = kzl::CallScript(box, kzl_Script_GetFormatUserName, name);
        // Measured in the font in effect at this moment, so a font change before this call changes
        // the width of the buttons.
        const Value width = Value(kPlayerButtonLetters) * fn::string_width(box, "A");
        // The label may be shortened, but the id carries the full name, because the callback puts
        // that id into the name box.
        const Value pick = kzl::CallScript(box, kzl_Script_lightui_create_menu_button, kPlayerRowX, y, width,
                                           Value(" ") + label + Value(" "), name, scripts::RoomUsersButtonCallback);
        WithEach(box, pick, kPlayerScreenCreate,
                 [&](kzl::Scope& b) { b.Self(var::_tooltipText) = b.Global(var::TextTooltipNameSelect); });
        // The icon's id is the same full name, which tells the confirmation whom to delete;
        // nothing is deleted here.
        const Value remove = kzl::CallScript(box, kzl_Script_lightui_create_icon_button, kPlayerRowX + kDeleteIconRight,
                                             y - Value(kDeleteIconAbove), sprites::spr_255_icon_button_sheet,
                                             kDeleteIconFrame, name, scripts::RoomNameDeleteConfirmCallback);
        WithEach(box, remove, kPlayerScreenCreate, [](kzl::Scope& b) { b.Self(var::_tooltipText) = " Delete Player? "; });
        y = y + Value(kPlayerRowStep);
    }
    // Only read: closing writes nothing, and leaves no file open behind the screen.
    fn::ini_close(box);
}

// Run as the window: its text colour, the label, the scroll box with the players and the OK icon at (okX, okY).
void BuildPlayerWindow(kzl::Scope& w, const Value& okX, const Value& okY) {
    kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
    const Value label = kzl::CallScript(w, kzl_Script_lightui_create_label, kPlayerLabelX, kPlayerLabelY,
                                        w.Global(var::TextMenuPlayerNameLabel), kPlayerLabelFont);
    WithEach(w, label, kPlayerScreenCreate,
             [](kzl::Scope& l) { kzl::CallScript(l, kzl_Script_lightui_set_font_color, kGreen); });
    const Value list =
        kzl::CallScript(w, kzl_Script_lightui_create_scroll_box, kPlayerListX, kPlayerListY,
                        Value(w.Self(var::_w)) - Value(kPlayerListSideMargins), kPlayerListHeight, kPlayerListScrollStep);
    WithEach(w, list, kPlayerScreenCreate, AddPlayerRows);
    const Value ok = kzl::CallScript(w, kzl_Script_lightui_create_icon_button, okX, okY,
                                     sprites::spr_255_icon_button_sheet, kOkIconFrame, "ButtonOK",
                                     scripts::RoomOptionsButtonCallback);
    WithEach(w, ok, kPlayerScreenCreate,
             [](kzl::Scope& b) { b.Self(var::_tooltipText) = b.Global(var::TextTooltipReturn); });
}

// A new focused name box holding the name (nothing for the guest), both carets after its last character.
void CreateNameBox(kzl::Scope& s) {
    // The old box goes before its handle is overwritten below; afterwards nothing here could reach
    // it.
    fn::instance_destroy(s, s.Global(var::InputBoxNameInst));
    const Value name = s.Global(var::NewPlayerName);
    const Value text = name == Value(s.Global(var::CfgGuestName)) ? Value("") : name;
    const Value box = kzl::CallScript(s, kzl_Script_inputbox_create, Value(s.Self(var::_MenuX)) + Value(kNameBoxRight),
                                      Value(s.Self(var::_MenuY)) + Value(kNameBoxBelow), kNameBoxWidth, kNameBoxHeight,
                                      kNameBoxMarginX, kNameBoxMarginY, text, kNameBoxFont);
    s.Global(var::InputBoxNameInst) = box;
    kzl::CallScript(s, kzl_Script_inputbox_set_colours, box, kGreen, 1, kNameBoxSilver, kNameBoxFillAlpha, kBlack, 1,
                    kNameBoxCaretRed, 1, kNameBoxSelectionYellow, 1, kBlack, 1);
    SetMember(box, var::InputBoxActive, 1);
    // The length is taken from the text the box holds, so the carets fit it: "Bob" puts both at 3,
    // an empty box at 0.
    SetMember(box, var::InputBoxCursorPosition, fn::string_length(s, Member(box, var::InputBoxText)));
    SetMember(box, var::InputBoxCursorSecondaryPosition, Member(box, var::InputBoxCursorPosition));
}

}  // namespace

void kzl_Object_ObjRoomUsersKb_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomUsersKb_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kPlayerScreenCreate);
    // The inherited Create comes first: the _Menu and _Ok fields are read below but not set here.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kPlayerScreenLayer);
    // Must precede the building steps, since the player list leaves out this name and the name box
    // starts with it.
    s.Global(var::NewPlayerName) = s.Global(var::CfgPlayerName);
    // Read while self is still the screen; inside the WithEach block, Self means the window.
    const Value okX = s.Self(var::_OkX);
    const Value okY = s.Self(var::_OkY);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH),
                                         s.Global(var::TextMenuEnterPlayerName), s.Self(var::_MenuType));
    WithEach(s, window, kPlayerScreenCreate, [&](kzl::Scope& w) { BuildPlayerWindow(w, okX, okY); });
    // Runs as the screen rather than the window, because it needs the screen's _MenuX and _MenuY.
    CreateNameBox(s);
}

void kzl_Object_ObjRoomUsersKb_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_Step_0");
}

void kzl_Object_ObjRoomUsersKb_KeyPress_13(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_KeyPress_13");
    kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}

void kzl_Object_ObjRoomUsersKb_KeyRelease_27(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_KeyRelease_27");
    kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
}

void kzl_Object_ObjRoomUsersKb_Other_5(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_Other_5");
    // Replaces whatever NewPlayerName held, including a name picked from the list, so later edits
    // count: "Carl" picked and an "a" typed after it gives "Carla".
    s.Global(var::NewPlayerName) = kzl::CallScript(s, kzl_Script_inputbox_get_text, s.Global(var::InputBoxNameInst));
}

void kzl_Object_ObjRoomUsersKb_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomUsersKb_Destroy_0");
    // The box is no child of the window, so the screen has to remove it itself.
    fn::instance_destroy(s, s.Global(var::InputBoxNameInst));
}
