#include "game/levels/unit_validation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/units/unit_catalogue.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The counts in the turn they are lowered in.
enum Turn { kPrey, kPredators, kCompetitors };
using Counts = std::array<double, 3>;

double Total(const Counts& counts) { return counts[kPrey] + counts[kPredators] + counts[kCompetitors]; }

// Takes one from each count above 0 in turn until the total is within max; a count never goes below 0. Whole
// turns that cannot reach the budget are taken at once, so a large budget costs no more than a small one.
void LowerToBudget(Counts& counts, double max) {
    while (Total(counts) > max) {
        const double before = Total(counts);
        int lowered = 0;
        double least = std::numeric_limits<double>::infinity();
        for (double count : counts) {
            if (count > 0) {
                ++lowered;
                least = std::min(least, count);
            }
        }
        if (lowered == 0) return;
        const double wholeTurns = std::min(std::floor((before - max) / lowered), std::floor(least));
        if (wholeTurns >= 1) {
            for (double& count : counts) {
                if (count > 0) count -= wholeTurns;
            }
        } else {
            for (double& count : counts) {
                if (count > 0) count = std::max(count - 1, 0.0);
                if (Total(counts) <= max) return;
            }
        }
        if (Total(counts) >= before) return;  // too large for a step of one to show
    }
}

// A planned count held to 0 … max; a budget below 0 leaves room for none.
double HeldCount(kzl::Scope& s, const Value& count, const Value& max) {
    return std::max(fn::clamp(s, count, 0, max).Real(), 0.0);
}

// The animals with a counterpart of a like role: one, or two drawn evenly (second is kNoone for one).
struct Counterpart {
    int object;
    int first;
    int second;
};
constexpr Counterpart kCounterparts[] = {
    {objects::ObjRabbit, objects::ObjDeer, kNoone},
    {objects::ObjDeer, objects::ObjRabbit, objects::ObjLargedeer},
    {objects::ObjLargedeer, objects::ObjRabbit, objects::ObjDeer},
    {objects::ObjSnake, objects::ObjRaccoon, kNoone},
    {objects::ObjRaccoon, objects::ObjSnake, kNoone},
    {objects::ObjFox, objects::ObjBobcat, kNoone},
    {objects::ObjBobcat, objects::ObjFox, kNoone},
    {objects::ObjOwl, objects::ObjEagle, kNoone},
    {objects::ObjEagle, objects::ObjOwl, kNoone},
    {objects::ObjWolf, objects::ObjBear, objects::ObjPuma},
    {objects::ObjPuma, objects::ObjWolf, objects::ObjBear},
    {objects::ObjBear, objects::ObjWolf, objects::ObjPuma},
    {objects::ObjDogWild, objects::ObjWolf, kNoone},
};

// Families kept as they are: no catalogue entry, the flying birds and the pond.
constexpr int kFlyingBirds = 0;
constexpr int kPond = 8;
// Keys of a catalogue entry.
constexpr int kEntryObjectKey = 0;
constexpr int kEntryFamily = 3;

// An even draw among the catalogued objects of the family; the object itself when there are none.
Value DrawFromFamily(kzl::Scope& s, const Value& object, const Value& family) {
    const Value candidates = fn::ds_list_create(s);
    const Value catalogue = s.Global(var::ObjUnitArr);
    const int64_t entries = fn::is_array(s, catalogue) ? fn::array_length_1d(s, catalogue).Int64() : 0;
    for (int32_t i = 0; i < entries; ++i) {
        const Value entry = kzl::Element(catalogue, i);
        if (fn::ds_map_find_value(s, entry, kEntryFamily) == family) {
            fn::ds_list_add(s, candidates, fn::ds_map_find_value(s, entry, kEntryObjectKey));
        }
    }
    Value drawn = object;
    const Value size = fn::ds_list_size(s, candidates);
    if (size > 0) drawn = fn::ds_list_find_value(s, candidates, fn::irandom(s, size - 1));
    fn::ds_list_destroy(s, candidates);
    return drawn;
}

}  // namespace

TaggedValue& kzl_Script_GetValidUnitArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetValidUnitArr");
    Return(result, 0);
    const Value max = Argument(argc, args, 2);
    Counts counts{};
    counts[kPrey] = HeldCount(s, Argument(argc, args, 3), max);
    counts[kCompetitors] = HeldCount(s, Argument(argc, args, 4), max);
    counts[kPredators] = HeldCount(s, Argument(argc, args, 5), max);
    LowerToBudget(counts, max.Real());
    Value valid;
    kzl::SetElement(valid, 0, counts[kPrey]);
    kzl::SetElement(valid, 1, counts[kCompetitors]);
    kzl::SetElement(valid, 2, counts[kPredators]);
    return Return(result, valid);
}

TaggedValue& kzl_Script_GetAlternativeUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetAlternativeUnit");
    Return(result, 0);
    const Value object = Argument(argc, args, 0);
    for (const Counterpart& c : kCounterparts) {
        if (object != c.object) continue;
        return Return(result, c.second == kNoone ? Value(c.first) : fn::choose(s, c.first, c.second));
    }
    const Value family = kzl::CallScript(s, kzl_Script_MainGetUnitArr, object, kEntryFamily);
    if (family == kNoone || family == kFlyingBirds || family == kPond) return Return(result, object);
    return Return(result, DrawFromFamily(s, object, family));
}
