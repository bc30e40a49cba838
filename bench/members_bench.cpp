// Member slots of an instance, read and written by variable id, against a plain std::unordered_map<int, double>.
//
// Each iteration makes a batch of 512 set-then-get pairs over 32 members both ways and times each batch; the
// counters give nanoseconds per pair and ratio_vs_map = member time / map time.
//   by_id:   Variable_SetValue and Variable_GetValue with the id 100000 + slot (the other-instance and
//            interpreter path)
//   by_slot: ZARaziduRira_GetSlot, then a plain value store and load (compiled code's path for self)
//   map:     operator[] to store, find to load

#include <benchmark/benchmark.h>

#include <unordered_map>

#include "core/instance.h"
#include "core/value_array.h"
#include "core/variable_access.h"
#include "core/variable_names.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 512;
constexpr int kMembers = 32;

// The plain side: the same pairs through an unordered_map; answers the time of one batch.
double MapBatch(std::unordered_map<int, double>& map) {
    const auto t0 = Clock::now();
    for (int k = 0; k < kBatch; ++k) {
        const int key = k & (kMembers - 1);
        double x = k;
        benchmark::DoNotOptimize(x);
        map[key] = x;
        double r = map.find(key)->second;
        benchmark::DoNotOptimize(r);
    }
    return Nanos(t0, Clock::now());
}

template <typename Pair>
void Run(benchmark::State& state, Pair pair) {
    Variable_InstanceCount = kMembers;
    CInstance instance(0.0f, 0.0f, 100001, -1, false);
    std::unordered_map<int, double> map;
    for (int slot = 0; slot < kMembers; ++slot) {
        ZARaziduRira_GetOrAddMember(&instance, slot);
        map[slot] = 0.0;
    }
    double memberNs = 0;
    double mapNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k) pair(&instance, k & (kMembers - 1), static_cast<double>(k));
        memberNs += Nanos(t0, Clock::now());
        mapNs += MapBatch(map);
    }
    bench::ReportRatio(state, kBatch, "member", memberNs, "map", mapNs);
}

void BM_MemberById(benchmark::State& state) {
    Run(state, [](CInstance* instance, int slot, double x) {
        TaggedValue value;
        Value_InitReal(&value, x);
        benchmark::DoNotOptimize(value);
        Variable_SetValue(instance, kVariableIdBase + slot, ARRAY_INDEX_NONE, &value);
        TaggedValue out;
        Variable_GetValue(instance, kVariableIdBase + slot, ARRAY_INDEX_NONE, &out);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_MemberById)->MinTime(0.05);

void BM_MemberBySlot(benchmark::State& state) {
    Run(state, [](CInstance* instance, int slot, double x) {
        benchmark::DoNotOptimize(x);
        Value_InitReal(ZARaziduRira_GetSlot(instance, slot), x);
        double r = ZARaziduRira_GetSlot(instance, slot)->real;
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(BM_MemberBySlot)->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
