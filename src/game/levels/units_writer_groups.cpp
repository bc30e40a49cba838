/*
 * Turns a section's planned counts into calls of the unit placer, with one call per group. The
 * prey functions are alternative patterns for the same count, differing in group size and in how
 * often a location is drawn. Splitting may round a count up, so more units can be asked for than
 * were planned. Every placement here goes through PlaceWriterUnits.
 */
#include "game/levels/units_writer_groups.h"

#include <cstdint>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/unit_placer.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The player's category bit of the birds of prey (eagle, owl).
constexpr int64_t kBirdOfPreyCategory = 0x1;

// Makes 5 into 6 and leaves 4 alone, so that halves and pairs come out whole.
Value EvenCount(const Value& count) { return count.Int64() % 2 != 0 ? count + 1 : count; }

Value PreyGroupLocation(kzl::Scope& s) { return fn::choose(s, 9, 12, 11, 5, 7); }

}  // namespace

Value WriterRoll(kzl::Scope& s) { return fn::irandom_range(s, 1, 100); }

void PlaceWriterUnits(kzl::Scope& s, int object, int spec, const Value& count, int section, const Value& location) {
    kzl::CallScript(s, kzl_Script_AddLevelUnits, object, spec, count, section, location, kByLocationCode);
}

// The extra fifth is rounded: 5 prey give 6 food, but 2 give 2.4 and stay at 2. Kind and location
// are drawn once, so all the food shares them.
void PlaceFoodForPrey(kzl::Scope& s, int section, bool carnivore, const Value& prey) {
    const Value food = fn::round(s, prey * 1.2);
    const Value code = fn::choose(s, 9, 10, 12, 11);
    if (carnivore) {
        const Value object = fn::choose(s, objects::ObjSmallPrey, objects::ObjMiniPrey);
        PlaceWriterUnits(s, static_cast<int>(object.Int64()), unit::kSemiRandomLook, food, section, code);
    } else {
        PlaceWriterUnits(s, objects::ObjFruit, unit::kAnyLook, food, section, code);
    }
}

// 5 prey become two groups of 3. Each group draws its own location, and both may draw the same
// one.
void PlacePreyInHalves(kzl::Scope& s, int section, Value prey) {
    prey = EvenCount(prey);
    for (int group = 0; group < 2; ++group) {
        PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, kzl::Div(prey, 2), section,
                         PreyGroupLocation(s));
    }
}

void PlacePreyInPairs(kzl::Scope& s, int section, Value prey) {
    prey = EvenCount(prey);
    // 5 prey become 6 and so three pairs; a count of 0 places nothing.
    for (Value pair = 0; pair < kzl::Div(prey, 2); pair += 1) {
        PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, 2, section, PreyGroupLocation(s));
    }
}

void PlacePreyOneByOne(kzl::Scope& s, int section, const Value& prey) {
    for (Value i = 0; i < prey; i += 1) {
        PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, 1, section, kWholeSectionLocation);
    }
}

void PlaceCompetitorGroups(kzl::Scope& s, int section, const Value& competitors, const Value& roll) {
    // Rolls 1 to 34 split, and a single competitor stays whole. 3 competitors split into two
    // groups of 2, one more than planned.
    const bool split = roll < 35 && competitors > 1;
    const Value size = split ? LargerHalf(competitors) : competitors;
    for (int group = 0; group < (split ? 2 : 1); ++group) {
        PlaceWriterUnits(s, objects::ObjAbstractComp, unit::kAnyLook, size, section, fn::choose(s, 9, 12, 11));
    }
}

Value PredatorsMet(kzl::Scope& s, const Value& predators) {
    const Value player = s.Global(var::PlayerInst);
    // The instance must exist before its category is read, so the order of the two conditions
    // matters.
    if (fn::instance_exists(s, player) && (kzl::Member(player, var::_Cat).Int64() & kBirdOfPreyCategory) != 0) {
        // 4 predators become 5; 2 give 2.5, which rounds to the even 2, so the smallest counts do
        // not grow.
        return fn::round(s, predators * 1.25);
    }
    return predators;
}

Value LargerHalf(const Value& count) {
    // Div drops the remainder, so 5 gives 2 and the odd case adds one to make 3.
    const Value half = kzl::Div(count, 2);
    return count.Int64() % 2 == 0 ? half : half + 1;
}
