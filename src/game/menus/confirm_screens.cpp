/*
 * Builds two confirmation windows from constant layout tables and polls each step for input that
 * leaves the screen. A Create event runs the inherited one, works out the centred box, then opens
 * the window and adds its widgets inside it. The box stays in the controller's _MenuX, _MenuY,
 * _MenuW and _MenuH, which the delete screen's Step reads again to tell a press outside from one
 * inside. Nothing is deleted or ended here: buttons and shortcuts only pass an id string to a
 * callback script.
 */
#include "game/menus/confirm_screens.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/screen_controls.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/utility/pointer_input.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Lower depths draw in front, so this far negative value puts the screen ahead of instances at
// ordinary depths.
constexpr int kConfirmLayer = -100000;
constexpr int kConfirmColumnX = 58;
constexpr int kConfirmRowStep = 110;
constexpr int kConfirmLabelDown = 14;
// The close button stands this far left of the window's right edge, on the caption bar.
constexpr int kConfirmCloseInset = 44;

// The text is a slot rather than a string: the tables can be constexpr while the words are read
// from the global variable when the window is built.
struct ConfirmChoice {
    int frame;
    const char* id;
    var::Slot text;
};

// One screen's window: its size, its first row and how far right of its button each label stands, the safe and the
// destructive choice, and what the close button does.
struct ConfirmWindow {
    // All positions in the layout are relative to the window's top left corner, not to the room.
    int width, height;
    int firstRowY;
    int labelRight;
    ConfirmChoice safe, destructive;
    // The close button has its own callback because it need not act like the safe choice: on the
    // exit screen both send "ButtonOK", but to different scripts.
    const char* closeId;
    int closeCallback;
    var::Slot closeTooltip;
};

// Initialised by position, so the order must follow the fields: 660 by 350, first row at 96,
// labels 84 right of their buttons.
constexpr ConfirmWindow kDeleteWindow = {
    660, 350, 96, 84,
    {33, "ButtonCancelDelete", var::TextKeepName}, {34, "ButtonDoDelete", var::TextDeleteName},
    "ButtonCancelDelete", scripts::RoomConfirmButtonCallback, var::TextTooltipCancelDeleteName,
};
constexpr ConfirmWindow kExitWindow = {
    600, 410, 86, 82,
    {7, "ButtonOK", var::TextTooltipReturn}, {8, "ButtonExit", var::TextTooltipConfirmYes},
    "ButtonOK", scripts::RoomOptionsButtonCallback, var::TextTooltipReturn,
};

// The menu box takes the window's size and is centred in the room, an odd difference halved downwards.
void CentreMenuBox(kzl::Scope& s, const ConfirmWindow& layout) {
    // The size is stored before the position, which is worked out from it.
    s.Self(var::_MenuW) = layout.width;
    s.Self(var::_MenuH) = layout.height;
    // In a room 1024 wide the 660 wide window gets (1024 - 660) / 2 = 182; at 1025 the difference
    // 365 still gives 182.
    s.Self(var::_MenuX) = kzl::Div(s.Var(builtin_var::room_width) - s.Self(var::_MenuW), 2).Real();
    s.Self(var::_MenuY) = kzl::Div(s.Var(builtin_var::room_height) - s.Self(var::_MenuH), 2).Real();
}

// Places an icon button and its label on the given row. For the delete window, row 1 puts the
// button at y 96 + 110 = 206 and the label at x 58 + 84 = 142, y 206 + 14 = 220.
void AddChoice(kzl::Scope& w, const char* name, const ConfirmChoice& choice, int row, const ConfirmWindow& layout,
               const Value& colour) {
    const int y = layout.firstRowY + kConfirmRowStep * row;
    kzl::CallScript(w, kzl_Script_lightui_create_icon_button, kConfirmColumnX, y, sprites::spr_255_icon_button_sheet,
                    choice.frame, choice.id, scripts::RoomConfirmButtonCallback);
    AddScreenLabel(w, name, kConfirmColumnX + layout.labelRight, y + kConfirmLabelDown, w.Global(choice.text), colour);
}

// Needs _MenuX to _MenuH set by CentreMenuBox, and _OkY and _MenuType, which no code here assigns,
// present on the controller beforehand.
void BuildConfirmWindow(kzl::Scope& s, const char* name, const ConfirmWindow& layout, const Value& caption) {
    // Taken from the controller before the block below, where Self means the window. A 660 wide
    // window gives 616.
    const Value closeX = s.Self(var::_MenuW) - kConfirmCloseInset;
    const Value closeY = s.Self(var::_OkY);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), caption, s.Self(var::_MenuType));
    WithEach(s, window, name, [&](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
        // Colours keep red in the lowest byte, so this green is 8 + 64 * 256 + 8 * 65536 = 540680.
        AddChoice(w, name, layout.safe, 0, layout, fn::make_colour_rgb(w, 8, 64, 8));
        AddChoice(w, name, layout.destructive, 1, layout, fn::make_colour_rgb(w, 96, 16, 16));
        AddScreenCloseButton(w, name, closeX, closeY, layout.closeId, layout.closeCallback, layout.closeTooltip);
    });
}

}  // namespace

void kzl_Object_ObjRoomConfirmDelete_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomConfirmDelete_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomConfirmDelete_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomConfirmDelete_Create_0";
    kzl::Scope s(self, other, kName);
    // Must come first: the window is built from _OkY and _MenuType, which this event does not set
    // itself.
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kConfirmLayer);
    CentreMenuBox(s, kDeleteWindow);
    const Value caption =
        Value(" Delete ") + kzl::CallScript(s, kzl_Script_GetFormatUserName, s.Global(var::NameToBeDeleted)) + "? ";
    BuildConfirmWindow(s, kName, kDeleteWindow, caption);
}

// A press outside the window and the leave shortcut are tested apart: both in one step ask for the main menu twice.
void kzl_Object_ObjRoomConfirmDelete_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomConfirmDelete_Step_0");
    const Value left = s.Self(var::_MenuX);
    const Value top = s.Self(var::_MenuY);
    // The pointer is compared in the same coordinates as the box, for example 182 to 842 across
    // and 125 to 475 down in a 1024 by 600 room.
    if (kzl::CallScript(s, kzl_Script_IsInputPressed) &&
        !fn::point_in_rectangle(s, s.Global(var::UnivX), s.Global(var::UnivY), left, top, left + s.Self(var::_MenuW),
                                top + s.Self(var::_MenuH))) {
        // No button of this screen carries "ButtonOK"; it leads to the main menu, while
        // "ButtonCancelDelete" leads back to the players screen.
        kzl::CallScript(s, kzl_Script_RoomConfirmButtonCallback, "ButtonOK");
    }
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomConfirmButtonCallback, "ButtonOK");
}

void kzl_Object_ObjRoomConfirmExit_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomConfirmExit_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomConfirmExit_Create_0(CInstance* self, CInstance* other) {
    constexpr const char* kName = "kzl_Object_ObjRoomConfirmExit_Create_0";
    kzl::Scope s(self, other, kName);
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kConfirmLayer);
    fn::audio_stop_all(s);
    CentreMenuBox(s, kExitWindow);
    BuildConfirmWindow(s, kName, kExitWindow, s.Global(var::TextMenuConfirm));
}

void kzl_Object_ObjRoomConfirmExit_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomConfirmExit_Step_0");
    // Sends the same id to the same callback as the safe button, so the shortcut equals choosing
    // it. The pointer is not tested, so a press outside the window leaves this screen open.
    if (ScreenLeavePressed(s)) kzl::CallScript(s, kzl_Script_RoomConfirmButtonCallback, "ButtonOK");
}
