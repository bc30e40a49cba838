#include "game/species/reserve_block.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_view.h"
#include "game/units/unit_tree.h"

using kzl::Value;

namespace {

constexpr int kReserveLayer = -10000;
// Steps, when ReserveUnitSpace does not set the crossing time.
constexpr int kDefaultLife = 1;

}  // namespace

void kzl_Object_ObjInvisibleBlockReserve_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjInvisibleBlockReserve_PreCreate_0");
}

// Whole-number scales keep the block's extent an exact number of cells. It is not solid: units find it by
// looking for it, never by the solid-collision rule.
void kzl_Object_ObjInvisibleBlockReserve_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleBlockReserve_Create_0");
    fn::event_inherited(s);
    s.Self(var::_LayerId) = kReserveLayer;
    s.Self(var::_Tag) = "Reserve";
    s.Self(var::_Timeout) = kDefaultLife;
    s.SetVar(builtin_var::alarm, s.Self(var::_Timeout), 0);
    s.Self(var::_ShadowScale) = 0;
    s.SetVar(builtin_var::visible, Value(s.Global(var::Debug)));
    s.SetVar(builtin_var::speed, 0);
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::image_xscale, fn::round(s, s.Var(builtin_var::image_xscale)));
    s.SetVar(builtin_var::image_yscale, fn::round(s, s.Var(builtin_var::image_yscale)));
    s.SetVar(builtin_var::solid, false);
}

void kzl_Object_ObjInvisibleBlockReserve_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleBlockReserve_Alarm_0");
    fn::instance_destroy(s);
}

void kzl_Object_ObjInvisibleBlockReserve_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInvisibleBlockReserve_Step_2");
    if (s.Var(builtin_var::visible)) kzl::CallScript(s, kzl_Script_SetDepthZSorted);
}
