// What an encounter between two units does once it takes place: venom both ways, cut-short sleep, the fight with
// its health, food and hydration exchange, a bird of prey grabbing small prey, the inactivity that keeps the eater
// at its meal and the victim still (the player's own timing where it takes part), the death timer of a beaten unit,
// injury marks, the player's bonus pop-up and the removal of its target marker.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"

// The two units of an encounter, chosen from the colliding pair, and the player's part in it.
struct Encounter {
    kzl::Value attacker;
    kzl::Value defender;
    bool attackerIsPlayer = false;
    bool defenderIsPlayer = false;
    bool playerInvolved = false;
};

namespace encounter {

// Whether the unit's category has the bit; whether two units are instances of one object.
inline bool Has(const kzl::Value& unit, int64_t bit) { return unit::HasBit(kzl::Member(unit, var::_Cat), bit); }
inline bool SameObject(const kzl::Value& a, const kzl::Value& b) {
    return kzl::TargetVar(a, builtin_var::object_index) == kzl::TargetVar(b, builtin_var::object_index);
}

}  // namespace encounter

// Runs the encounter's effects as the attacker (a, whose setters act on the attacker). A unit recently threatened
// spares a non-player attacker everything past venom and waking; a unit worth no score changes no vitals.
void UnitCollision_TakeEffect(kzl::Scope& a, const Encounter& e);
