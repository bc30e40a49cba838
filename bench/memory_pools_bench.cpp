// The memory manager's block pools against malloc/free for the pool sizes 8 to 512 bytes.
//
// Each iteration runs the same work once through MemoryManager::Alloc/Free and once through malloc/free and times
// both; the counters give nanoseconds per allocate-and-free for each and ratio_vs_malloc = pool time / malloc time
// (below 1: the pools are faster). The benchmarks run on the thread marked as the main one, as game code does.
//   batch: allocate 512 blocks, then free them in allocation order.
//   pair:  allocate one block and free it at once, 512 times.
//   pair after burst: pair, once 100000 blocks were allocated and freed and half of them taken again, so that the
//          main thread's own free list has taken tens of thousands of free blocks at once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/memory_manager.h"
#include "platform/main_thread.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 512;

void BM_Batch(benchmark::State& state) {
    Thread_MarkMain();
    const auto size = static_cast<uint32_t>(state.range(0));
    void* blocks[kBatch];
    double poolNs = 0;
    double mallocNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (void*& p : blocks) {
            p = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
            static_cast<char*>(p)[0] = 1;
        }
        for (void* p : blocks) MemoryManager::Free(p);
        const auto t1 = Clock::now();
        for (void*& p : blocks) {
            p = std::malloc(size);
            benchmark::DoNotOptimize(p);
            static_cast<char*>(p)[0] = 1;
        }
        for (void* p : blocks) std::free(p);
        const auto t2 = Clock::now();
        poolNs += Nanos(t0, t1);
        mallocNs += Nanos(t1, t2);
        benchmark::ClobberMemory();
    }
    bench::ReportRatio(state, kBatch, "pool", poolNs, "malloc", mallocNs);
}

void PairLoop(benchmark::State& state, uint32_t size) {
    double poolNs = 0;
    double mallocNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            void* p = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
            static_cast<char*>(p)[0] = 1;
            MemoryManager::Free(p);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            void* p = std::malloc(size);
            benchmark::DoNotOptimize(p);
            static_cast<char*>(p)[0] = 1;
            std::free(p);
        }
        const auto t2 = Clock::now();
        poolNs += Nanos(t0, t1);
        mallocNs += Nanos(t1, t2);
        benchmark::ClobberMemory();
    }
    bench::ReportRatio(state, kBatch, "pool", poolNs, "malloc", mallocNs);
}

void BM_Pair(benchmark::State& state) {
    Thread_MarkMain();
    PairLoop(state, static_cast<uint32_t>(state.range(0)));
}

void BM_PairAfterBurst(benchmark::State& state) {
    Thread_MarkMain();
    const auto size = static_cast<uint32_t>(state.range(0));
    constexpr int kBurst = 100000;
    std::vector<void*> burst(kBurst);
    for (void*& p : burst) p = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
    for (void* p : burst) MemoryManager::Free(p);
    burst.resize(kBurst / 2);
    for (void*& p : burst) p = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
    PairLoop(state, size);
    for (void* p : burst) MemoryManager::Free(p);
}

BENCHMARK(BM_Batch)->RangeMultiplier(2)->Range(8, 512);
BENCHMARK(BM_Pair)->RangeMultiplier(2)->Range(8, 512);
BENCHMARK(BM_PairAfterBurst)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
