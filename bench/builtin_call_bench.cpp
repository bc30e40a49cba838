// A built-in called the way compiled game code calls it against the same work as a plain C++ call.
//
// Each iteration makes a batch of 512 calls both ways and times each batch; the counters give nanoseconds per call
// and ratio_vs_plain = dispatched time / plain time.
//   dispatched: Builtin_CallByIndex with two real arguments; the routine reads them with QBGR and writes a real
//               result (the dispatcher copies the arguments and releases the old result)
//   plain:      a non-inlined C++ function of two doubles returning their sum

#include <benchmark/benchmark.h>


#include "core/builtin_function.h"
#include "core/tagged_value.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 512;

[[gnu::noinline]] double AddPlain(double a, double b) { return a + b; }

void AddRoutine(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, QBGR(args, 0) + QBGR(args, 1));
}

int32_t RegisteredIndex() {
    static const int32_t index = [] {
        Function_Add("bench_add", AddRoutine, 2);
        int32_t id = -1;
        Function_Find("bench_add", id);
        return id;
    }();
    return index;
}

void BM_BuiltinCallByIndex(benchmark::State& state) {
    const int32_t index = RegisteredIndex();
    TaggedValue a;
    TaggedValue b;
    TaggedValue result;
    Value_InitReal(&a, 1.5);
    Value_InitReal(&b, 2.25);
    Value_InitUndefined(&result);
    TaggedValue* args[] = {&a, &b};
    double x = 1.5;
    double y = 2.25;

    double dispatchedNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(args);
            Builtin_CallByIndex(nullptr, nullptr, result, 2, index, args);
            benchmark::DoNotOptimize(result);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(x);
            double r = AddPlain(x, y);
            benchmark::DoNotOptimize(r);
        }
        const auto t2 = Clock::now();
        dispatchedNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kBatch, "dispatched", dispatchedNs, "plain", plainNs);
}
BENCHMARK(BM_BuiltinCallByIndex)->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
