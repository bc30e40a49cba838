// The codes the unit scripts share: the unit states, the kinds of board object, the category bits of `_Cat`, the
// last of the playable animals, the values of no instance, of an empty position slot and of no particular look, and
// the data-structure kinds the units own.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "game/game_constants.h"
#include "game_asset_indices.h"

namespace unit {

// The side of a board cell in pixels.
constexpr int kCell = 32;

// Unit states (`_UState`).
constexpr int kRest = 1;
constexpr int kSleep = 2;
constexpr int kMove = 4;
constexpr int kInactive = 8;
constexpr int kFly = 16;

// Kinds of board object (`_UnitType`).
constexpr int kPlayerKind = 1;
constexpr int kUnitKind = 16;
constexpr int kDecorationKind = 32;
constexpr int kBlockKind = 64;

// Category bits.
constexpr int64_t kFlyer = 0x4;
constexpr int64_t kImmobileFood = 0x40;  // an immobile food source, which may also change state freely
constexpr int64_t kPackAnimal = 0x200;
constexpr int64_t kCarnivore = 0x10000;

// The alarm of the player's animal that runs out when the player has been idle.
constexpr int kIdleAlarm = 1;

// The animals the player may play, numbered 0 to this (CfgDoruzuIndex).
constexpr int kLastPlayableAnimal = 12;

// An empty slot of a position or a distance not yet found.
constexpr double kNotSet = 999999999;

using ::kNoone;

// The species look that stands for none in particular.
constexpr int kAnyLook = sprites::spr_242_generic_look_fallback_specie;
// The look wish that picks from the species' list by the step counter, alike for every unit made in one step.
constexpr int kSemiRandomLook = sprites::spr_225_sentinel_semi_random_look_re;

// The kinds ds_exists tells apart.
constexpr int kListKind = 2;
constexpr int kGridKind = 5;

inline bool HasBit(const kzl::Value& cat, int64_t bit) { return (cat.Int64() & bit) != 0; }

// a div b: both whole (each fraction dropped toward zero), the quotient too. A divisor of 0 gives 0 rather than
// ending the program, and the one quotient 64 bits cannot hold (the smallest number divided by -1) wraps to the
// smallest number, as the language's div does.
inline kzl::Value WholeDiv(const kzl::Value& a, const kzl::Value& b) {
    const int64_t dividend = a.Int64();
    const int64_t divisor = b.Int64();
    if (divisor == 0) return kzl::Value::Int64(0);
    if (divisor == -1) return kzl::Value::Int64(static_cast<int64_t>(0 - static_cast<uint64_t>(dividend)));
    return kzl::Value::Int64(dividend / divisor);
}

}  // namespace unit
