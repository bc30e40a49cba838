#include "game/utility/random_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/logic_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

int32_t Index(const Value& v) { return static_cast<int32_t>(v.Int64()); }

}  // namespace

// The first bound plus a whole number from 0 to the truncated distance: one irandom.
TaggedValue& kzl_Script_IR(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IR");
    const Value low = Argument(argc, args, 0);
    const Value distance = Value::Int64(fn::abs(s, Argument(argc, args, 1) - low).Int64());
    return Return(result, low + fn::irandom(s, distance));
}

// The value moved by a whole amount of up to the percentage of it: one random, then one choose.
TaggedValue& kzl_Script_IRDEV(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IRDEV");
    const Value x = Argument(argc, args, 0);
    const Value percent = fn::clamp(s, Argument(argc, args, 1), 0, 100);
    const Value deviation = fn::round(s, x * fn::random(s, percent) / 100);
    const Value sign = fn::choose(s, -1, 1);
    return Return(result, fn::clamp(s, x + sign * deviation, 0, 2147000000));
}

// A real from the part of the range the skew selects: one random_range.
TaggedValue& kzl_Script_IRSKW(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IRSKW");
    Value low = Argument(argc, args, 0);
    Value high = fn::clamp(s, Argument(argc, args, 1), low, 2147000000);
    const Value skew = fn::clamp(s, Argument(argc, args, 2), 0, 100);
    const Value width = fn::abs(s, high - low);
    if (skew < 50) {
        high = low + width * 2 * skew / 100;
    } else if (skew > 50) {
        low = low + width * 2 * (Value(100) - skew) / 100;
    }
    return Return(result, fn::random_range(s, low, high));
}

// One random: true when the draw is not above the percentage by more than the epsilon, which the comparison
// tolerates once more (so Chance(0) is true for draws up to twice the epsilon).
TaggedValue& kzl_Script_Chance(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Chance");
    const Value percent = fn::clamp(s, Argument(argc, args, 0), 0, 100);
    const Value d = fn::random(s, 100) - percent;
    return Return(result, d > fn::math_get_epsilon(s) ? 0 : 1);
}

// n random transpositions (two irandom per round), not a Fisher-Yates shuffle. The first write copies an array
// that belongs to the caller's variable.
TaggedValue& kzl_Script_ArrayShuffle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ArrayShuffle");
    Value array = Argument(argc, args, 0);
    const Value n = fn::array_length_1d(s, array);
    const int64_t rounds = n.Int64();
    for (int64_t round = 0; round < rounds; ++round) {
        const int32_t j = Index(fn::irandom(s, n - 1));
        const int32_t k = Index(fn::irandom(s, n - 1));
        if (j == k) continue;
        const Value t = kzl::Element(array, j);
        kzl::SetElement(array, j, kzl::Element(array, k));
        kzl::SetElement(array, k, t);
    }
    return Return(result, array);
}

// Shares of 100 per slot, moved between random pairs of slots in five rounds, then turned into counts of the
// amount. A failed transfer is tried again, except when it is the first of its round. The share is clamped to
// 0 .. 100 first: outside it no transfer could succeed and the rounds would never end. With no slot the result is
// an empty array.
TaggedValue& kzl_Script_GetDistributedArr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetDistributedArr");
    const Value slots = Argument(argc, args, 0);
    const Value share = fn::clamp(s, fn::round(s, Argument(argc, args, 1)), 0, 100);
    const Value swing = fn::round(s, Argument(argc, args, 2));
    const Value amount = fn::round(s, Argument(argc, args, 3));
    const int32_t lastSlot = Index(slots - 1);
    if (lastSlot < 0) return Return(result, fn::NewKZLArray(s));
    Value shares;
    kzl::SetElement(shares, lastSlot, 0);
    for (int32_t i = 0; Value(i) < slots; ++i) kzl::SetElement(shares, i, share);
    if (share == 0) return Return(result, shares);
    for (int round = 0; round < 5; ++round) {
        Value k = 0;
        while (k < slots) {
            const int32_t j = Index(fn::irandom_range(s, 0, slots - 1));
            const int32_t m = Index(fn::irandom_range(s, 0, slots - 1));
            bool failed = j == m;
            if (!failed) {
                const Value q = fn::irandom(s, swing / 2);
                failed = kzl::Element(shares, j) + q > 100 || kzl::Element(shares, m) - q < 0;
                if (!failed) {
                    kzl::SetElement(shares, j, fn::clamp(s, kzl::Element(shares, j) + q, 0, 100));
                    kzl::SetElement(shares, m, fn::clamp(s, kzl::Element(shares, m) - q, 0, 100));
                }
            }
            if (failed) k = fn::clamp(s, k - 1, 0, 100);
            k += 1;
        }
    }
    for (int32_t i = 0; Value(i) < slots; ++i) {
        kzl::SetElement(shares, i, fn::round(s, kzl::Element(shares, i) * amount / 100));
    }
    return Return(result, shares);
}

// One irandom, none for an empty list.
TaggedValue& kzl_Script_GetRandomListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetRandomListItem");
    const Value list = Argument(argc, args, 0);
    const Value size = fn::ds_list_size(s, list);
    if (size == 0) return Return(result, kNoone);
    return Return(result, fn::ds_list_find_value(s, list, fn::irandom(s, size - 1)));
}

// The seed chooses when it is not below the list size, else HeartBeat does; only while both are below the size
// does the generator choose.
TaggedValue& kzl_Script_GetSemiRandomListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetSemiRandomListItem");
    const Value list = Argument(argc, args, 0);
    const Value seed = Argument(argc, args, 1);
    const Value size = fn::ds_list_size(s, list);
    if (size == 0) return Return(result, kNoone);
    const Value heartBeat = s.Global(var::HeartBeat);
    Value position;
    if (!(seed < size)) {
        position = kzl::CallScript(s, kzl_Script_GetMod, seed, size);
    } else if (!(heartBeat < size)) {
        position = kzl::CallScript(s, kzl_Script_GetMod, heartBeat, size);
    } else {
        position = fn::irandom(s, size - 1);
    }
    position = fn::clamp(s, position, 0, size - 1);
    return Return(result, fn::ds_list_find_value(s, list, position));
}

TaggedValue& kzl_Script_GetSemiRandomNumber(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetSemiRandomNumber");
    return Return(result, kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), Argument(argc, args, 0)));
}
