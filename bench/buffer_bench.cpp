// Typed buffer access against memcpy. Each iteration fills a 1 MB buffer with buffer_write and reads it back with
// buffer_read, called as compiled code calls built-ins (Builtin_CallByIndex), then copies 1 MB in and out with
// memcpy; the counters give nanoseconds per byte and ratio_vs_memcpy = buffer time / memcpy time.
//   u8:  a buffer_fast buffer, the game's byte buffers
//   s16, f64: a buffer_fixed buffer (a fast buffer takes buffer_u8 only and answers -4 to the others)

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "buffers/buffer_builtins.h"
#include "buffers/buffer_manager.h"
#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/ibuffer.h"
#include "core/tagged_value.h"

#include "bench_support.h"

namespace {

void RegisterBufferHandles() { Function_AddGroup(BufferHandleBuiltins()); }

using bench::Clock;
using bench::Nanos;
constexpr int32_t kBytes = 1 << 20;

void BM_BufferWriteRead(benchmark::State& state, int32_t dataType, int32_t bufferType) {
    const int32_t write = bench::BuiltinIndex(RegisterBufferHandles, "buffer_write");
    const int32_t read = bench::BuiltinIndex(RegisterBufferHandles, "buffer_read");
    const int32_t seek = bench::BuiltinIndex(RegisterBufferHandles, "buffer_seek");
    const int32_t handle = Buffer_Create(kBytes, bufferType, 1);
    const int32_t count = kBytes / Buffer_DataTypeSize(dataType);
    TaggedValue buffer, type, value, start, zero;
    Value_InitReal(&buffer, handle);
    Value_InitReal(&type, dataType);
    Value_InitReal(&start, eBuffer_SeekStart);
    Value_InitReal(&zero, 0);
    std::vector<uint8_t> source(kBytes, 0x5A), copy(kBytes), back(kBytes);
    bench::Caller caller;
    double bufferNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        caller.Call(seek, &buffer, &start, &zero);
        for (int32_t i = 0; i < count; ++i) {
            Value_InitReal(&value, i & 0x7F);
            caller.Call(write, &buffer, &type, &value);
        }
        caller.Call(seek, &buffer, &start, &zero);
        double sum = 0;
        for (int32_t i = 0; i < count; ++i) {
            caller.Call(read, &buffer, &type);
            sum += caller.result.kind == VALUE_REAL ? caller.result.real : caller.result.i32;
        }
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), source.data(), kBytes);
        benchmark::ClobberMemory();
        std::memcpy(back.data(), copy.data(), kBytes);
        benchmark::DoNotOptimize(back.data());
        const auto t2 = Clock::now();
        bufferNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kBytes, "buffer", bufferNs, "memcpy", plainNs, "_ns_per_byte");
    Buffer_Free(handle);
}
BENCHMARK_CAPTURE(BM_BufferWriteRead, u8_fast, eBuffer_U8, eBuffer_Fast)->Iterations(3);
BENCHMARK_CAPTURE(BM_BufferWriteRead, s16_fixed, eBuffer_S16, eBuffer_Fixed)->Iterations(3);
BENCHMARK_CAPTURE(BM_BufferWriteRead, f64_fixed, eBuffer_F64, eBuffer_Fixed)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
