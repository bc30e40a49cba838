/*
 * Lays out a menu window inside the room when the object is created and destroys the instance in
 * its Other_3 event. The window's size and the OK position are derived from values set just before
 * them, so the order of the assignments in Create matters.
 */
#include "game/shell/menu_room_parent.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Value;

namespace {

constexpr int kMenuMarginX = 36;
constexpr int kMenuMarginY = 40;
constexpr int kMenuExtraHeight = 4;
constexpr int kMenuWindowType = 31;
constexpr int kOkInsetX = 48;
constexpr int kOkY = -32;

}  // namespace

void kzl_Object_ObjRoomParent_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomParent_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomParent_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomParent_Create_0");
    s.Self(var::_MenuX) = kMenuMarginX;
    s.Self(var::_MenuY) = kMenuMarginY;
    // The margin is taken off both sides: a room 1024 wide gives 1024 - 2 * 36 = 952, and the OK
    // position below then falls at 952 - 48 = 904.
    s.Self(var::_MenuW) = s.Var(builtin_var::room_width) - Value(2) * s.Self(var::_MenuX);
    s.Self(var::_MenuH) = s.Var(builtin_var::room_height) - Value(2) * s.Self(var::_MenuY) + kMenuExtraHeight;
    s.Self(var::_MenuType) = Value::Int64(kMenuWindowType);
    s.Self(var::_OkX) = s.Self(var::_MenuW) - kOkInsetX;
    s.Self(var::_OkY) = kOkY;
}

void kzl_Object_ObjRoomParent_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomParent_Other_3");
    fn::instance_destroy(s);
}
