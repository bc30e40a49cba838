#include "game/menus/main_menu_events.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/shell/config_file.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/shell/universal_input.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr const char* kMainMenuStep = "kzl_Object_ObjRoomMainMenu_Step_0";
constexpr int kMainMenuAudioGroup = 5;
constexpr int kMainMenuNoAnimal = 999999999;
constexpr int kMainMenuEscapeKey = 27;

void WriteMainMenuConfiguration(kzl::Scope& s) { kzl::CallScript(s, kzl_Script_MainCfgUpdate, 1, 1); }

// The outgoing player's settings are stored, the new player's found or made and loaded, and the room starts again
// to show them. A full player list refuses the new player: the current one stays, and the refused name is dropped
// so that the next room start does not try it again.
void SwitchPlayer(kzl::Scope& s) {
    WriteMainMenuConfiguration(s);
    if (kzl::CallScript(s, kzl_Script_MainCfgReadUser, "", s.Global(var::NewPlayerName)) == 0) {
        s.Global(var::NewPlayerName) = s.Global(var::CfgPlayerName);
        return;
    }
    kzl::CallScript(s, kzl_Script_MainSetUserName, s.Global(var::NewPlayerName));
    WriteMainMenuConfiguration(s);
    kzl::CallScript(s, kzl_Script_RoomGoto, s.Var(builtin_var::room));
}

// Marks the selected animal on every animal button and notes the one under the pointer; a press on it selects
// that animal, and the buttons after it wait for the next step.
void FollowAnimalButtons(kzl::Scope& s) {
    s.Global(var::DoruzuHoverIndex) = kMainMenuNoAnimal;
    bool pressed = false;
    WithEach(s, objects::obj_lightui_icon_button, kMainMenuStep, [&](kzl::Scope& b) {
        if (pressed || !(fn::string_count(b, "DORUZU_SEL", b.Self(var::_id)) > 0)) return;
        const Value animal = kzl::CallScript(b, kzl_Script_GetIndexFromString, b.Self(var::_id));
        b.Self(var::_selected) = kzl::CallScript(b, kzl_Script_MainSetPlayerUnitType, 0, animal);
        if (Value(b.Self(var::_hover))) {
            b.Global(var::DoruzuHoverIndex) = animal;
            if (Value(b.Self(var::_pressed))) {
                kzl::CallScript(b, kzl_Script_MainSetPlayerUnitType, 1, animal);
                pressed = true;
            }
        }
    });
}

}  // namespace

void kzl_Object_ObjRoomMainMenu_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomMainMenu_PreCreate_0");
    fn::event_inherited(s);
}

// The players screen asked for here takes effect after the event, so a new name is still taken over first.
void kzl_Object_ObjRoomMainMenu_Other_4(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomMainMenu_Other_4");
    if (fn::audio_group_load_progress(s, kMainMenuAudioGroup) == 0) fn::audio_group_load(s, kMainMenuAudioGroup);
    kzl::CallScript(s, kzl_Script_MainMenuGotoUsers, 0);
    if (Value(s.Global(var::NewPlayerName)) == "") s.Global(var::NewPlayerName) = s.Global(var::CfgGuestName);
    // Names that differ only in letter case are the same player.
    if (fn::string_lower(s, s.Global(var::NewPlayerName)) == fn::string_lower(s, s.Global(var::CfgPlayerName))) {
        WriteMainMenuConfiguration(s);
    } else if (Value(s.Global(var::CfgFileIO))) {
        SwitchPlayer(s);
    }
}

void kzl_Object_ObjRoomMainMenu_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kMainMenuStep);
    FollowAnimalButtons(s);
    const Value name = s.Global(var::CfgPlayerName);
    if (name != "" && name != Value(s.Global(var::CfgGuestName))) {
        // Both may be asked for in one step; the later request wins.
        if (Value(s.Global(var::UnivStart))) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonPlay");
        if (fn::keyboard_check_pressed(s, kMainMenuEscapeKey)) {
            kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonQuit");
        }
    } else {
        kzl::CallScript(s, kzl_Script_MainSetKeyboard, 1);
        kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomUsersKb);
    }
}

void kzl_Object_ObjRoomMainMenu_Other_5(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomMainMenu_Other_5");
    WriteMainMenuConfiguration(s);
}

void kzl_Object_ObjRoomMainMenu_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomMainMenu_Destroy_0");
    fn::instance_destroy(s, objects::ObjInputBoxNoSurface);
}
