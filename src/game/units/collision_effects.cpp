#include "game/units/collision_effects.h"

#include <cstdint>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/board_view.h"
#include "game/units/npc_forced_pause.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/vitals.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"

using kzl::Member;
using kzl::SetMember;
using kzl::Value;
using encounter::Has;
using encounter::SameObject;
using unit::WholeDiv;

namespace {

constexpr const char* kEncounterName = "kzl_Script_UnitCollision";

// Category bits: a bird of prey, a venomous unit, and the large grazers that leave no marks on their own kind.
constexpr int64_t kBirdOfPrey = 0x1;
constexpr int64_t kVenomous = 0x80;
constexpr int64_t kGrazerVariant = 0x100;
constexpr int64_t kGrazer = 0x1000;
// Venom slows a unit by this many steps while it is slowed less; the player's slowing power-up by far more.
constexpr int kVenomSlowDown = 5;
constexpr int kPowerupSlowDown = 60;
// The player's power-up that slows whoever it fights, by its place in `_PlayerPowerupCountArr`.
constexpr int kSlowingPowerup = 6;
// The behaviour programme's sleep.
constexpr int kSleepBehaviour = 2;
// A bird of prey grabs units of a family above 13 and below 17 with health above 1 and below 50, while its own
// vitals are above 12.
constexpr int kGrabbedFamilyAbove = 13;
constexpr int kGrabbedFamilyBelow = 17;
constexpr double kGrabbedHealthAbove = 1;
constexpr double kGrabbedHealthBelow = 50;
constexpr double kGrabberLowVitals = 12;
// Kinds and animations of the inactive periods: the eater's and the victim's; the meal's two animations.
constexpr int kEaterType = 1;
constexpr int kVictimType = 2;
constexpr int kFightAnim = 1;
constexpr int kVictimAnim = 2;
constexpr int kStillAnim = 3;
// The player's meal of a weak unit (experience factor times defence below this) lasts at most 1.9 times the
// victim's period; at or below the low-vitals mark the player waits longer.
constexpr double kWeakUnit = 5;
constexpr double kWeakMealFactor = 1.9;
constexpr double kPlayerLowVitals = 15;
// Vitals at or below this count as spent; the steps until a spent unit breaks apart, a food source at once.
constexpr double kVitalSpent = 0.999;
constexpr int kDeathAlarm = 11;
constexpr int kBeatenSteps = 10;
constexpr int kEatenSteps = 1;
// Injury marks: the defender of another look, or both units of the same look.
constexpr double kInjuredOther = 0.7;
constexpr double kInjuredAlike = 0.3;
// A bird of prey at or below this vital mark loses the player's target marker.
constexpr double kMarkerLowVitals = 20;

bool IsImmovable(kzl::Scope& a, const Value& unit) {
    return static_cast<bool>(kzl::CallScript(a, kzl_Script_IsImmovable, unit));
}
bool IsLow(kzl::Scope& a, const Value& unit, double level) {
    return static_cast<bool>(kzl::CallScript(a, kzl_Script_IsLowVitals, unit, level));
}
void AddTo(const Value& unit, var::Slot slot, int amount) {
    SetMember(unit, slot, Member(unit, slot) + amount);
}
void SetInactive(kzl::Scope& s, const Value& count, int type, int anim) {
    kzl::CallScript(s, kzl_Script_SetUnitInactiveCount, count, type, anim);
}
// SetUnitInactiveCount run as the defender.
void SetDefenderInactive(kzl::Scope& a, const Value& defender, const Value& count, int type, int anim) {
    WithEach(a, defender, kEncounterName, [&](kzl::Scope& d) { SetInactive(d, count, type, anim); });
}

// The biter slows its victim while the victim is slowed less than venom does, and poisons it unless it is
// venomous too.
void Venom(const Value& biter, const Value& bitten) {
    if (!Has(biter, kVenomous) || !(Member(bitten, var::_SignalMotionSlowDown) < kVenomSlowDown)) return;
    AddTo(bitten, var::_SignalMotionSlowDown, kVenomSlowDown);
    if (!Has(bitten, kVenomous)) SetMember(bitten, var::_Poisoned, 1);
}

// A sleeper's sleep ends within a second; answers whether it was cut short.
bool Wake(kzl::Scope& a, const Value& unit) {
    if (!(Member(unit, var::_BhvState) == kSleepBehaviour && Member(unit, var::_BhvCount) > 0)) return false;
    SetMember(unit, var::_BhvCount, a.Var(builtin_var::room_speed));
    return true;
}

// A unit worth no score changes no vitals; only a food source among them keeps both units still.
void MeetWorthless(kzl::Scope& a, const Encounter& e) {
    if (!Has(e.defender, unit::kImmobileFood)) return;
    SetDefenderInactive(a, e.defender, Member(e.defender, var::_PreyInactiveMax), kVictimType, kStillAnim);
    const Value eating = Member(e.attacker, var::_PredInactiveMax);
    SetInactive(a, kzl::CallScript(a, kzl_Script_Iff, IsImmovable(a, e.defender), WholeDiv(eating, 2), eating),
                kEaterType, kStillAnim);
}

// A bird of prey carries off small prey of families 14 to 16 that is hurt but alive, never with the player
// involved and not while its own vitals are low.
void Grab(kzl::Scope& a, const Encounter& e) {
    const Value family = Member(e.defender, var::_Fam);
    const Value health = Member(e.defender, var::_VitalHealth);
    if (!Has(e.attacker, kBirdOfPrey) || !(family > kGrabbedFamilyAbove && family < kGrabbedFamilyBelow) ||
        Has(e.defender, unit::kImmobileFood) || e.playerInvolved || IsLow(a, e.attacker, kGrabberLowVitals) ||
        !(health > kGrabbedHealthAbove && health < kGrabbedHealthBelow)) {
        return;
    }
    SetMember(e.attacker, var::_GrabbedInst, e.defender);
    SetMember(e.defender, var::_GrabberInst, e.attacker);
}

// The eater stays with its meal and the victim lies still; the player's own period replaces the eater's or the
// victim's where a rule applies, and its slowing power-up slows the unit it fights.
void KeepStill(kzl::Scope& a, const Encounter& e) {
    SetDefenderInactive(a, e.defender, Member(e.defender, var::_PreyInactiveMax), kVictimType, kVictimAnim);
    const bool immovable = IsImmovable(a, e.defender);
    SetInactive(a, a.Self(var::_PredInactiveMax), kEaterType, immovable ? kStillAnim : kFightAnim);
    if (e.attackerIsPlayer) {
        const Value eating = a.Self(var::_PredInactiveMax);
        if (immovable) {
            SetInactive(a, WholeDiv(eating, 8), kEaterType, kStillAnim);
        } else if (Member(e.defender, var::_HPXpFactor) * Member(e.defender, var::_HPDefense) < kWeakUnit) {
            const Value victims = Value(kWeakMealFactor) * Member(e.defender, var::_PreyInactiveMax);
            SetInactive(a, fn::min(a, victims, WholeDiv(eating, 2)), kEaterType, kStillAnim);
        } else if (IsLow(a, e.attacker, kPlayerLowVitals)) {
            // A weakened player lies low as a victim does, a bird of prey for its whole period.
            const Value lying = kzl::CallScript(a, kzl_Script_Iff, Has(e.attacker, kBirdOfPrey), eating,
                                                WholeDiv(eating, 4));
            SetInactive(a, lying, kVictimType, kStillAnim);
        }
        if (Member(e.attacker, var::_PlayerPowerupCountArr, kSlowingPowerup) > 0) {
            AddTo(e.defender, var::_SignalMotionSlowDown, kPowerupSlowDown);
        }
    } else if (e.defenderIsPlayer) {
        if (IsLow(a, e.defender, kPlayerLowVitals)) {
            const Value lying = Member(e.defender, var::_PreyInactiveMax);
            SetDefenderInactive(
                a, e.defender,
                kzl::CallScript(a, kzl_Script_Iff, Has(e.defender, kBirdOfPrey), lying, WholeDiv(lying, 4)),
                kVictimType, kStillAnim);
        }
        if (Member(e.defender, var::_PlayerPowerupCountArr, kSlowingPowerup) > 0) {
            AddTo(e.attacker, var::_SignalMotionSlowDown, kPowerupSlowDown);
        }
    }
}

// Alarm 11 of a unit other than the player's animal: it breaks apart in 10 steps once a vital is spent, an eaten
// food source at the next step. The unit the player beat, or that struck the player, starts its forced pause afresh.
void SetDeathAlarm(kzl::Scope& a, const Value& unit, bool foodGoes, bool pausedByPlayer) {
    WithEach(a, unit, kEncounterName, [&](kzl::Scope& u) {
        if (IsLow(u, unit, kVitalSpent)) u.SetVar(builtin_var::alarm, kBeatenSteps, kDeathAlarm);
        if (foodGoes && Has(unit, unit::kImmobileFood)) u.SetVar(builtin_var::alarm, kEatenSteps, kDeathAlarm);
        if (pausedByPlayer) kzl::CallScript(u, kzl_Script_ResetNPCForcedPause);
    });
}

void SetDeathTimer(kzl::Scope& a, const Encounter& e) {
    if (Member(e.defender, var::_UnitType) == unit::kUnitKind) {
        SetDeathAlarm(a, e.defender, true, e.attackerIsPlayer);
    } else if (Member(e.attacker, var::_UnitType) == unit::kUnitKind) {
        SetDeathAlarm(a, e.attacker, false, e.defenderIsPlayer);
    }
}

// A unit of another look is marked on the defender only; two of the same look mark each other, unless the
// attacker is a large grazer.
void MarkInjuries(const Encounter& e) {
    if (Member(e.defender, var::_Spec) != Member(e.attacker, var::_Spec)) {
        SetMember(e.defender, var::_InjuredAlpha, kInjuredOther);
    } else if (!Has(e.attacker, kGrazer) && !Has(e.attacker, kGrazerVariant)) {
        SetMember(e.attacker, var::_InjuredAlpha, kInjuredAlike);
        SetMember(e.defender, var::_InjuredAlpha, kInjuredAlike);
    }
}

}  // namespace

void UnitCollision_TakeEffect(kzl::Scope& a, const Encounter& e) {
    Venom(e.attacker, e.defender);
    Venom(e.defender, e.attacker);
    const bool defenderWoken = !Has(e.defender, unit::kImmobileFood) && Wake(a, e.defender);
    const bool attackerWoken = Wake(a, e.attacker);
    const bool threatened = static_cast<bool>(Member(e.defender, var::_SignalThreatRecently));
    if (Member(e.attacker, var::_UnitType) == unit::kUnitKind && threatened) return;
    if (Member(e.defender, var::_ScorePart) == 0) {
        MeetWorthless(a, e);
        return;
    }
    if (!IsImmovable(a, e.defender)) {
        SetMember(e.attacker, var::_CollisionInst, e.defender);
        SetMember(e.defender, var::_CollisionInst, e.attacker);
    }
    const Value health = kzl::CallScript(a, kzl_Script_UpdateUnitHealth, e.attacker, e.defender,
                                         attackerWoken ? 1 : 0, defenderWoken ? 1 : 0);
    const Value food = kzl::CallScript(a, kzl_Script_UpdateUnitFood, e.attacker, e.defender);
    const Value hydration = kzl::CallScript(a, kzl_Script_UpdateUnitHydration, e.attacker, e.defender);
    Grab(a, e);
    KeepStill(a, e);
    if (Member(e.defender, var::_XSpeed) != 0 && !SameObject(e.attacker, e.defender)) {
        SetMember(e.attacker, var::_ImageIndexDust, 0);
    }
    SetDeathTimer(a, e);
    MarkInjuries(e);
    if (e.playerInvolved && (health > 0 || food > 0 || hydration > 0)) {
        kzl::CallScript(a, kzl_Script_SpawnBonus, health, food, hydration, 0);
    }
    if (Has(e.defender, kBirdOfPrey) && (e.defenderIsPlayer || IsLow(a, e.defender, kMarkerLowVitals))) {
        kzl::CallScript(a, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
    }
}
