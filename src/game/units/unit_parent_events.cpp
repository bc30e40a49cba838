#include "game/units/unit_parent_events.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/inventory_tokens.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_log.h"
#include "game/units/unit_begin_step.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_collision.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_draw.h"
#include "game/units/unit_resurrection.h"
#include "game/units/unit_step_cycle.h"
#include "game/units/unit_tree.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr double kWhiteBlend = 16777215;
constexpr double kRedBlend = 255;
constexpr int kPowerupUnitFamily = 3;
// The player's passage out of the level: dying and leaving end as lost and won.
constexpr int kPlayerDying = 1;
constexpr int kPlayerLeaving = 2;
constexpr int kPlayerLost = 4;
constexpr int kPlayerWon = 8;
// The pieces fly out at up to these speeds per unit of the unit's size, sideways and upward.
constexpr double kPieceSideSpeed = 3.6;
constexpr double kPieceLowRise = 3;
constexpr double kPieceHighRise = 7;
// Keeps both bounds of each range off 0 for a unit of no size.
constexpr double kPieceSpeedMargin = 0.0001;

void TransitionPlayer(kzl::Scope& s) {
    const Value transition = s.Self(var::_PlayerTransition);
    if (transition == kPlayerDying) {
        s.Self(var::_PlayerTransition) = kPlayerLost;
    } else if (transition == kPlayerLeaving) {
        s.Self(var::_PlayerTransition) = kPlayerWon;
    } else {
        kzl::CallScript(s, kzl_Script_ELog, "Diagn: Failed To Transition PLayer");
    }
}

// The unit's sprite bursts into pieces, white for a food source and red for an animal, spread by the unit's size.
// An animal then leaves the board until it comes back; a food source does not.
void BreakApart(kzl::Scope& s) {
    const bool food = unit::HasBit(s.Self(var::_Cat), unit::kImmobileFood);
    const Value sprite = s.Var(builtin_var::sprite_index);
    const Value size = s.Self(var::_ShadowScale);
    const Value burst = kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::x), s.Var(builtin_var::y),
                                        objects::ObjBreakableParent);
    WithEach(s, burst, "kzl_Object_ObjParentUnit_Alarm_11", [&](kzl::Scope& w) {
        w.SetVar(builtin_var::sprite_index, sprite);
        w.Self(var::_BreakBlend) = food ? kWhiteBlend : kRedBlend;
        w.Self(var::_MinXspeed) = Value(-kPieceSideSpeed) * size - kPieceSpeedMargin;
        w.Self(var::_MaxXspeed) = Value(kPieceSideSpeed) * size + kPieceSpeedMargin;
        w.Self(var::_MinYSpeed) = Value(-kPieceLowRise) * size - kPieceSpeedMargin;
        w.Self(var::_MaxYSpeed) = Value(-kPieceHighRise) * size - kPieceSpeedMargin;
    });
    if (!food) kzl::CallScript(s, kzl_Script_SetUnitResurrection, 0);
}

}  // namespace

void kzl_Object_ObjParentUnit_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjParentUnit_PreCreate_0");
}

void kzl_Object_ObjParentUnit_Create_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Create_0", kzl_Script_UnitParentCreate);
}

void kzl_Object_ObjParentUnit_Destroy_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Destroy_0", kzl_Script_UnitDestroy);
}

void UnitParent_EmptyAlarm(CInstance*, CInstance*) {}

// The family test comes first: a power-up is never treated as the player's animal.
void kzl_Object_ObjParentUnit_Alarm_11(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjParentUnit_Alarm_11");
    if (Value(s.Self(var::_Fam)) == kPowerupUnitFamily) {
        kzl::CallScript(s, kzl_Script_InventoryAddToken, s.Self(var::_Spec), s.Self(var::_PowerupIndex),
                        s.Self(var::_PowerupDuration), s.Self(var::_PowerupColor));
    } else if (Value(s.Self(var::_UnitType)) == unit::kPlayerKind) {
        TransitionPlayer(s);
    } else {
        BreakApart(s);
    }
}

void kzl_Object_ObjParentUnit_Step_1(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Step_1", kzl_Script_UnitBeginStep);
}

void kzl_Object_ObjParentUnit_Step_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Step_0", kzl_Script_UnitStep);
}

void kzl_Object_ObjParentUnit_Step_2(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Step_2", kzl_Script_UnitEndStep);
}

void kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Collision_512be3c5_42b2_4949_9da5_b453331e3630",
                          kzl_Script_UnitCollision);
}

void kzl_Object_ObjParentUnit_Other_10(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjParentUnit_Other_10");
    s.Self(var::_ImageBlend) = kWhiteBlend;
}

void kzl_Object_ObjParentUnit_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjParentUnit_Other_3");
    fn::instance_destroy(s);
}

void kzl_Object_ObjParentUnit_Draw_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentUnit_Draw_0", kzl_Script_UnitDraw);
}
