#include "game/levels/pointer_cursor.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// How far from a unit's centre the pointer still picks it, each way.
constexpr int kPickReach = 32;
// The pointer counts up to one row below the stage's last row.
constexpr int kPickBelowStage = 64;

// How the player's animal stands to a unit (the unit's _ThePlayerIsMy).
constexpr int64_t kCursorPlayerIsPrey = 2;
constexpr int64_t kCursorPlayerIsPredator = 4;
constexpr int64_t kCursorPlayerIsEnemy = 8;
// The ponds' family: a sleeping food source is picked only when it is one.
constexpr int kCursorPondFamily = 8;

struct PickPointer {
    Value x;
    Value y;
};

PickPointer PointerPosition(kzl::Scope& s) {
    if (Value(s.Global(var::MachineGamepadPresent)) && Value(s.Global(var::MachineGamepadAsMouse))) {
        return {s.Global(var::PlayerGamepadX), s.Global(var::PlayerGamepadY)};
    }
    return {s.Global(var::UnivX), s.Global(var::UnivY)};
}

bool PointerOnBoard(kzl::Scope& s, const PickPointer& pointer) {
    if (pointer.x < kzl::CallScript(s, kzl_Script_VX, 0)) return false;
    if (pointer.y < kzl::CallScript(s, kzl_Script_VY, 0)) return false;
    return kzl::CallScript(s, kzl_Script_SnapTile, pointer.y) < Value(s.Global(var::StageBottom)) + kPickBelowStage;
}

// Whether the pointer lies in the box around the unit's centre, its edges included.
bool UnderPointer(kzl::Scope& u, const PickPointer& pointer) {
    const Value cx =
        u.Var(builtin_var::x) - u.Var(builtin_var::sprite_xoffset) + kzl::Div(u.Var(builtin_var::sprite_width), 2);
    const Value cy =
        u.Var(builtin_var::y) - u.Var(builtin_var::sprite_yoffset) + kzl::Div(u.Var(builtin_var::sprite_height), 2);
    return pointer.x >= cx - kPickReach && pointer.x <= cx + kPickReach && pointer.y >= cy - kPickReach &&
           pointer.y <= cy + kPickReach;
}

// Prey the player cannot take now shows no cursor: a flier awake, unless the player flies too, and a sleeping food
// source other than a pond.
bool PreyShowsCursor(kzl::Scope& u, const Value& playerCat) {
    const Value cat = u.Self(var::_Cat);
    const bool asleep = u.Self(var::_UState) == unit::kSleep;
    if (unit::HasBit(cat, unit::kFlyer) && !unit::HasBit(playerCat, unit::kFlyer) && !asleep) return false;
    if (unit::HasBit(cat, unit::kImmobileFood) && asleep && u.Self(var::_Fam) != kCursorPondFamily) return false;
    return true;
}

// The cursor the unit shows the player, -4 for none. The enemy bit goes before the prey test, the prey test before
// the predator bit.
int CursorOf(kzl::Scope& u, const Value& playerCat) {
    const Value relation = u.Self(var::_ThePlayerIsMy);
    if (unit::HasBit(relation, kCursorPlayerIsEnemy)) return sprites::spr_032_enemy;
    if (unit::HasBit(relation, kCursorPlayerIsPredator)) {
        return PreyShowsCursor(u, playerCat) ? sprites::spr_038_prey_pointer_cursor : kNoone;
    }
    if (unit::HasBit(relation, kCursorPlayerIsPrey)) return sprites::spr_037_predator_pointer_cursor;
    return kNoone;
}

}  // namespace

TaggedValue& kzl_Script_GetMouseOverUnitCursor(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetMouseOverUnitCursor");
    Return(result, 0);
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return result;
    kzl::SetMember(player, var::_PlayerMouseOverInst, kNoone);
    kzl::SetMember(player, var::_PlayerMouseOverSpr, kNoone);
    const PickPointer pointer = PointerPosition(s);
    if (!PointerOnBoard(s, pointer)) return result;

    const Value playerCat = kzl::Member(player, var::_Cat);
    Value chosen = kNoone;
    int cursor = kNoone;
    WithEach(s, objects::ObjParentUnit, "kzl_Script_GetMouseOverUnitCursor", [&](kzl::Scope& u) {
        if (cursor != kNoone) return;
        const Value id = u.Var(builtin_var::id);
        if (id == player || Value(u.Self(var::_SignalNPCAtNest))) return;
        if (!UnderPointer(u, pointer)) return;
        cursor = CursorOf(u, playerCat);
        if (cursor != kNoone) chosen = id;
    });
    if (cursor == kNoone) return result;
    kzl::SetMember(player, var::_PlayerMouseOverInst, chosen);
    kzl::SetMember(player, var::_PlayerMouseOverSpr, cursor);
    return result;
}
