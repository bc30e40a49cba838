#include "game/widgets/custom_cursor.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/utility/pointer_input.h"
#include "game/utility/view_geometry.h"
#include "game/widgets/virtual_joystick.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kCursorLayer = -100000000;  // below the tooltip's and every HUD object's depth: drawn over them
constexpr int kCursorOffRoom = -100;
constexpr int kCursorStateReady = 1;
constexpr int kCursorStick = 0;
constexpr int kCursorReach = 16;  // how far in from the right and bottom limits the pointer is held

}  // namespace

void kzl_Object_ObjCursorGui_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCursorGui_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjCursorGui_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCursorGui_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kCursorLayer);
    s.Self(var::_SprIx) = sprites::spr_033_custom_pointer_menus;
    s.SetVar(builtin_var::x, kCursorOffRoom);
    s.SetVar(builtin_var::y, kCursorOffRoom);
}

void kzl_Object_ObjCursorGui_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCursorGui_Draw_0");
}

// The clamp changes the global pointer itself, so whatever draws after it this step sees the held position. Across
// it follows view 0, down the room (not the view), as the game does. Outside the window nothing is drawn or held.
void kzl_Object_ObjCursorGui_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCursorGui_Draw_73");
    if (Value(s.Global(var::CfgVStickEnable)) && s.Global(var::GState) == kCursorStateReady &&
        s.Var(builtin_var::room) == rooms::RoomGame && fn::instance_exists(s, s.Global(var::PlayerInst))) {
        kzl::CallScript(s, kzl_Script_vstick_draw, kCursorStick);
    }
    if (kzl::CallScript(s, kzl_Script_IsMouseOutsideWindow)) return;
    if (fn::window_get_fullscreen(s)) {
        s.Global(var::UnivX) = fn::clamp(s, s.Global(var::UnivX), kzl::CallScript(s, kzl_Script_VX, 0),
                                         kzl::CallScript(s, kzl_Script_VXW, -kCursorReach));
        s.Global(var::UnivY) = fn::clamp(s, s.Global(var::UnivY), 0, s.Var(builtin_var::room_height) - kCursorReach);
    }
    fn::draw_sprite(s, s.Self(var::_SprIx), 0, s.Global(var::UnivX), s.Global(var::UnivY));
}
