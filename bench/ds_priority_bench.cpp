// The script priority queue against std::priority_queue doing the same work: a queue of n entries takes one
// more and gives up its lowest, the way a path search keeps its open set.
//
// Each iteration runs a batch of 256 add + delete-min pairs both ways on queues of n entries and times each; the
// counters give nanoseconds per pair and ratio_vs_plain = priority queue time / std::priority_queue time.

#include <benchmark/benchmark.h>

#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "ds/ds_priority.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 256;

using PlainEntry = std::pair<double, double>;  // (priority, value)
using PlainQueue = std::priority_queue<PlainEntry, std::vector<PlainEntry>, std::greater<PlainEntry>>;

void BM_PriorityAddDeleteMin(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> priorities(0.0, 1000.0);
    CDS_Priority queue;
    PlainQueue plain;
    TaggedValue value, priority, out;
    Value_InitUndefined(&out);
    for (int32_t i = 0; i < n; ++i) {
        const double p = priorities(random);
        Value_InitReal(&value, i);
        Value_InitReal(&priority, p);
        queue.Add(&value, &priority);
        plain.emplace(p, i);
    }
    std::vector<double> next(kBatch);
    double structureNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        for (double& p : next) p = priorities(random);
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            Value_InitReal(&value, i);
            Value_InitReal(&priority, next[static_cast<size_t>(i)]);
            queue.Add(&value, &priority);
            queue.DeleteMin(&out);
            benchmark::DoNotOptimize(out);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            plain.emplace(next[static_cast<size_t>(i)], i);
            PlainEntry top = plain.top();
            plain.pop();
            benchmark::DoNotOptimize(top);
        }
        const auto t2 = Clock::now();
        structureNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kBatch, "structure", structureNs, "plain", plainNs);
}
BENCHMARK(BM_PriorityAddDeleteMin)->Arg(16)->Arg(1000)->Arg(100000)->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
