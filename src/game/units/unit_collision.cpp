#include "game/units/unit_collision.h"

#include <cstdint>

#include "core/game_code.h"
#include "core/runtime_error.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/collision_effects.h"
#include "game/units/food_web.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/vitals.h"
#include "game/utility/sound_channels.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Member;
using kzl::Return;
using kzl::Value;
using encounter::Has;
using encounter::SameObject;

namespace {

// The game states in which nothing meets: paused, done (and not ready, which carries both).
constexpr int64_t kPausedOrDone = 2 | 4;
// Category bits: a bird of prey, and the level's exit.
constexpr int64_t kBirdOfPrey = 0x1;
constexpr int64_t kExit = 0x4000;
// Families: the exit port and the pond.
constexpr int kExitPortFamily = 1;
constexpr int kDrinkingPond = 8;
// The closed exit's sound on the low channel, not repeated within this many milliseconds.
constexpr int kClosedExitSound = sounds::snd_30_blocked_unreachable_clic;
constexpr int kClosedExitRepeat = 10000;
// The player's passage out of the level through the exit.
constexpr int kLeavingThroughExit = 2;
// The player drinks for this part of a second while its hydration is below the sated mark.
constexpr int kDrinkingDivisor = 4;
constexpr double kSated = 95;
constexpr int kDrinkType = 1;
constexpr int kDrinkAnim = 3;
// The element of `_PlayerKbArr` that is not 0 while keys or a gamepad steer the player's animal.
constexpr int kSteeredByKeys = 2;
// A value no unit state takes: the keyboard gate's test against it never ends an encounter.
constexpr int kNoUnitState = 10;

bool InState(const Value& unit, int state) { return Member(unit, var::_UState) == state; }

// The roles from self's point of view: its prey, its predator, or a fight between competitors, where the player
// always attacks and otherwise the bolder unit does (self on a tie). False when nothing is to happen.
bool ChooseRoles(kzl::Scope& s, const Value& me, const Value& them, Encounter& e) {
    if (kzl::CallScript(s, kzl_Script_IsMyPrey, them, 1)) {
        e.attacker = me;
        e.defender = them;
        return true;
    }
    if (kzl::CallScript(s, kzl_Script_IsMyPred, them, 1)) {
        e.attacker = them;
        e.defender = me;
        return true;
    }
    if (!kzl::CallScript(s, kzl_Script_IsMyEnemy, them)) return false;
    if (s.Self(var::_UnitType) == unit::kPlayerKind) {
        e.attacker = me;
        e.defender = them;
        return true;
    }
    if (SameObject(me, them)) return false;
    const Value mine = s.Self(var::_AggressivePerc);
    const Value theirs = Member(them, var::_AggressivePerc);
    if (mine >= theirs && mine > 0) {
        e.attacker = me;
        e.defender = them;
        return true;
    }
    if (theirs >= mine && theirs > 0) {
        e.attacker = them;
        e.defender = me;
        return true;
    }
    return false;
}

// The exit port ends every encounter with it; only the player's animal meeting the port of family 1 does anything:
// it leaves when the exit is open and hears that it is closed otherwise.
void MeetExit(kzl::Scope& a, const Encounter& e) {
    if (!(Member(e.defender, var::_Fam) == kExitPortFamily && e.attackerIsPlayer)) return;
    if (kzl::CallScript(a, kzl_Script_IsPortalOpen)) {
        kzl::SetMember(a.Global(var::PlayerInst), var::_PlayerTransition, kLeavingThroughExit);
    } else {
        kzl::CallScript(a, kzl_Script_PlaySoundLo, kClosedExitSound, kClosedExitRepeat);
    }
}

// The standing player drinks; a thirsty one stays a moment and sees what it gained.
void Drink(kzl::Scope& a, const Encounter& e) {
    const Value gain = kzl::CallScript(a, kzl_Script_UpdateUnitHydration, e.attacker, e.defender);
    if (!(Member(e.attacker, var::_VitalHydration) < kSated)) return;
    kzl::CallScript(a, kzl_Script_SetUnitInactiveCount,
                    unit::WholeDiv(a.Var(builtin_var::room_speed), kDrinkingDivisor), kDrinkType, kDrinkAnim);
    kzl::CallScript(a, kzl_Script_SpawnBonus, 0, 0, gain, 0);
}

// An awake flyer is out of the reach of an attacker that is no bird of prey.
bool OutOfReach(const Encounter& e) {
    return !Has(e.attacker, kBirdOfPrey) && Has(e.defender, unit::kFlyer) && !InState(e.defender, unit::kSleep);
}

// Keys or a gamepad steer the player's animal. Holding space keeps it from eating, and keeps a sleeper, or a
// unit that is no bird of prey when the player is one, from striking it.
bool KeyboardGatePasses(kzl::Scope& a, const Encounter& e, const Value& player) {
    if (e.defenderIsPlayer && Value(a.Global(var::UnivKbSkip))) {
        if (Has(player, kBirdOfPrey) && !Has(e.attacker, kBirdOfPrey)) return false;
        if (InState(e.attacker, unit::kSleep)) return false;
    }
    if (e.attackerIsPlayer) {
        if (Value(a.Global(var::UnivKbSkip))) return false;
        if (!InState(e.defender, unit::kSleep) && Member(player, var::_UState) == kNoUnitState) return false;
        if (OutOfReach(e)) return false;
    }
    return true;
}

// Whether the player's animal aims at the unit: its target exists and is that unit.
bool Targets(kzl::Scope& a, const Value& player, const Value& unit) {
    const Value target = Member(player, var::_TargInst);
    return fn::instance_exists(a, target) && target == unit;
}

// The pointer steers the player's animal: it attacks only the unit it was sent to, and a unit that attacks it
// strikes by whether either of them sleeps, whether the player is a bird of prey and whom it aims at.
bool PointerGatePasses(kzl::Scope& a, const Encounter& e, const Value& player) {
    if (e.attackerIsPlayer) {
        return Targets(a, player, e.defender) && !OutOfReach(e);
    }
    if (!e.defenderIsPlayer) return true;
    if (InState(player, unit::kSleep)) return true;
    if (Has(player, kBirdOfPrey)) return Has(e.attacker, kBirdOfPrey) || Targets(a, player, e.attacker);
    if (InState(e.attacker, unit::kSleep)) return Targets(a, player, e.attacker);
    return true;
}

bool PlayerGatesPass(kzl::Scope& a, const Encounter& e) {
    const Value player = a.Global(var::PlayerInst);
    if (Value(Member(player, var::_PlayerIsDoomed))) return false;
    if (Member(player, var::_PlayerKbArr, kSteeredByKeys) != 0) return KeyboardGatePasses(a, e, player);
    return PointerGatePasses(a, e, player);
}

// Between two other units: a sleeper eats nothing; a flyer does not take its own kind, nor a unit also in the air;
// a unit that cannot fly does not reach an awake flyer.
bool UnitGatesPass(const Encounter& e) {
    if (InState(e.attacker, unit::kSleep)) return false;
    if (Has(e.attacker, unit::kFlyer)) {
        return !SameObject(e.attacker, e.defender) &&
               !(InState(e.attacker, unit::kFly) && InState(e.defender, unit::kFly));
    }
    return !(Has(e.defender, unit::kFlyer) && !InState(e.defender, unit::kSleep));
}

// The encounter as the attacker, from the exit port on.
void Meet(kzl::Scope& a, const Encounter& e) {
    if (Has(e.defender, kExit)) {
        MeetExit(a, e);
        return;
    }
    if (e.attackerIsPlayer && a.Var(builtin_var::speed) == 0 && Member(e.defender, var::_Fam) == kDrinkingPond) {
        Drink(a, e);
        return;
    }
    if (Member(e.defender, var::_InactiveCount) > 0) return;
    if (Value(Member(e.attacker, var::_SignalNPCAtNest)) || Value(Member(e.defender, var::_SignalNPCAtNest))) return;
    if (e.playerInvolved ? !PlayerGatesPass(a, e) : !UnitGatesPass(e)) return;
    UnitCollision_TakeEffect(a, e);
}

}  // namespace

TaggedValue& kzl_Script_UnitCollision(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitCollision");
    Return(result, 0);
    if (other == nullptr) {
        Error_Raise("UnitCollision runs as a unit's collision event: there is no other unit");
        return result;
    }
    if ((Value(s.Global(var::GState)).Int64() & kPausedOrDone) != 0) return result;
    const Value me = s.Var(builtin_var::id);
    const Value them = static_cast<double>(other->id);
    if (s.Self(var::_UnitType) != unit::kPlayerKind) {
        if (Member(them, var::_UnitType) == unit::kPlayerKind) return result;
        if (me < them) return result;
    }
    Encounter e;
    e.attacker = unit::kNoone;
    e.defender = unit::kNoone;
    if (!ChooseRoles(s, me, them, e)) return result;
    if (Member(e.attacker, var::_InactiveCount) > 0) return result;
    if (Value(s.Self(var::_NPCIsExiting)) || Value(Member(them, var::_NPCIsExiting))) return result;
    e.attackerIsPlayer = Member(e.attacker, var::_UnitType) == unit::kPlayerKind;
    e.defenderIsPlayer = Member(e.defender, var::_UnitType) == unit::kPlayerKind;
    e.playerInvolved = e.attackerIsPlayer || e.defenderIsPlayer;
    WithEach(s, e.attacker, "kzl_Script_UnitCollision", [&](kzl::Scope& a) { Meet(a, e); });
    return result;
}
