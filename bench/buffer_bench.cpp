// Typed buffer access against memcpy. Each iteration fills a 1 MB buffer with buffer_write and reads it back with
// buffer_read, called as compiled code calls built-ins (Builtin_CallByIndex), then copies 1 MB in and out with
// memcpy; the counters give nanoseconds per byte and ratio_vs_memcpy = buffer time / memcpy time.
//   u8:  a buffer_fast buffer, the game's byte buffers
//   s16, f64: a buffer_fixed buffer (a fast buffer takes buffer_u8 only and answers -4 to the others)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "core/builtin_function.h"
#include "core/ibuffer.h"
#include "core/tagged_value.h"
#include "data/buffer_builtins.h"
#include "data/buffer_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kBytes = 1 << 20;

double Nanos(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

int32_t Builtin(const char* name) {
    static const bool registered = [] {
        Buffer_RegisterBuiltins();
        return true;
    }();
    (void)registered;
    int32_t id = -1;
    Function_Find(name, id);
    return id;
}

// Calls a built-in on up to three values, as compiled code does.
struct Caller {
    TaggedValue result;
    Caller() { Value_InitUndefined(&result); }
    ~Caller() { Value_Release(&result); }
    void Call(int32_t id, TaggedValue* a, TaggedValue* b = nullptr, TaggedValue* c = nullptr) {
        TaggedValue* args[] = {a, b, c};
        const int argc = c != nullptr ? 3 : b != nullptr ? 2 : 1;
        Builtin_CallByIndex(nullptr, nullptr, result, argc, id, args);
    }
};

void BM_BufferWriteRead(benchmark::State& state, int32_t dataType, int32_t bufferType) {
    const int32_t write = Builtin("buffer_write");
    const int32_t read = Builtin("buffer_read");
    const int32_t seek = Builtin("buffer_seek");
    const int32_t handle = Buffer_Create(kBytes, bufferType, 1);
    const int32_t count = kBytes / Buffer_DataTypeSize(dataType);
    TaggedValue buffer, type, value, start, zero;
    Value_InitReal(&buffer, handle);
    Value_InitReal(&type, dataType);
    Value_InitReal(&start, eBuffer_SeekStart);
    Value_InitReal(&zero, 0);
    std::vector<uint8_t> source(kBytes, 0x5A), copy(kBytes), back(kBytes);
    Caller caller;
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
    const double total = static_cast<double>(state.iterations()) * kBytes;
    state.counters["buffer_ns_per_byte"] = bufferNs / total;
    state.counters["memcpy_ns_per_byte"] = plainNs / total;
    state.counters["ratio_vs_memcpy"] = plainNs > 0 ? bufferNs / plainNs : 0;
    Buffer_Free(handle);
}
BENCHMARK_CAPTURE(BM_BufferWriteRead, u8_fast, eBuffer_U8, eBuffer_Fast)->Iterations(3);
BENCHMARK_CAPTURE(BM_BufferWriteRead, s16_fixed, eBuffer_S16, eBuffer_Fixed)->Iterations(3);
BENCHMARK_CAPTURE(BM_BufferWriteRead, f64_fixed, eBuffer_F64, eBuffer_Fixed)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
