#include "game/units/vitals.h"

#include <cstdint>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/food_web.h"
#include "game/units/player_score.h"
#include "game/units/unit_codes.h"
#include "game/utility/with_each.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_stats.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// Families (`_Fam`) the exchanges tell apart.
constexpr int kPowerupFamily = 3;
constexpr int kPondFamily = 8;
constexpr int kPlantFamily = 10;
constexpr int kFruitFamily = 11;
// The sprites of the power-ups that report a bonus when bitten, eaten or drunk.
constexpr int kHealthPowerup = 46;
constexpr int kFoodPowerup = 44;
constexpr int kHydrationPowerup = 47;
constexpr int kPowerupBonus = 5;
// `_ThePlayerIsMy` flag: the player's animal is this unit's competitor.
constexpr int64_t kPlayerIsEnemy = 8;
// The player's defence power-up (its count in `_PlayerPowerupCountArr`), and the most health the player loses in
// one exchange without and with it.
constexpr int kDefencePowerup = 4;
constexpr int kDamageCap = 10;
constexpr int kShieldedDamageCap = 1;
// Vitals at or below this count as spent.
constexpr double kSpent = 0.999;
// The health the player keeps when it and its opponent fall together.
constexpr double kRescuedHealth = 2.999;
// Sounds.
constexpr int kChewSounds[] = {sounds::snd_13_eat_bite_with_no_gain, sounds::snd_14_eat_bite_with_no_gain};
constexpr int kFruitSound = sounds::snd_17_eating_fruit;
constexpr int kSmallPreySound = sounds::snd_18_carnivore_eats_small_pre;
constexpr int kLargePreySound = sounds::snd_19_carnivore_eats_other_pre;
constexpr int kPlantSound = sounds::snd_21_eating_plants;
constexpr int kDrinkSound = sounds::snd_22_drinking_at_a_pond;
constexpr int kDrinkHoldOff = 1000;
// The bite value up to which a carnivore's meal counts as small prey.
constexpr int kSmallPrey = 5;

using unit::WholeDiv;

bool IsPlayerUnit(const Value& unit) { return Member(unit, var::_UnitType) == unit::kPlayerKind; }

bool IsFoodSource(const Value& unit) { return unit::HasBit(Member(unit, var::_Cat), unit::kImmobileFood); }

// Runs setter(vital + amount) in the context of the unit.
void AddToVital(kzl::Scope& s, const Value& unit, var::Slot vital, CompiledScript setter, const Value& amount,
                const char* name) {
    WithEach(s, unit, name, [&](kzl::Scope& u) { kzl::CallScript(u, setter, Value(u.Self(vital)) + amount); });
}

// Stores the clamped value; a gain above 2 heals one health point per whole 10 gained.
void SetHealingVital(kzl::Scope& s, var::Slot vital, const Value& value) {
    const Value old = s.Self(vital);
    s.Self(vital) = fn::clamp(s, value, 0, 100);
    const Value gain = Value(s.Self(vital)) - old;
    if (gain > 2) {
        kzl::CallScript(s, kzl_Script_SetUnitHealth, Value(s.Self(var::_VitalHealth)) + WholeDiv(gain, 10));
    }
}

// The most health the player loses in one exchange: less while its defence power-up runs.
Value DamageCap(const Value& player) {
    return Member(player, var::_PlayerPowerupCountArr, kDefencePowerup) > 0 ? kShieldedDamageCap : kDamageCap;
}

// The score of the player's exchange with an animal: its whole value when the player kills it; otherwise, with a
// competitor a flat 2 or -2, with any other unit its bite value or -5, by whether the player dealt at least the
// damage it took.
Value ExchangeScore(const Value& opponent, bool killed, bool dealtAtLeastTaken) {
    if (killed) return Member(opponent, var::_ScoreMax);
    const bool competitor = unit::HasBit(Member(opponent, var::_ThePlayerIsMy), kPlayerIsEnemy);
    if (dealtAtLeastTaken) return competitor ? Value(2) : Member(opponent, var::_ScorePart);
    return competitor ? -2 : -5;
}

// Each spent side of an exchange between animals feeds the other with its whole value div the divisor, plus the
// extra.
void FeedOnSpent(kzl::Scope& s, const Value& a, const Value& b, var::Slot vital, CompiledScript setter,
                 int divisor, int extra, const char* name) {
    if (kzl::CallScript(s, kzl_Script_IsLowVitals, b, kSpent)) {
        AddToVital(s, a, vital, setter, WholeDiv(Member(b, var::_ScoreMax), divisor) + extra, name);
    }
    if (kzl::CallScript(s, kzl_Script_IsLowVitals, a, kSpent)) {
        AddToVital(s, b, vital, setter, WholeDiv(Member(a, var::_ScoreMax), divisor) + extra, name);
    }
}

// What the player's animal gained of the vital since the values remembered; 0 when neither unit is the player.
Value PlayerGain(const Value& a, const Value& b, var::Slot vital, const Value& oldA, const Value& oldB) {
    if (IsPlayerUnit(a)) return Member(a, vital) - oldA;
    if (IsPlayerUnit(b)) return Member(b, vital) - oldB;
    return 0;
}

// The sound of the player's meal; none for a meal the table does not cover, reported when diagnosing.
void PlayEatingSound(kzl::Scope& s, const Value& eater, const Value& eaten, const Value& gain) {
    const Value family = Member(eaten, var::_Fam);
    Value sound;
    if (gain <= 0) {
        sound = fn::choose(s, kChewSounds[0], kChewSounds[1]);
    } else if (family == kFruitFamily) {
        sound = kFruitSound;
    } else if (family == kPlantFamily) {
        sound = kPlantSound;
    } else if (kzl::CallScript(s, kzl_Script_IsCarnivore, eater)) {
        sound = Member(eaten, var::_ScorePart) <= kSmallPrey ? kSmallPreySound : kLargePreySound;
    } else {
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_WLog,
                            Value("DIAGN: Snd for GetFood of ") + Member(eaten, var::_Tag) + " not found");
        }
        return;
    }
    kzl::CallScript(s, kzl_Script_PlaySoundHi, sound, 0, 1.0);
}

}  // namespace

TaggedValue& kzl_Script_SetUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitHealth");
    s.Self(var::_VitalHealth) = fn::clamp(s, Argument(argc, args, 0), 0, 100);
    return result;
}

TaggedValue& kzl_Script_SetUnitStamina(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitStamina");
    s.Self(var::_VitalStamina) = fn::clamp(s, Argument(argc, args, 0), 0, 100);
    return result;
}

TaggedValue& kzl_Script_SetUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitFood");
    SetHealingVital(s, var::_VitalFood, Argument(argc, args, 0));
    return result;
}

TaggedValue& kzl_Script_SetUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitHydration");
    SetHealingVital(s, var::_VitalHydration, Argument(argc, args, 0));
    return result;
}

// Computer-controlled units fight at a quarter of their damage. The player never loses more than the cap in one
// exchange, and what it deals shrinks in the same ratio; a food source takes no bite damage. Biting a power-up
// other than the health one changes nothing at all. When the player and its opponent fall together in an
// exchange that scores, the player survives.
TaggedValue& kzl_Script_UpdateUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    constexpr const char* kName = "kzl_Script_UpdateUnitHealth";
    kzl::Scope s(self, other, kName);
    const Value a = Argument(argc, args, 0);
    const Value b = Argument(argc, args, 1);
    Value damageA = Argument(argc, args, 3) ? Value(0) : kzl::CallScript(s, kzl_Script_GetUnitDamage, b, a);
    Value damageB = Argument(argc, args, 2) || IsFoodSource(b) ? Value(0)
                                                               : kzl::CallScript(s, kzl_Script_GetUnitDamage, a, b);
    Value bonus = 0;
    Value score = 0;
    const bool aIsPlayer = IsPlayerUnit(a);
    const bool bIsPlayer = IsPlayerUnit(b);
    if (!aIsPlayer) {
        if (!bIsPlayer) {
            damageB = damageB / 4;
            damageA = damageA / 4;
        } else {
            const Value cap = DamageCap(b);
            if (damageB > cap) {
                damageA = fn::round(s, cap * damageA / damageB);
                damageB = cap;
            }
            score = ExchangeScore(a, Member(a, var::_VitalHealth) - damageA <= 0, damageB <= damageA);
        }
    } else {
        const Value cap = DamageCap(a);
        if (damageA > cap) {
            damageB = fn::round(s, cap * damageB / damageA);
            damageA = cap;
        }
        if (IsFoodSource(b)) {
            if (Member(b, var::_Fam) == kPowerupFamily) {
                if (Member(b, var::_Spec) != kHealthPowerup) return Return(result, 0);
                bonus = kPowerupBonus;
            }
            score = Member(b, var::_ScorePart);
        } else {
            score = ExchangeScore(b, Member(b, var::_VitalHealth) - damageB <= 0, damageB >= damageA);
        }
        // A fight shortens the player's stun to at most its prey period.
        const Value stunMax = Member(a, var::_PreyInactiveMax);
        if (Member(a, var::_InactiveCount) > stunMax) kzl::SetMember(a, var::_InactiveCount, stunMax);
    }
    AddToVital(s, a, var::_VitalHealth, kzl_Script_SetUnitHealth, Value(0) - damageA, kName);
    AddToVital(s, b, var::_VitalHealth, kzl_Script_SetUnitHealth, Value(0) - damageB, kName);
    if (score != 0) {
        const bool bothFell = Member(a, var::_VitalHealth) < kSpent && Member(b, var::_VitalHealth) < kSpent;
        for (const auto& [unit, isPlayer] : {std::pair{a, aIsPlayer}, std::pair{b, bIsPlayer}}) {
            if (!(bothFell && isPlayer)) continue;
            WithEach(s, unit, kName,
                          [](kzl::Scope& p) { kzl::CallScript(p, kzl_Script_SetUnitHealth, kRescuedHealth); });
        }
        kzl::CallScript(s, kzl_Script_UpdatePlayerScore, score, 0);
    }
    return Return(result, bonus);
}

// A food source feeds half its bite value; two animals feed on whichever of them is spent, at half its whole value.
// A power-up only reports the food one's bonus.
TaggedValue& kzl_Script_UpdateUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    constexpr const char* kName = "kzl_Script_UpdateUnitFood";
    kzl::Scope s(self, other, kName);
    const Value a = Argument(argc, args, 0);
    const Value b = Argument(argc, args, 1);
    if (!(fn::instance_exists(s, a) && fn::instance_exists(s, b))) return Return(result, 0);
    const Value oldA = Member(a, var::_VitalFood);
    const Value oldB = Member(b, var::_VitalFood);
    if (IsFoodSource(b)) {
        if (Member(b, var::_Fam) == kPowerupFamily) {
            return Return(result, Member(b, var::_Spec) == kFoodPowerup ? kPowerupBonus : 0);
        }
        AddToVital(s, a, var::_VitalFood, kzl_Script_SetUnitFood, WholeDiv(Member(b, var::_ScorePart), 2), kName);
    } else {
        FeedOnSpent(s, a, b, var::_VitalFood, kzl_Script_SetUnitFood, 2, 0, kName);
    }
    const Value gain = PlayerGain(a, b, var::_VitalFood, oldA, oldB);
    if (IsPlayerUnit(a) || IsPlayerUnit(b)) PlayEatingSound(s, a, b, gain);
    return Return(result, gain);
}

// A pond restores half the missing hydration, at least 2 points; ponds carry the food-source bit but are told
// apart first. A food source gives its full bite value, a spent animal a sixth of its whole value and a point.
// Only the player's drink is heard, and not when it tops the player up.
TaggedValue& kzl_Script_UpdateUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    constexpr const char* kName = "kzl_Script_UpdateUnitHydration";
    kzl::Scope s(self, other, kName);
    const Value a = Argument(argc, args, 0);
    const Value b = Argument(argc, args, 1);
    if (!(fn::instance_exists(s, a) && fn::instance_exists(s, b))) return Return(result, 0);
    const Value oldA = Member(a, var::_VitalHydration);
    const Value oldB = Member(b, var::_VitalHydration);
    if (Member(b, var::_Fam) == kPondFamily) {
        const Value gain = fn::clamp(s, (Value(100) - oldA) / 2, 2, 100);
        const Value drunk = oldA + gain;
        AddToVital(s, a, var::_VitalHydration, kzl_Script_SetUnitHydration, gain, kName);
        if (IsPlayerUnit(a) && drunk < 99) kzl::CallScript(s, kzl_Script_PlaySoundHi, kDrinkSound, kDrinkHoldOff, 1.0);
    } else if (IsFoodSource(b)) {
        if (Member(b, var::_Fam) == kPowerupFamily) {
            return Return(result, Member(b, var::_Spec) == kHydrationPowerup ? kPowerupBonus : 0);
        }
        AddToVital(s, a, var::_VitalHydration, kzl_Script_SetUnitHydration, Member(b, var::_ScorePart), kName);
    } else {
        FeedOnSpent(s, a, b, var::_VitalHydration, kzl_Script_SetUnitHydration, 6, 1, kName);
    }
    return Return(result, PlayerGain(a, b, var::_VitalHydration, oldA, oldB));
}
