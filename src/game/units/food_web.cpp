#include "game/units/food_web.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kListType = 2;
constexpr int kNotFound = -1;
// A weak unit (health below this) facing a healthy one (above kHealthy) gives in without weighing the sides.
constexpr int kWeak = 20;
constexpr int kHealthy = 65;
// How the player's animal relates to a unit.
constexpr int64_t kPlayerIsPrey = 2;
constexpr int64_t kPlayerIsPredator = 4;
constexpr int64_t kPlayerIsEnemy = 8;

Value ObjectOf(const Value& unit) { return kzl::TargetVar(Value_GetInt32(unit.Raw()), builtin_var::object_index); }

// A list that is not empty and names the object.
bool Holds(kzl::Scope& s, const Value& list, const Value& object) {
    return !fn::ds_list_empty(s, list) && fn::ds_list_find_index(s, list, object) != kNotFound;
}

// The fight weighed from both sides: pack strength times the damage of one blow. Their pack bonus is judged by my
// own category (GetPackStrength runs as me), with their species' count.
struct Sides {
    Value theirs;
    Value mine;
};

Sides FightSides(kzl::Scope& s, const Value& unit, const Value& theirObject) {
    const Value me = s.Var(builtin_var::id);
    const Value theirPack = kzl::CallScript(s, kzl_Script_GetPackStrength, fn::instance_number(s, theirObject));
    const Value theirs = theirPack * kzl::CallScript(s, kzl_Script_GetUnitDamage, unit, me);
    const Value myCount = fn::instance_number(s, s.Var(builtin_var::object_index));
    return {theirs, myCount * kzl::CallScript(s, kzl_Script_GetUnitDamage, me, unit)};
}

}  // namespace

TaggedValue& kzl_Script_IsMyEnemy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsMyEnemy");
    const Value unit = Argument(argc, args, 0);
    if (!fn::instance_exists(s, unit)) return Return(result, 0);
    const Value enemies = s.Self(var::_EnemyList);
    if (!fn::ds_exists(s, enemies, kListType)) return Return(result, 0);
    return Return(result, Holds(s, enemies, ObjectOf(unit)) ? 1 : 0);
}

// Past the list, only an enemy of another species that passes the aggression roll can turn into a predator; a
// food source has no predators but those on its list. The health thresholds are strict here and inclusive in
// IsMyPrey, so past the shared steps the two answers are opposite.
TaggedValue& kzl_Script_IsMyPred(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsMyPred");
    const Value unit = Argument(argc, args, 0);
    if (!fn::instance_exists(s, unit)) return Return(result, 0);
    const Value predators = s.Self(var::_PredList);
    if (!fn::ds_exists(s, predators, kListType)) return Return(result, 0);
    const Value theirObject = ObjectOf(unit);
    if (Holds(s, predators, theirObject)) return Return(result, 1);
    if (unit::HasBit(s.Self(var::_Cat), unit::kImmobileFood)) return Return(result, 0);
    if (Argument(argc, args, 1) == 0) return Return(result, 0);
    if (!kzl::CallScript(s, kzl_Script_IsCombinedAggression, unit, s.Var(builtin_var::id))) return Return(result, 0);
    if (!kzl::CallScript(s, kzl_Script_IsMyEnemy, unit)) return Return(result, 0);
    if (theirObject == s.Var(builtin_var::object_index)) return Return(result, 0);
    const Value myHealth = s.Self(var::_VitalHealth);
    const Value theirHealth = Member(unit, var::_VitalHealth);
    if (myHealth < kWeak && theirHealth > kHealthy) return Return(result, 1);
    if (theirHealth < kWeak && myHealth > kHealthy) return Return(result, 0);
    const Sides sides = FightSides(s, unit, theirObject);
    return Return(result, sides.theirs > sides.mine ? 1 : 0);
}

// A food source may still take prey by fight when it has enemies. The enemy list is read without the existence
// test of IsMyEnemy: every unit has one from its creation.
TaggedValue& kzl_Script_IsMyPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsMyPrey");
    const Value unit = Argument(argc, args, 0);
    if (!fn::instance_exists(s, unit)) return Return(result, 0);
    const Value prey = s.Self(var::_PreyList);
    if (!fn::ds_exists(s, prey, kListType)) return Return(result, 0);
    const Value theirObject = ObjectOf(unit);
    if (Holds(s, prey, theirObject)) return Return(result, 1);
    if (Argument(argc, args, 1) == 0) return Return(result, 0);
    if (!kzl::CallScript(s, kzl_Script_IsCombinedAggression, unit, s.Var(builtin_var::id))) return Return(result, 0);
    if (!Holds(s, s.Self(var::_EnemyList), theirObject)) return Return(result, 0);
    if (theirObject == s.Var(builtin_var::object_index)) return Return(result, 0);
    const Value myHealth = s.Self(var::_VitalHealth);
    const Value theirHealth = Member(unit, var::_VitalHealth);
    if (myHealth <= kWeak && theirHealth >= kHealthy) return Return(result, 0);
    if (theirHealth <= kWeak && myHealth >= kHealthy) return Return(result, 1);
    const Sides sides = FightSides(s, unit, theirObject);
    return Return(result, sides.theirs <= sides.mine ? 1 : 0);
}

// The roll is shared by every call in a step, holds for 10 steps and cycles every 1000; it passes below the two
// units' mean aggression, so at 50 in half the steps and from 100 up always.
TaggedValue& kzl_Script_IsCombinedAggression(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsCombinedAggression");
    const int64_t roll = kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), 1000).Int64() / 10;
    const Value sum = Member(Argument(argc, args, 0), var::_AggressivePerc) +
                      Member(Argument(argc, args, 1), var::_AggressivePerc);
    return Return(result, roll < sum.Int64() / 2 ? 1 : 0);
}

// Kept for units of one species fighting each other; nothing asks it.
TaggedValue& kzl_Script_IsSameSpeciesAggressive(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsSameSpeciesAggressive");
    return Return(result, kzl::CallScript(s, kzl_Script_GetSemiRandomNumber, 1000) > 850 ? 1 : 0);
}

// The carnivore bit itself (65536), read from the unit or from the first instance of an object.
TaggedValue& kzl_Script_IsCarnivore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsCarnivore");
    const Value unit = Argument(argc, args, 0);
    if (!fn::instance_exists(s, unit)) return Return(result, 0);
    return Return(result, Value::Int64(Member(unit, var::_Cat).Int64() & unit::kCarnivore));
}

// The mask is made anew every step; with the fight evaluation in it, an enemy's mask changes with the aggression
// roll and both units' health.
TaggedValue& kzl_Script_SetMyRelationToPlayer(CInstance* self, CInstance* other, TaggedValue& result, int,
                                              TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetMyRelationToPlayer");
    s.Self(var::_ThePlayerIsMy) = Value::Int64(0);
    const Value player = s.Global(var::PlayerInst);
    if (kzl::CallScript(s, kzl_Script_IsMyEnemy, player)) s.Self(var::_ThePlayerIsMy) = Value::Int64(kPlayerIsEnemy);
    int64_t flag = 0;
    if (kzl::CallScript(s, kzl_Script_IsMyPrey, player, 1)) {
        flag = kPlayerIsPrey;
    } else if (kzl::CallScript(s, kzl_Script_IsMyPred, player, 1)) {
        flag = kPlayerIsPredator;
    }
    if (flag != 0) s.Self(var::_ThePlayerIsMy) = Value::Int64(Value(s.Self(var::_ThePlayerIsMy)).Int64() | flag);
    return Return(result, 0);
}

// Each list is walked from its end, so deleting an entry leaves the positions still to visit in place. An entry -1
// stays.
TaggedValue& kzl_Script_OptimizeDoruzuLists(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_OptimizeDoruzuLists");
    WithEach(s, objects::ObjParentUnit, "kzl_Script_OptimizeDoruzuLists", [&](kzl::Scope& u) {
        for (var::Slot slot : {var::_PreyList, var::_PredList, var::_EnemyList}) {
            const Value list = u.Self(slot);
            if (!(fn::ds_exists(u, list, kListType) && fn::ds_list_size(u, list) > 0)) continue;
            for (int64_t i = fn::ds_list_size(u, list).Int64() - 1; i >= 0; --i) {
                const Value entry = fn::ds_list_find_value(u, list, static_cast<double>(i));
                if (entry != -1 && !fn::instance_exists(u, entry)) {
                    fn::ds_list_delete(u, list, static_cast<double>(i));
                }
            }
        }
    });
    return Return(result, 0);
}
