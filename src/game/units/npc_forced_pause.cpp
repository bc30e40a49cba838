#include "game/units/npc_forced_pause.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/random_helpers.h"

using kzl::Return;
using kzl::Value;

namespace {

// Relation bits of `_ThePlayerIsMy`.
constexpr int64_t kPlayerIsMyPrey = 0x2;
constexpr int64_t kPlayerIsMyPredator = 0x4;
constexpr int64_t kPlayerIsMyEnemy = 0x8;
// The box around the unit, each way, within which the player's animal keeps the count going.
constexpr int kInteractionReach = 128;
// Per-cent chances of starting the count afresh after a pause: fleeing; chasing an enemy; chasing anything else.
constexpr int kFleeResetChance = 5;
constexpr int kEnemyChaseResetChance = 40;
constexpr int kChaseResetChance = 25;

void ResetCount(kzl::Scope& s) { s.Self(var::_NPCPlrInteractions) = 0; }

// The first count of an interaction: chasing the player's animal when it is my prey, fleeing it when it is my
// predator or competitor; with none of these relations the count stays unstarted.
Value StartingCount(const Value& relation) {
    if (unit::HasBit(relation, kPlayerIsMyPrey)) return -1;
    if (unit::HasBit(relation, kPlayerIsMyPredator) || unit::HasBit(relation, kPlayerIsMyEnemy)) return 1;
    return 0;
}

// Whoever has aimed at the other decides the direction: I chase when I aim at the player's animal, I flee when it
// aims at me.
void SetDirection(kzl::Scope& s, const Value& player) {
    const Value count = s.Self(var::_NPCPlrInteractions);
    const Value magnitude = fn::abs(s, count);
    const Value myTarget = s.Self(var::_TargInst);
    if (fn::instance_exists(s, myTarget) && myTarget == kzl::TargetVar(player, builtin_var::id)) {
        s.Self(var::_NPCPlrInteractions) = Value(0) - magnitude;
        return;
    }
    const Value playersTarget = kzl::Member(player, var::_TargInst);
    if (fn::instance_exists(s, playersTarget) && playersTarget == s.Var(builtin_var::id)) {
        s.Self(var::_NPCPlrInteractions) = magnitude;
    }
}

bool FleeingPause(kzl::Scope& s, const Value& r) {
    const Value drawn = kzl::CallScript(s, kzl_Script_IR, s.Self(var::_NPCReaction), s.Self(var::_NPCEndurance));
    const Value limit = unit::WholeDiv(drawn, 2);
    const Value health = s.Self(var::_VitalHealth);
    const bool tired = (health < 50 && r < 35) || (health < 35 && r < 65);
    s.Self(var::_NPCPlrInteractions) = Value(s.Self(var::_NPCPlrInteractions)) + 1;
    if (!(Value(s.Self(var::_NPCPlrInteractions)) > limit || tired)) return false;
    if (Chance(s, kFleeResetChance)) ResetCount(s);
    return true;
}

// A chase of the player's animal lasts longer when that animal also hunts me.
bool ChasingPause(kzl::Scope& s, const Value& r, const Value& player) {
    const Value endurance = s.Self(var::_NPCEndurance);
    const bool hunted = unit::HasBit(s.Self(var::_ThePlayerIsMy), kPlayerIsMyPredator);
    const Value limit = hunted ? kzl::CallScript(s, kzl_Script_IR, endurance * 10, endurance * 15)
                               : kzl::CallScript(s, kzl_Script_IR, endurance * 3, endurance * 4);
    const bool tired = Value(s.Self(var::_VitalHealth)) < 35 && r < 35;
    s.Self(var::_NPCPlrInteractions) = Value(s.Self(var::_NPCPlrInteractions)) - 1;
    if (!(Value(s.Self(var::_NPCPlrInteractions)) < Value(0) - limit || tired)) return false;
    const bool enemy = static_cast<bool>(
        kzl::CallScript(s, kzl_Script_IsMyEnemy, kzl::TargetVar(player, builtin_var::object_index)));
    if (Chance(s, enemy ? kEnemyChaseResetChance : kChaseResetChance)) ResetCount(s);
    return true;
}

}  // namespace

TaggedValue& kzl_Script_ResetNPCForcedPause(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetNPCForcedPause");
    ResetCount(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitStepNPCForcedPause(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitStepNPCForcedPause");
    if (Value(s.Self(var::_NPCPlrInteractions)) == 0) {
        s.Self(var::_NPCPlrInteractions) = StartingCount(s.Self(var::_ThePlayerIsMy));
        return Return(result, 0);
    }
    const Value player = s.Global(var::PlayerInst);
    if (!kzl::CallScript(s, kzl_Script_IsUnitCloseby, player, kInteractionReach, kInteractionReach)) {
        ResetCount(s);
        return Return(result, 0);
    }
    const Value r = fn::irandom_range(s, 1, 100);
    SetDirection(s, player);
    const Value count = s.Self(var::_NPCPlrInteractions);
    if (count > 0 && Value(s.Self(var::_SignalThreatRecently))) return Return(result, FleeingPause(s, r) ? 1 : 0);
    if (count < 0 && Value(s.Self(var::_SignalChaseRecently))) {
        return Return(result, ChasingPause(s, r, player) ? 1 : 0);
    }
    return Return(result, 0);
}
