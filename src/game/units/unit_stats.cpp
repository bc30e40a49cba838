#include "game/units/unit_stats.h"

#include <utility>

#include "core/game_code.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/text_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// The look every unit object starts with, and the wish for a look that repeats within a step.
constexpr int kDefaultSpec = 242;
constexpr int kRepeatableSpec = 225;
// Power-up types that strengthen the player's attack (3), defence (4) or both (7).
constexpr int kPowerupAttack = 3;
constexpr int kPowerupDefense = 4;
constexpr int kPowerupBoth = 7;

// A statistic kept within 0 to 100, as a number or as its percent text.
Value Stat(kzl::Scope& s, const Value& percent, const Value& asText) {
    const Value v = fn::clamp(s, percent, 0, 100);
    if (asText) return kzl::CallScript(s, kzl_Script_GetFormattedPercent, v);
    return v;
}

// The player's power-up count of a type is above 0.
bool PlayerHasPowerup(kzl::Scope& s, int type) {
    return Member(s.Global(var::PlayerInst), var::_PlayerPowerupCountArr, type) > 0;
}

// unit is the player's animal. A player whose animal is gone matches no unit.
bool IsPlayer(kzl::Scope& s, const Value& unit) {
    const Value player = s.Global(var::PlayerInst);
    return fn::instance_exists(s, player) &&
           kzl::TargetVar(Value_GetInt32(unit.Raw()), builtin_var::id) ==
               kzl::TargetVar(Value_GetInt32(player.Raw()), builtin_var::id);
}

}  // namespace

TaggedValue& kzl_Script_GetStatAcuity(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetStatAcuity");
    return Return(result, Stat(s, fn::round(s, Value(100) * s.Self(var::_Vision) / 576), Argument(argc, args, 0)));
}

// The player's health, whatever unit runs it.
TaggedValue& kzl_Script_GetStatHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetStatHealth");
    const Value health = fn::round(s, Member(s.Global(var::PlayerInst), var::_VitalHealth));
    return Return(result, Stat(s, health, Argument(argc, args, 0)));
}

TaggedValue& kzl_Script_GetStatSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetStatSpeed");
    const Value speed = fn::round(s, (Value(s.Self(var::_XSpeed)) + s.Self(var::_YSpeed)) * 100 / 2 / 3);
    return Return(result, Stat(s, speed, Argument(argc, args, 0)));
}

// Strength has no figure of its own yet.
TaggedValue& kzl_Script_GetStatStrength(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetStatStrength");
    return Return(result, 0);
}

// Health weighs most, then food, then water; read from the first instance the unit selects.
TaggedValue& kzl_Script_GetUnitEnergy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitEnergy");
    const Value unit = Argument(argc, args, 0);
    Value energy = 0;
    if (!fn::instance_exists(s, unit)) return Return(result, energy);
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, Value_GetInt32(unit.Raw())) > 0) {
        kzl::Scope w(withSelf, withOther, "kzl_Script_GetUnitEnergy");
        energy = fn::round(w, Value(0.7) * w.Self(var::_VitalHealth) + Value(0.2) * w.Self(var::_VitalFood) +
                                  Value(0.1) * w.Self(var::_VitalHydration));
    }
    With_End(&it, &withSelf, &withOther);
    return Return(result, energy);
}

// The look of the unit being created, from the sprites its object may take and the look wished for it.
TaggedValue& kzl_Script_GetStandardSpec(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetStandardSpec");
    const Value list = s.Self(var::_SpecList);
    if (fn::ds_list_empty(s, list)) return Return(result, kDefaultSpec);
    const Value spec = s.Global(var::PreseteSpec);
    if (spec == kRepeatableSpec) {
        return Return(result, kzl::CallScript(s, kzl_Script_GetSemiRandomListItem, list, s.Global(var::HeartBeat)));
    }
    if (spec == kDefaultSpec) return Return(result, kzl::CallScript(s, kzl_Script_GetRandomListItem, list));
    if (kzl::CallScript(s, kzl_Script_IsInList, list, spec)) {
        if (fn::sprite_exists(s, spec)) return Return(result, spec);
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_ELog,
                            Value("@GetStandardSpec() DIAGN: ") + "Sprite Not Found for " + s.Self(var::_Tag) +
                                " Sprite: " + fn::string(s, spec));
        }
        return Return(result, kDefaultSpec);
    }
    return Return(result, kzl::CallScript(s, kzl_Script_GetRandomListItem, list));
}

// The bonus of a pack animal (the running unit) at difficulty 1 and 2; a count that is not whole matches no row.
TaggedValue& kzl_Script_GetPackStrength(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetPackStrength");
    const Value n = fn::clamp(s, Argument(argc, args, 0), 1, 10);
    if (n == 1 || s.Global(var::CfgMode) == 0 || !unit::HasBit(s.Self(var::_Cat), unit::kPackAnimal)) return Return(result, n);
    constexpr std::pair<int, int> kFactors[] = {{2, 3}, {3, 5}, {4, 8}, {5, 11}, {6, 14},
                                                {7, 18}, {8, 18}, {9, 18}, {10, 18}};
    for (const auto& [count, factor] : kFactors) {
        if (n == count) return Return(result, factor);
    }
    return Return(result, n);
}

// A weak running unit keeps away from a unit that can hurt it; food sources frighten nobody.
TaggedValue& kzl_Script_GetTooWeakToFight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetTooWeakToFight");
    const Value unit = Argument(argc, args, 0);
    const bool tooWeak = fn::instance_exists(s, unit) && !unit::HasBit(Member(unit, var::_Cat), unit::kImmobileFood) &&
                         s.Self(var::_VitalHealth) < 15 &&
                         !(Member(unit, var::_HPAttack) * Member(unit, var::_HPXpFactor) < 10);
    return Return(result, tooWeak ? 1 : 0);
}

// The defence figure grows with the attack too, so damage rises with attack roughly linearly, not with its
// square. Two animals of one species fight at a twentieth of that, scaled by the running unit's aggressiveness.
TaggedValue& kzl_Script_GetUnitDamage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitDamage");
    const Value attacker = Argument(argc, args, 0);
    const Value defender = Argument(argc, args, 1);
    const Value diagn = s.Global(var::Diagn);
    const Value prefix = "@GetUnitDamage() DIAGN: ";
    if (!(fn::instance_exists(s, attacker) && fn::instance_exists(s, defender))) {
        if (diagn) {
            kzl::CallScript(s, kzl_Script_WLog, prefix + "instance does not exist: attackerInst:", attacker,
                            "defenderInst:", defender);
        }
        return Return(result, 0);
    }
    const int32_t a = Value_GetInt32(attacker.Raw());
    const int32_t d = Value_GetInt32(defender.Raw());
    const Value attackerObject = kzl::TargetVar(a, builtin_var::object_index);
    const Value defenderObject = kzl::TargetVar(d, builtin_var::object_index);
    if (!(fn::object_get_parent(s, attackerObject) == objects::ObjParentUnit &&
          fn::object_get_parent(s, defenderObject) == objects::ObjParentUnit)) {
        if (diagn) {
            kzl::CallScript(s, kzl_Script_ELog, prefix + "unit instance is not a valid NPC, attackerInst:", attacker,
                            "defenderInst:", defender);
        }
        return Return(result, 0);
    }
    Value xa = Member(attacker, var::_HPXpFactor);
    Value xd = Member(defender, var::_HPXpFactor);
    const Value attack = Member(attacker, var::_HPAttack);
    if (IsPlayer(s, attacker)) {
        if (PlayerHasPowerup(s, kPowerupAttack)) xa += 5;
        if (PlayerHasPowerup(s, kPowerupBoth)) xa += 20;
    }
    Value attackFigure = xa * (attack * attack);
    if (IsPlayer(s, defender)) {
        if (PlayerHasPowerup(s, kPowerupDefense)) xd += 5;
        if (PlayerHasPowerup(s, kPowerupBoth)) xd += 20;
    }
    const Value defenseFigure = xd * (attack + Member(defender, var::_HPDefense));
    if (defenseFigure == 0) {
        if (diagn) {
            kzl::CallScript(s, kzl_Script_ELog,
                            prefix + "DIAGN: Attack and Defense yielded 0 between Attacker: " +
                                Member(attacker, var::_Tag) + " And Defender: " + Member(defender, var::_Tag));
        }
        return Return(result, 0);
    }
    if (attackerObject == defenderObject) {
        attackFigure = (attackFigure * 0.05) * (Value(s.Self(var::_AggressivePerc)) / 100);
    }
    return Return(result, fn::round(s, attackFigure / defenseFigure));
}

TaggedValue& kzl_Script_GetUnitSpeedUpgrade(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitSpeedUpgrade");
    const Value speed = Argument(argc, args, 0);
    constexpr std::pair<var::Slot, var::Slot> kUpgrades[] = {
        {var::SPEED_WALK, var::SPEED_RUN},  {var::SPEED_RUN, var::SPEED_FAST},    {var::SPEED_SLOW, var::SPEED_WALK},
        {var::SPEED_SLUG, var::SPEED_SLOW}, {var::SPEED_MOLASS, var::SPEED_SLUG},
    };
    for (const auto& [from, to] : kUpgrades) {
        if (speed == s.Global(from)) return Return(result, s.Global(to));
    }
    return Return(result, speed);
}

// Downgrading stops at SPEED_SLOW: a slowed unit never drops below half its walking speed this way.
TaggedValue& kzl_Script_GetUnitSpeedDowngrade(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitSpeedDowngrade");
    const Value speed = Argument(argc, args, 0);
    constexpr std::pair<var::Slot, var::Slot> kDowngrades[] = {
        {var::SPEED_WALK, var::SPEED_SLOW}, {var::SPEED_RUN, var::SPEED_WALK}, {var::SPEED_FAST, var::SPEED_RUN}};
    for (const auto& [from, to] : kDowngrades) {
        if (speed == s.Global(from)) return Return(result, s.Global(to));
    }
    return Return(result, speed);
}
