/*
 * Gives one section of a level its chance at a power-up. The section is first matched against a
 * row of fractions that the level's random percentage selects. If it matches, kinds and locations
 * are drawn at random until the unit placer accepts one or the tries run out. The maxima live in
 * level globals, so successive calls for different sections draw on the same stock.
 */
#include "game/levels/powerup_distribution.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kPowerupSectionsMax = 4;
constexpr int kPowerupPlacementTries = 50;
// A player's animal with this category bit never gets a speed power-up.
constexpr int64_t kNoSpeedPowerupBit = 1;

// The fractions of the level's last section index that hold power-ups, one row per band of LevelRandomPercent.
struct PowerupSectionRow {
    // Inclusive upper bound: a percentage of 25 still takes the first row, 25.5 takes the second.
    double percentUpTo;
    double fractions[kPowerupSectionsMax];
};
// The rows must stay in ascending order, because the lookup takes the first one whose bound is not
// exceeded.
constexpr PowerupSectionRow kPowerupSectionRows[] = {
    {25, {0.2, 0.4, 0.6, 0.8}},
    {50, {0.2, 0.3, 0.8, 0.9}},
    {75, {0.4, 0.5, 0.6, 0.7}},
};
// Its bound is never compared; whatever exceeds 75 ends up here.
constexpr PowerupSectionRow kPowerupSectionLastRow = {100, {0, 0.1, 0.9, 1}};

const PowerupSectionRow& PowerupSectionRowFor(const Value& percent) {
    for (const PowerupSectionRow& row : kPowerupSectionRows) {
        if (percent <= row.percentUpTo) return row;
    }
    return kPowerupSectionLastRow;
}

// Whether the section is one of the first `count` power-up sections of the level.
bool IsPowerupSection(kzl::Scope& s, const Value& section, const Value& count) {
    const Value last = Value(s.Global(var::LevelMaxSections)) - 1;
    const PowerupSectionRow& row = PowerupSectionRowFor(s.Global(var::LevelRandomPercent));
    for (int i = 0; i < kPowerupSectionsMax && Value(i) < count; ++i) {
        // With 16 sections the last index is 15, so at 40 percent the fraction 0.3 gives 4.5,
        // which rounds to the even 4, and 0.9 gives 13.5, which rounds to 14.
        if (section == fn::round(s, last * row.fractions[i])) return true;
    }
    return false;
}

// The maximum each kind draws on.
var::Slot PowerupMaximumOf(const Value& kind) {
    if (kind == sprites::spr_044_power_up_kind_food) return var::LevelPowerupMaxFood;
    if (kind == sprites::spr_047_power_up_kind_water) return var::LevelPowerupMaxHydration;
    if (kind == sprites::spr_042_power_up_kind_attack) return var::LevelPowerupMaxAttack;
    if (kind == sprites::spr_043_power_up_kind_defense) return var::LevelPowerupMaxDefense;
    if (kind == sprites::spr_048_power_up_kind_speed) return var::LevelPowerupMaxSpeed;
    if (kind == sprites::spr_050_power_up_kind_venom) return var::LevelPowerupMaxVenom;
    if (kind == sprites::spr_049_power_up_kind_supreme) return var::LevelPowerupMaxSupreme;
    // Health has no test of its own: it is the answer for every kind not matched above.
    return var::LevelPowerupMaxHealth;
}

// Speed is barred for a player's animal of the category; with no player's animal there is no category to bar it.
bool PowerupKindAllowed(kzl::Scope& s, const Value& kind) {
    if (kind != sprites::spr_048_power_up_kind_speed) return true;
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return true;
    return !unit::HasBit(kzl::Member(player, var::_Cat), kNoSpeedPowerupBit);
}

}  // namespace

TaggedValue& kzl_Script_AddLevelPowerups(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPowerups");
    const Value section = Argument(argc, args, 0);
    // Clamping comes before rounding, so 7 becomes 4, -3 becomes 0 and 2.5 becomes 2.
    const Value count = fn::round(s, fn::clamp(s, Argument(argc, args, 1), 0, kPowerupSectionsMax));
    if (!IsPowerupSection(s, section, count)) return Return(result, 0);
    Value added = 0;
    for (int attempt = 0; attempt < kPowerupPlacementTries; ++attempt) {
        // Kind and location are both drawn before any check, so each try uses two draws even when
        // the kind is then rejected.
        const Value kind = fn::choose(s, sprites::spr_046_power_up_kind_health, sprites::spr_044_power_up_kind_food,
                                      sprites::spr_047_power_up_kind_water, sprites::spr_042_power_up_kind_attack,
                                      sprites::spr_043_power_up_kind_defense, sprites::spr_048_power_up_kind_speed,
                                      sprites::spr_050_power_up_kind_venom, sprites::spr_049_power_up_kind_supreme);
        const Value location = fn::choose(s, 9, 13);
        const var::Slot maximum = PowerupMaximumOf(kind);
        // A used-up or barred kind costs a try and is not replaced, so a section can stay empty
        // while other kinds are still in stock.
        if (Value(s.Global(maximum)) > 0 && PowerupKindAllowed(s, kind)) {
            added = kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjPowerup, kind, 1, section, location,
                                    kByLocationCode);
            // The charge goes to the kind drawn, not to what the placer finally shows.
            if (added > 0) s.Global(maximum) = Value(s.Global(maximum)) - 1;
        }
        if (added > 0) break;
    }
    return Return(result, added > 0 ? 1 : 0);
}
