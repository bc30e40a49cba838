// point_direction and lengthdir_x, which game code calls on nearly every step of every unit, against the same
// computation written as plain C++.
//
// Each iteration makes a batch of 512 calls three ways and times each batch; the counters give nanoseconds per
// call and the ratios against plain:
//   dispatched: the built-in through Builtin_CallByIndex (argument copies, single-precision reads, the result)
//   fast_path:  the entry compiled code calls directly (Math_PointDirection, Math_LengthdirX)
//   plain:      a non-inlined function of floats doing the same single-precision arithmetic

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/math_builtins.h"
#include "core/tagged_value.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
// The three timed loops and the divisor in Timings::Report both use this count, so they must
// change together. A batch this long spreads the cost of the clock reads over many calls.
constexpr int kBatch = 512;

// Screen y grows downwards, so the atan2 angle is turned round to count counter-clockwise. From
// (10, 20) to (130, -45) the differences are 120 and -65, h is about -28.4 and the result about
// 28.4; straight down gives h = 90 and the result 270.
[[gnu::noinline]] float PointDirectionPlain(float x1, float y1, float x2, float y2) {
    const float h = static_cast<float>(std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1))) *
                    180.0f / kPiF;
    return h <= 0.0f ? -h : 360.0f - h;
}

// The degrees become radians in single precision, and the cosine is narrowed to float before the
// multiplication, so the rounding happens at those steps. Length 12 at 33 degrees gives about
// 10.06.
[[gnu::noinline]] float LengthdirXPlain(float length, float direction) {
    return static_cast<float>(std::cos(static_cast<double>(direction * kPiF / 180.0f))) * length;
}

// Holds nanoseconds summed over all iterations; Report turns them into a cost per call, so it
// belongs after the state loop, when the iteration count is final.
struct Timings {
    double dispatched = 0, fast = 0, plain = 0;
    void Report(benchmark::State& state) const {
        const double calls = static_cast<double>(state.iterations()) * kBatch;
        state.counters["dispatched_ns"] = dispatched / calls;
        state.counters["fast_path_ns"] = fast / calls;
        state.counters["plain_ns"] = plain / calls;
        // A plain time of zero reports a ratio of 0 instead of dividing by zero.
        state.counters["dispatched_vs_plain"] = plain > 0 ? dispatched / plain : 0;
        state.counters["fast_path_vs_plain"] = plain > 0 ? fast / plain : 0;
    }
};

void BM_PointDirection(benchmark::State& state) {
    // The index is looked up once, outside the timed loops, so the dispatched figure leaves out
    // the search by name.
    const int32_t index = bench::BuiltinIndex(Function_Math_Register, "point_direction");
    TaggedValue values[4];
    const double coordinates[4] = {10.0, 20.0, 130.0, -45.0};
    for (int k = 0; k < 4; ++k) Value_InitReal(&values[k], coordinates[k]);
    TaggedValue* args[] = {&values[0], &values[1], &values[2], &values[3]};
    TaggedValue result;
    // One result slot serves every dispatched call; it starts as undefined so that the first call
    // does not receive uninitialised storage.
    Value_InitUndefined(&result);
    double x1 = 10.0, y1 = 20.0, x2 = 130.0, y2 = -45.0;
    // Float copies keep double-to-float conversions out of the plain loop.
    float fx1 = 10.0f, fy1 = 20.0f, fx2 = 130.0f, fy2 = -45.0f;

    Timings t;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(args);
            Builtin_CallByIndex(nullptr, nullptr, result, 4, index, args);
            benchmark::DoNotOptimize(result);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            // Making one coordinate opaque is enough to stop the compiler from computing the call
            // once and reusing its result.
            benchmark::DoNotOptimize(x1);
            double r = Math_PointDirection(x1, y1, x2, y2);
            benchmark::DoNotOptimize(r);
        }
        const auto t2 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(fx1);
            float r = PointDirectionPlain(fx1, fy1, fx2, fy2);
            benchmark::DoNotOptimize(r);
        }
        const auto t3 = Clock::now();
        t.dispatched += Nanos(t0, t1);
        t.fast += Nanos(t1, t2);
        t.plain += Nanos(t2, t3);
    }
    t.Report(state);
}
// The minimum time covers whole iterations, with all three batches in each, not each way
// separately.
BENCHMARK(BM_PointDirection)->MinTime(0.05);

void BM_LengthdirX(benchmark::State& state) {
    const int32_t index = bench::BuiltinIndex(Function_Math_Register, "lengthdir_x");
    TaggedValue length, direction, result;
    Value_InitReal(&length, 12.0);
    Value_InitReal(&direction, 33.0);
    Value_InitUndefined(&result);
    // The order matters: length first, then direction, as in the direct call below.
    TaggedValue* args[] = {&length, &direction};
    double len = 12.0, dir = 33.0;
    float flen = 12.0f, fdir = 33.0f;

    Timings t;
    for (auto _ : state) {
        // Each clock reading ends one batch and starts the next, so four readings bound three
        // batches.
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(args);
            Builtin_CallByIndex(nullptr, nullptr, result, 2, index, args);
            benchmark::DoNotOptimize(result);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(len);
            benchmark::DoNotOptimize(dir);
            double r = Math_LengthdirX(len, dir);
            benchmark::DoNotOptimize(r);
        }
        const auto t2 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(flen);
            benchmark::DoNotOptimize(fdir);
            float r = LengthdirXPlain(flen, fdir);
            benchmark::DoNotOptimize(r);
        }
        const auto t3 = Clock::now();
        t.dispatched += Nanos(t0, t1);
        t.fast += Nanos(t1, t2);
        t.plain += Nanos(t2, t3);
    }
    t.Report(state);
}
BENCHMARK(BM_LengthdirX)->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
