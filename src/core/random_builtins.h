// The random computations that compiled code calls directly. Each consumes the same draws of the runner's one
// generator as its built-in, so a seeded game replays the same sequence whichever path it takes.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// Two draws: the first as the low word, the second without its top bit as the high word; that 63-bit number
// modulo |k|, with the sign of k. k = 0 leaves the 63-bit number as it is.
int64_t Random_Int64Below(int64_t k);

// random: [0, x), or (x, 0] for negative x. One draw.
double Math_Random(double x);
// random_range: from the smaller bound up to, not including, the larger. One draw.
double Math_RandomRange(double a, double b);
// irandom: 0 .. n inclusive (n .. 0 for negative n), n + 1 formed in double precision. Two draws.
double Math_IRandomInt64(int64_t n);
// irandom_range: low .. high inclusive, in either order. Two draws.
double Math_Int64Span(int64_t a, int64_t b);
// choose: result (released first) receives a copy of one of the count values; real 0 and no draw for none.
void Math_Choose(TaggedValue* result, int32_t count, const TaggedValue* values);
