// Game code's own arithmetic and built-in calls, written as compiled game code writes them (kzl::Value, kzl::Builtin
// inside a kzl::Scope), against the same work as plain C++.
//
// Each iteration runs a batch of 512 both ways and times each; the counters give nanoseconds per operation and
// ratio_vs_plain = game-code time / plain time.
//   value_add:   v = v + 1.0 through kzl::Value                        / x = x + 1.0 on a double
//   abs:         abs(s, -2.5), a literal real argument                 / a non-inlined call of std::fabs
//   abs_value:   abs(s, v), a value held by the caller                 / the same
//   max:         max(s, v, 3.0), a held value and a literal            / a non-inlined call of std::max

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "core/builtin_group.h"
#include "core/game_code.h"
#include "core/math_builtins.h"

#include "bench_support.h"
#include "builtin_link.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 512;

kzl::Builtin abs_("abs");
kzl::Builtin max_("max");

[[gnu::noinline]] double AbsPlain(double x) { return std::fabs(x); }
[[gnu::noinline]] double MaxPlain(double a, double b) { return std::max(a, b); }

template <typename GameWork, typename PlainWork>
void Compare(benchmark::State& state, GameWork gameWork, PlainWork plainWork) {
    double gameNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) gameWork();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) plainWork();
        const auto t2 = Clock::now();
        gameNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kBatch, "game_code", gameNs, "plain", plainNs);
}

void BM_ValueAdd(benchmark::State& state) {
    kzl::Value v(0.0);
    double x = 0;
    Compare(
        state,
        [&] {
            v = v + 1.0;
            benchmark::DoNotOptimize(v);
        },
        [&] {
            x = x + 1.0;
            benchmark::DoNotOptimize(x);
        });
}
BENCHMARK(BM_ValueAdd)->Name("value_add")->MinTime(0.05);

void BM_AbsLiteral(benchmark::State& state) {
    bench::LinkBuiltins(Function_Math_Register, "abs");
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Bench");
    double x = -2.5;
    Compare(
        state,
        [&] {
            kzl::Value r = abs_(s, -2.5);
            benchmark::DoNotOptimize(r);
        },
        [&] {
            benchmark::DoNotOptimize(x);
            double r = AbsPlain(x);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_AbsLiteral)->Name("abs")->MinTime(0.05);

void BM_AbsValue(benchmark::State& state) {
    bench::LinkBuiltins(Function_Math_Register, "abs");
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Bench");
    kzl::Value v(-2.5);
    double x = -2.5;
    Compare(
        state,
        [&] {
            benchmark::DoNotOptimize(v);
            kzl::Value r = abs_(s, v);
            benchmark::DoNotOptimize(r);
        },
        [&] {
            benchmark::DoNotOptimize(x);
            double r = AbsPlain(x);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_AbsValue)->Name("abs_value")->MinTime(0.05);

void BM_Max(benchmark::State& state) {
    bench::LinkBuiltins(Function_Math_Register, "abs");
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Bench");
    kzl::Value v(2.0);
    double x = 2.0;
    Compare(
        state,
        [&] {
            benchmark::DoNotOptimize(v);
            kzl::Value r = max_(s, v, 3.0);
            benchmark::DoNotOptimize(r);
        },
        [&] {
            benchmark::DoNotOptimize(x);
            double r = MaxPlain(x, 3.0);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_Max)->Name("max")->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
