// The random built-ins. The number of 32-bit draws each one consumes is fixed, so that the same seed and the same
// calls replay the same game.
#include "core/random_builtins.h"

#include <array>
#include <cmath>

#include "core/builtin_group.h"
#include "core/random.h"
#include "core/value_conversion.h"

namespace {

// A 63-bit number from two draws, modulo magnitude (all 63 bits when magnitude is 0).
uint64_t DrawBelow(uint64_t magnitude) {
    // Two statements fix the order of the draws; inside one expression the compiler could take
    // either first, and a replay would differ.
    const uint64_t low = Random_Next();
    const uint64_t high = Random_Next() & 0x7FFFFFFFu;
    const uint64_t n = (high << 32) | low;
    return magnitude != 0 ? n % magnitude : n;
}

// 0 .. n inclusive, n .. 0 for negative n; the bound one beyond n is formed without overflow.
int64_t IRandom(int64_t n) {
    // n = 5 draws below 6, so 5 itself can come up. The drawn number has 63 bits at most, so the
    // cast cannot turn it negative.
    if (n >= 0) return static_cast<int64_t>(DrawBelow(static_cast<uint64_t>(n) + 1));
    // For n = -3 the unsigned negation gives 3, plus one is 4, and 0 .. 3 becomes -3 .. 0.
    return -static_cast<int64_t>(DrawBelow(0 - static_cast<uint64_t>(n) + 1));
}

int64_t IRandomRange(int64_t a, int64_t b) {
    const int64_t low = a > b ? b : a;
    const int64_t high = a > b ? a : b;
    // Unsigned, because the distance between two int64_t values can exceed the signed range. From
    // -10 to 10 the span is 20, and the draw is below 21.
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    // The full int64_t range makes span + 1 wrap to 0, which DrawBelow takes as no limit instead
    // of dividing by it.
    return static_cast<int64_t>(static_cast<uint64_t>(low) + DrawBelow(span + 1));
}

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

void random(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Math_Random(QBGR(args, 0)));
}

void random_range(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Reading the first argument in its own statement fixes the order of the two conversions,
    // which a single call would leave open.
    const double a = QBGR(args, 0);
    SetReal(result, Math_RandomRange(a, QBGR(args, 1)));
}

void irandom(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, static_cast<double>(IRandom(Arg_GetInt64(args, 0))));
}

void irandom_range(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int64_t a = Arg_GetInt64(args, 0);
    SetReal(result, static_cast<double>(IRandomRange(a, Arg_GetInt64(args, 1))));
}

void choose(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Math_Choose(&result, argc, args);
}

void random_set_seed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Seeds above the signed range wrap: 4294967295 is stored as -1, and random_get_seed turns it
    // back into 4294967295.
    Random_SetSeed(static_cast<int32_t>(QBGU32(args, 0)));
    SetReal(result, 0.0);
}

void random_get_seed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    SetReal(result, static_cast<uint32_t>(Random_GetSeed()));
}

void randomize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    const uint32_t seed = Random_ClockSeed();
    Random_SetSeed(static_cast<int32_t>(seed));
    // The game receives the seed in use, so passing it to random_set_seed later repeats the run.
    SetReal(result, seed);
}

void random_use_old_version(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Zero and negative arguments select the current version.
    Random_UseOldVersion(QBGI32(args, 0) > 0);
    SetReal(result, 0.0);
}

// The last number is the argument count, -1 for choose, which takes any number of them.
constexpr std::array kRandomBuiltins = {
    BuiltinSpec{"random", random, 1},
    BuiltinSpec{"random_range", random_range, 2},
    BuiltinSpec{"irandom", irandom, 1},
    BuiltinSpec{"irandom_range", irandom_range, 2},
    BuiltinSpec{"choose", choose, -1},
    BuiltinSpec{"random_set_seed", random_set_seed, 1},
    BuiltinSpec{"random_get_seed", random_get_seed, 0},
    BuiltinSpec{"randomize", randomize, 0},
    BuiltinSpec{"randomise", randomize, 0},
    BuiltinSpec{"random_use_old_version", random_use_old_version, 1},
};

}  // namespace

std::span<const BuiltinSpec> RandomBuiltins() { return kRandomBuiltins; }

// Unlike IRandom, k itself is excluded: 7 gives 0 .. 6 and -7 gives -6 .. 0.
int64_t Random_Int64Below(int64_t k) {
    if (k >= 0) return static_cast<int64_t>(DrawBelow(static_cast<uint64_t>(k)));
    return -static_cast<int64_t>(DrawBelow(0 - static_cast<uint64_t>(k)));
}

double Math_Random(double x) { return Random_Real(1.0) * x; }

double Math_RandomRange(double a, double b) {
    const double low = a > b ? b : a;
    const double high = a > b ? a : b;
    // Equal bounds give that bound exactly, but the draw is still spent.
    return low + Random_Real(1.0) * (high - low);
}

double Math_IRandomInt64(int64_t n) {
    // Moves the bound one away from zero: 5 becomes 6, -3 becomes -4. Beyond 2^53 the added one
    // can vanish in rounding.
    const double bound = n >= 0 ? static_cast<double>(n) + 1.0 : static_cast<double>(n) - 1.0;
    const double magnitude = std::fabs(bound);
    // 2^64 is the first double too large for uint64_t, and converting it would be undefined.
    const uint64_t below = magnitude < 18446744073709551616.0 ? static_cast<uint64_t>(magnitude) : 0;
    const auto r = static_cast<int64_t>(DrawBelow(below));
    return static_cast<double>(n >= 0 ? r : -r);
}

double Math_Int64Span(int64_t a, int64_t b) { return static_cast<double>(IRandomRange(a, b)); }

void Math_Choose(TaggedValue* result, int32_t count, const TaggedValue* values) {
    // result is overwritten before the values are read, so it must not be one of them.
    Value_Release(result);
    Value_InitReal(result, 0.0);
    if (count <= 0) return;
    const float drawn = std::floor(static_cast<float>(Random_Below(count)));
    // Above 2^24 a float can round up to the count itself: of 16777220 values, draw 16777219
    // becomes 16777220. The clamp keeps the index on the last value.
    const int32_t i = drawn >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(drawn);
    Value_Assign(result, &values[i]);
}
