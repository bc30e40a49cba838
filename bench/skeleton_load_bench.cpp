// Reading a skeleton text grows with its size, not faster: a chain of 10,000 bones, each the parent of the next and
// each shown by a slot that a rotate timeline of the one animation also names, against ten chains of 1,000.
//   chain_10k: one text of 10,000 bones read
//   chain_1k:  ten texts of 1,000 bones read
// Counters: nanoseconds of each way and ratio_vs_1k (near 1 when reading is linear in the bones, ten when it grows
// with their square).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton_data.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;

std::string Chain(int bones) {
    std::string list = R"({"name": "b0"})", slots, keys;
    for (int i = 1; i < bones; ++i) {
        list += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                R"(", "x": 10, "length": 10})";
    }
    for (int i = 0; i < bones; ++i) {
        const std::string n = std::to_string(i), comma = i > 0 ? ", " : "";
        slots += comma + R"({"name": "s)" + n + R"(", "bone": "b)" + n + R"("})";
        keys += comma + R"("b)" + n + R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]})";
    }
    return R"({"bones": [)" + list + R"(], "slots": [)" + slots + R"(], "animations": {"wave": {"bones": {)" + keys +
           "}}}}";
}

double ReadNanos(const std::string& text, int times) {
    skeleton::Atlas atlas;
    std::string error;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < times; ++i) {
        std::unique_ptr<skeleton::SkeletonData> data =
            skeleton::ReadSkeletonData(text.data(), text.size(), atlas, error);
        if (data == nullptr) std::abort();
        benchmark::DoNotOptimize(data.get());
    }
    return Nanos(start, Clock::now());
}

void BM_ChainLoad(benchmark::State& state) {
    const std::string large = Chain(10000), small = Chain(1000);
    double largeNanos = 0, smallNanos = 0;
    for (auto _ : state) {
        largeNanos += ReadNanos(large, 1);
        smallNanos += ReadNanos(small, 10);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["chain_10k_ns"] = largeNanos / n;
    state.counters["chain_1k_x10_ns"] = smallNanos / n;
    state.counters["ratio_vs_1k"] = largeNanos / smallNanos;
}
BENCHMARK(BM_ChainLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
