/*
 * Settles the object, look and part of the section for a plant or pond, then hands the request to
 * the shared unit placer. Ponds also depend on LevelPondArray: the first call to find no array
 * there stores a shuffled row of ones and zeros, and later calls only look up their section in it.
 * A pond and its companions share one drawn location code, which keeps them in the same part of
 * the section.
 */
#include "game/levels/level_plants_ponds.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The crop look of a level, by its LevelRandomPercent: below each bound the look beside it, else the last.
constexpr struct {
    // Exclusive, and the rows must stay in rising order because the first match wins: 15.9 takes
    // the first look, 16 the second.
    double below;
    int look;
} kCropLooks[] = {
    {16, sprites::spr_110_field_crop}, {32, sprites::spr_111_field_crop}, {48, sprites::spr_112_field_crop},
    {64, sprites::spr_113_field_crop}, {80, sprites::spr_114_field_crop},
};
constexpr int kLastCropLook = sprites::spr_115_field_crop;
// Only fills clamp's upper argument. The real limit is the loop in DrawPondSections, which ends at
// the section count: 40 asked for in 16 sections marks all 16.
constexpr double kMostPondSections = 2147000000;
constexpr int kPondPreyChance = 50;
constexpr int kPondGnatsChance = 25;

Value LevelCropLook(kzl::Scope& s) {
    const Value percent = s.Global(var::LevelRandomPercent);
    for (const auto& crop : kCropLooks) {
        if (percent < crop.below) return crop.look;
    }
    return kLastCropLook;
}

// LevelPondArray for a level of the given sections: the first pondSections entries 1, the others 0, shuffled.
Value DrawPondSections(kzl::Scope& s, const Value& sections, const Value& pondSections) {
    Value ponds;
    for (int32_t i = 0; Value(i) < sections; ++i) kzl::SetElement(ponds, i, Value(i) < pondSections ? 1 : 0);
    return kzl::CallScript(s, kzl_Script_ArrayShuffle, ponds);
}

// Checks for an array and a section within its length before the element is read; anything else
// counts as no pond.
bool IsPondSection(kzl::Scope& s, const Value& ponds, const Value& section) {
    if (!fn::is_array(s, ponds) || section < 0 || section >= fn::array_length_1d(s, ponds)) return false;
    return kzl::Element(ponds, static_cast<int32_t>(section.Int64())) == 1;
}

}  // namespace

TaggedValue& kzl_Script_AddLevelPlants(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPlants");
    Value object = Argument(argc, args, 0);
    Value spec = Argument(argc, args, 1);
    const Value count = Argument(argc, args, 2);
    const Value section = Argument(argc, args, 3);
    Value location;
    if (object == objects::ObjVegiCrop) {
        location = fn::choose(s, 7, 6, 17);
        // Only crops treat kSemiRandomLook as a free choice; any other look asked for is kept.
        if (spec == unit::kAnyLook || spec == unit::kSemiRandomLook) spec = LevelCropLook(s);
    } else if (object == objects::ObjVegi) {
        // The spec stays as given, so kAnyLook reaches the placer unresolved.
        location = fn::choose(s, 7, 6, 17);
    } else if (object == objects::ObjVegiFlower) {
        location = fn::choose(s, 7, 6, 5, 4);
        if (spec == unit::kAnyLook) spec = sprites::spr_207_flower;
    } else {
        // The object is replaced, so asking for ObjRabbit plants fruit; a specific spec given with
        // it is still passed on.
        object = objects::ObjFruit;
        location = fn::choose(s, 5, 4, 0);
        if (spec == unit::kAnyLook) spec = fn::choose(s, sprites::spr_172_berries, sprites::spr_176_fruit_tree_berries);
    }
    return Return(result,
                  kzl::CallScript(s, kzl_Script_AddLevelUnits, object, spec, count, section, location, kByLocationCode));
}

TaggedValue& kzl_Script_AddLevelPonds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelPonds");
    const Value sections = s.Global(var::LevelMaxSections);
    // With 16 sections, 20 becomes 15 and -3 becomes 0.
    const Value section = fn::clamp(s, Argument(argc, args, 0), 0, sections - 1);
    const Value pondSections = fn::clamp(s, Argument(argc, args, 1), 1, kMostPondSections);
    Value placed = 0;
    // Anything but the level's array (0 after the biome is set) means the level has drawn none yet.
    if (!fn::is_array(s, s.Global(var::LevelPondArray))) {
        s.Global(var::LevelPondArray) = DrawPondSections(s, sections, pondSections);
    }
    // Leaves before any location or companion draw, with placed still 0.
    if (!IsPondSection(s, s.Global(var::LevelPondArray), section)) return Return(result, placed);
    const Value location = fn::choose(s, 8, 9, 13, 14);
    placed = kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjPond, unit::kAnyLook, 1, section, location,
                             kByLocationCode);
    // The gnats get their roll only when this one fails, so a pond never brings both.
    if (Chance(s, kPondPreyChance)) {
        // The frog is listed twice among four entries, so it comes up half the time and each
        // lizard a quarter.
        s.Self(var::rndSpec) = fn::choose(s, sprites::spr_195_frog, sprites::spr_195_frog, sprites::spr_196_lizard,
                                          sprites::spr_197_lizard_swamp_look);
        kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjSmallPrey, s.Self(var::rndSpec),
                        kzl::CallScript(s, kzl_Script_IR, 1, 2), section, location, kByLocationCode);
    } else if (Chance(s, kPondGnatsChance)) {
        kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjDecoGnats, unit::kAnyLook, 1, section, location,
                        kByLocationCode);
    }
    // Counts the pond alone; the companions' placer results are dropped.
    return Return(result, placed);
}
