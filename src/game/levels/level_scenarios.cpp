/*
 * Fills one even section with groups of a requested species and a fixed mixture around them. The
 * script settles the section and the species first, lets ScenarioGroups split the count into sizes
 * and location codes, and hands each group to the unit placer. The mixture follows through the
 * placers for units, plants, birds and butterflies, partly in random numbers. The player's own
 * species is swapped for an alternative both in the request and for the eagle.
 */
#include "game/levels/level_scenarios.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_powerups.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/level_exit_port.h"
#include "game/levels/level_flying_units.h"
#include "game/levels/level_plants_ponds.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/levels/unit_validation.h"
#include "game/levels/units_writer_groups.h"
#include "game/levels/units_writer_plan.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr double kScenarioPairLocations[] = {5, 7, 14};
constexpr double kScenarioRestLocation = 2;

// The existence test has to come first: it keeps object_index from being read when there is no
// living player, in which case the answer is false and the species stays as asked.
bool IsThePlayersKind(kzl::Scope& s, const Value& object) {
    const Value player = s.Global(var::PlayerInst);
    return fn::instance_exists(s, player) && kzl::TargetVar(player, builtin_var::object_index) == object;
}

// The kind itself, or another of its kind when it is the player's own.
Value NotThePlayersKind(kzl::Scope& s, const Value& object) {
    return IsThePlayersKind(s, object) ? kzl::CallScript(s, kzl_Script_GetAlternativeUnit, object) : object;
}

int ObjectIndex(const Value& object) { return static_cast<int>(object.Int64()); }

}  // namespace

std::vector<ScenarioGroup> ScenarioGroups(double count) {
    std::vector<ScenarioGroup> groups;
    // Each pair is full even if one unit is left: 5 runs down 3, 1, -1 and gives three pairs, six
    // units.
    for (double location : kScenarioPairLocations) {
        if (count <= 0) return groups;
        groups.push_back({2, location});
        count -= 2;
    }
    // Reached with units left only for counts above 6: 9 leaves 3 for the last group.
    if (count > 0) groups.push_back({count, kScenarioRestLocation});
    return groups;
}

TaggedValue& kzl_Script_Lev_Scenarios(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Scenarios");
    const int section = WriterSection(s, Argument(argc, args, 0));
    if (section % 2 != 0) return Return(result, 0);
    // Section 0 is even, so the test above lets it through, and the maxima are cleared before the
    // level's first power-up is placed.
    if (section == 0) kzl::CallScript(s, kzl_Script_ResetLevelPowerups);
    Value object = Argument(argc, args, 1);
    Value sprite = Argument(argc, args, 2);
    if (IsThePlayersKind(s, object)) {
        object = kzl::CallScript(s, kzl_Script_GetAlternativeUnit, object);
        // The requested sprite was meant for the species just replaced, so the alternative may
        // take any look.
        sprite = unit::kAnyLook;
    }
    for (const ScenarioGroup& group : ScenarioGroups(Argument(argc, args, 3).Real())) {
        kzl::CallScript(s, kzl_Script_AddLevelUnits, object, sprite, group.size, section, group.location,
                        kByLocationCode);
    }
    PlaceWriterUnits(s, objects::ObjPowerup, unit::kAnyLook, 1, section, 2);
    PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, IR(s, 1, 2), section, 2);
    PlaceWriterUnits(s, ObjectIndex(NotThePlayersKind(s, objects::ObjEagle)), unit::kAnyLook, 1, section, 6);
    PlaceWriterUnits(s, objects::ObjPond, unit::kAnyLook, 1, section, 10);
    kzl::CallScript(s, kzl_Script_AddLevelPlants, objects::ObjVegiFlower, unit::kAnyLook, IR(s, 2, 4), section,
                    0);
    PlaceWriterUnits(s, objects::ObjFruit, sprites::spr_176_fruit_tree_berries, IR(s, 2, 4), section,
                     kWholeSectionLocation);
    kzl::CallScript(s, kzl_Script_AddLevelFlyingBirds, IR(s, 0, 3), section, 0);
    kzl::CallScript(s, kzl_Script_AddLevelButterflies, IR(s, 2, 5), section, 0);
    PlaceWriterUnits(s, objects::ObjSmallPrey, unit::kAnyLook, IR(s, 1, 3), section, 13);
    return Return(result, 1);
}
