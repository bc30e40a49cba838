// What the benchmark programs share: the clock, calling built-ins as compiled code does, and the counters that set
// a timed way against its plain C++ equivalent.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/builtin_function.h"
#include "core/tagged_value.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Nanos(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// The processor time the process has spent, which other programs loading the machine change far less than the time
// on the clock.
inline double ProcessCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The table index of the named built-in; registerGroup registers its group when the table lacks it.
inline int32_t BuiltinIndex(void (*registerGroup)(), const char* name) {
    int32_t id = -1;
    if (!Function_Find(name, id)) {
        registerGroup();
        Function_Find(name, id);
    }
    return id;
}

// Calls a built-in on up to three values, as compiled code does.
struct Caller {
    TaggedValue result;
    Caller() { Value_InitUndefined(&result); }
    ~Caller() { Value_Release(&result); }
    void Call(int32_t id, TaggedValue* a = nullptr, TaggedValue* b = nullptr, TaggedValue* c = nullptr) {
        TaggedValue* args[] = {a, b, c};
        const int argc = c != nullptr ? 3 : b != nullptr ? 2 : a != nullptr ? 1 : 0;
        Builtin_CallByIndex(nullptr, nullptr, result, argc, id, args);
    }
};

// Sets "<way><perUnit>" and "<plain><perUnit>", nanoseconds per unit over all iterations (units in each), and
// "ratio_vs_<plain>" = way time / plain time (0 when the plain way took no time).
inline void ReportRatio(benchmark::State& state, double units, const std::string& way, double wayNs,
                        const std::string& plain, double plainNs, const std::string& perUnit = "_ns") {
    const double total = static_cast<double>(state.iterations()) * units;
    state.counters[way + perUnit] = wayNs / total;
    state.counters[plain + perUnit] = plainNs / total;
    state.counters["ratio_vs_" + plain] = plainNs > 0 ? wayNs / plainNs : 0;
}

}  // namespace bench
