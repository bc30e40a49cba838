#include "game/menus/game_menu_callbacks.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/levels/level_cleanup.h"
#include "game/levels/levels_stand_ins.h"
#include "game/menus/room_navigation.h"
#include "game/shell/game_state.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kGameMenuClose = "kzl_Script_RoomGameMenuButtonCallback";
constexpr const char* kFoodWebClose = "kzl_Script_RoomFoodWebButtonCallback";

// The older interface's view properties a HUD button parks and restores.
constexpr int kParkedViewX = 0;
constexpr int kParkedViewY = 1;
constexpr int kParkedViewFollowed = 9;

// As a HUD button: the view it parked back where it was, when it parked one.
void RestoreParkedView(kzl::Scope& b) {
    if (Value(b.Self(var::_view)) == kNoone) return;
    kzl::CallScript(b, kzl_Script___view_set, kParkedViewX, b.Self(var::_view), b.Self(var::_viewSaveX));
    kzl::CallScript(b, kzl_Script___view_set, kParkedViewY, b.Self(var::_view), b.Self(var::_viewSaveY));
    kzl::CallScript(b, kzl_Script___view_set, kParkedViewFollowed, b.Self(var::_view), b.Self(var::_viewSaveObj));
}

void DestroyEach(kzl::Scope& s, int object, const char* name) {
    WithEach(s, object, name, [](kzl::Scope& w) { fn::instance_destroy(w, w.Var(builtin_var::id)); });
}

}  // namespace

TaggedValue& kzl_Script_RoomGameMenuButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, kGameMenuClose);
    const Value id = Argument(argc, args, 0);
    // Nothing here when the room holds no pause button (the lost, next-level and won screens).
    WithEach(s, objects::ObjButtonPause, kGameMenuClose, [](kzl::Scope& b) {
        kzl::CallScript(b, kzl_Script_MainSetGState, b.Self(var::_GameStateSave));
        fn::audio_resume_all(b);
        b.Self(var::_active) = 1;
        b.Self(var::_DisplayPopupGameMenu) = 0;
        RestoreParkedView(b);
    });
    fn::instance_activate_object(s, objects::ObjButtonFoodWeb);
    if (id == "ButtonAbandonGame") {
        kzl::CallScript(s, kzl_Script_CleanupLevel);
        kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomMainMenu);
    } else if (id == "ButtonRestartGame") {
        // The loading room builds the current level anew.
        kzl::CallScript(s, kzl_Script_CleanupLevel);
        kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomLoad);
    }
    // The room change waits for the end of this stage: the rest still runs in the level's room.
    WithEach(s, objects::ObjButtonFoodWeb, kGameMenuClose, [](kzl::Scope& b) { b.SetVar(builtin_var::visible, 1); });
    kzl::CallScript(s, kzl_Script_lightui_destroy_instances);
    DestroyEach(s, objects::ObjRoomPopupGameMenu, kGameMenuClose);
    return Return(result, 0);
}

TaggedValue& kzl_Script_RoomFoodWebButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                  TaggedValue**) {
    kzl::Scope s(self, other, kFoodWebClose);
    // Opening the food-web screen left the audio playing, so closing it does not resume it.
    WithEach(s, objects::ObjButtonFoodWeb, kFoodWebClose, [](kzl::Scope& b) {
        kzl::CallScript(b, kzl_Script_MainSetGState, b.Self(var::_GameStateSave));
        b.Self(var::_active) = 1;
        b.Self(var::_EnableFoodWebMenu) = 0;
        RestoreParkedView(b);
        b.SetVar(builtin_var::visible, 1);
    });
    fn::instance_activate_object(s, objects::ObjButtonPause);
    kzl::CallScript(s, kzl_Script_lightui_destroy_instances);
    // Its destroy event shows the level's foreground again.
    DestroyEach(s, objects::ObjRoomFoodWeb, kFoodWebClose);
    return Return(result, 0);
}
