/*
 * Builds the pause window when the menu instance is created and lifts the foreground hiding when
 * it is destroyed. Create first works out size and place into the instance's own variables, makes
 * the window from them, then enters the window's scope to add the controls, so their coordinates
 * are offsets from the window's corner. Two small tables drive the volume and leave rows, and the
 * continue button is added last. The foreground switch is the one piece of outside state that
 * Create and Destroy share, and they must stay a pair.
 */
#include "game/menus/pause_menu.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/menus/screen_controls.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr const char* kPauseMenuCreate = "kzl_Object_ObjRoomPopupGameMenu_Create_0";

constexpr int kPauseMenuWidth = 600;
constexpr int kPauseMenuHeight = 520;
constexpr int kPauseMenuLower = 4;
constexpr int kPauseMenuFramed = 31;
constexpr int kPauseMenuViewWidth = 2;
constexpr int kPauseMenuViewHeight = 3;
constexpr int kPauseMenuSliderWidth = 500;
// The continue button sits 36 pixels above the window, 44 in from its right edge.
constexpr int kPauseMenuCloseInset = 44;
constexpr int kPauseMenuCloseY = -36;

// A volume: its label, and its slider 10 right of and 55 below it.
struct PauseMenuVolume {
    int labelX, labelY;
    // The slot is kept rather than the text, so the caption is read from the globals each time a
    // menu opens.
    var::Slot caption;
    int sliderX, sliderY;
    var::Slot setting;
    // Both sliders register the same callback, so this is the one argument that names the slider.
    const char* id;
};

// A way out of the level: an icon of the button sheet, captioned 82 right of and 22 below it.
struct PauseMenuChoice {
    int x, y;
    int frame;
    const char* id;
    int captionX, captionY;
    var::Slot caption;
};

constexpr int kPauseMenuRestartFrame = 9;
constexpr int kPauseMenuAbandonFrame = 6;

// Must run in the window's scope. The menu's width comes in as an argument because Self here means
// the window, not the menu instance.
void AddPauseMenuControls(kzl::Scope& w, const Value& menuWidth) {
    kzl::CallScript(w, kzl_Script_lightui_set_font_color, kWhite);
    const PauseMenuVolume volumes[] = {
        {30, 60, var::TextLabelMusic, 40, 115, var::CfgMusic, "MusicSlider"},
        {30, 175, var::TextLabelSound, 40, 230, var::CfgSound, "SoundSlider"},
    };
    for (const PauseMenuVolume& v : volumes) {
        AddScreenLabel(w, kPauseMenuCreate, v.labelX, v.labelY, w.Global(v.caption), kWhite);
        // The slider starts at the setting's present value: with music at 70 it opens at 70.
        kzl::CallScript(w, kzl_Script_lightui_create_slider, v.sliderX, v.sliderY, kPauseMenuSliderWidth,
                        w.Global(v.setting), v.id, scripts::RoomOptionsCallback);
    }
    const PauseMenuChoice choices[] = {
        {50, 310, kPauseMenuRestartFrame, "ButtonRestartGame", 132, 332, var::TextMenuGameRestart},
        {50, 410, kPauseMenuAbandonFrame, "ButtonAbandonGame", 132, 432, var::TextMenuGameGotoMain},
    };
    for (const PauseMenuChoice& c : choices) {
        kzl::CallScript(w, kzl_Script_lightui_create_icon_button, c.x, c.y, sprites::spr_255_icon_button_sheet,
                        c.frame, c.id, scripts::RoomGameMenuButtonCallback);
        AddScreenLabel(w, kPauseMenuCreate, c.captionX, c.captionY, w.Global(c.caption), kWhite);
    }
    // With the 600 wide window the button lands at x = 600 - 44 = 556. For a window at y 44, the
    // offset of -36 puts it at 8 in the view.
    AddScreenCloseButton(w, kPauseMenuCreate, menuWidth - kPauseMenuCloseInset, kPauseMenuCloseY,
                         "ButtonContinueGame", scripts::RoomGameMenuButtonCallback, var::TextMenuGameReturn);
}

}  // namespace

void kzl_Object_ObjRoomPopupGameMenu_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomPopupGameMenu_PreCreate_0");
    fn::event_inherited(s);
}

// The window is centred in view 0, not in the room: the game room is far wider than the screen.
void kzl_Object_ObjRoomPopupGameMenu_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kPauseMenuCreate);
    fn::event_inherited(s);
    s.Self(var::_MenuW) = kPauseMenuWidth;
    s.Self(var::_MenuH) = kPauseMenuHeight;
    // In a 1024 wide view this gives (1024 - 600) / 2 = 212. A view narrower than the window gives
    // a negative x, so the window would then overhang both sides evenly.
    s.Self(var::_MenuX) =
        kzl::Div(kzl::CallScript(s, kzl_Script___view_get, kPauseMenuViewWidth, 0) - s.Self(var::_MenuW), 2);
    // The 4 is added after the halving: in a 600 high view, (600 - 520) / 2 + 4 = 44. Added before
    // it, only half would count.
    s.Self(var::_MenuY) =
        kzl::Div(kzl::CallScript(s, kzl_Script___view_get, kPauseMenuViewHeight, 0) - s.Self(var::_MenuH), 2) +
        kPauseMenuLower;
    s.Self(var::_MenuType) = Value::Int64(kPauseMenuFramed);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, s.Self(var::_MenuX), s.Self(var::_MenuY),
                                         s.Self(var::_MenuW), s.Self(var::_MenuH), s.Global(var::TextMenuGamePause),
                                         s.Self(var::_MenuType));
    // Read while Self is still the menu, since the lambda below runs with the window as Self.
    const Value menuWidth = s.Self(var::_MenuW);
    WithEach(s, window, kPauseMenuCreate, [&](kzl::Scope& w) { AddPauseMenuControls(w, menuWidth); });
    kzl::CallScript(s, kzl_Script_MainForegroundEnable, 0);
}

// Undoes the last call of Create. It passes 1 without looking at what held before the menu opened.
void kzl_Object_ObjRoomPopupGameMenu_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomPopupGameMenu_Destroy_0");
    kzl::CallScript(s, kzl_Script_MainForegroundEnable, 1);
}
