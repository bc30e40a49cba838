// Tagged values against their plain C++ equivalents: double, std::string and std::vector<double>.
//
// Each iteration runs the same work over a batch of 512 values once with the value routines and once with the
// plain type and times both; the counters give nanoseconds per operation for each and
// ratio_vs_plain = value time / plain time (below 1: the values are faster).
//   real_copy:     copy and release a real                    / copy a double
//   real_add:      += of two reals (Value_AddAssign)           / double +=
//   string_copy:   copy and release a string (length n)        / copy and destroy a std::string
//   string_assign: assign one of two strings (length n)        / std::string assignment
//   string_concat: Value_Add of two strings, then release      / std::string a + b
//   array_copy:    copy and release an array of 16 reals       / copy and destroy a std::vector<double>(16)
//   array_assign:  assign one of two arrays of 16 reals        / std::vector assignment

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_array.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
// Used both as the length of each benchmark's vectors and as the operation count given to
// ReportRatio, so a body that does more than one operation per slot has to correct its counters
// afterwards.
constexpr int kBatch = 512;

// Times valueWork and plainWork (each over the whole batch) once per iteration and reports both and their ratio.
template <typename ValueWork, typename PlainWork>
void Compare(benchmark::State& state, ValueWork valueWork, PlainWork plainWork) {
    // Both totals run over all iterations. The work arrives as lambdas that capture by reference,
    // so the copies held here still act on the caller's vectors.
    double valueNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        valueWork();
        // Makes the compiler finish pending memory writes before the clock is read. Without it,
        // stores made by the value routines could be moved past t1 and counted as plain time.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        plainWork();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        valueNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kBatch, "value", valueNs, "plain", plainNs);
}

// The text contains no zero character, so passing it on as a C string in MakeString keeps its full
// length.
std::string TextOfLength(int64_t n) { return std::string(static_cast<size_t>(n), 'x'); }

// The caller owns the returned string value and must pass it to Value_Release once, after the last
// copy or assignment that reads it.
TaggedValue MakeString(const std::string& text) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_SetString(&v, text.c_str());
    return v;
}

// Fills the cells with their own index, so MakeArray(16) holds the reals 0 to 15. With 0 cells the
// loop never runs and the result stays undefined. The caller releases the array.
TaggedValue MakeArray(int32_t cells) {
    TaggedValue v;
    Value_InitUndefined(&v);
    for (int32_t j = 0; j < cells; ++j) Value_InitReal(Array_ElementForWrite(&v, j), j);
    return v;
}

void BM_RealCopy(benchmark::State& state) {
    std::vector<TaggedValue> src(kBatch), dst(kBatch);
    std::vector<double> plainSrc(kBatch), plainDst(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        Value_InitReal(&src[i], i);
        plainSrc[i] = i;
    }
    Compare(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                // Copy and release are paired per slot, so no copy outlives its turn.
                // DoNotOptimize between them forces the copy to exist; otherwise the compiler
                // might drop a value that is released unread.
                Value_Copy(&dst[i], &src[i]);
                benchmark::DoNotOptimize(dst[i]);
                Value_Release(&dst[i]);
            }
        },
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                plainDst[i] = plainSrc[i];
                benchmark::DoNotOptimize(plainDst[i]);
            }
        });
}

void BM_RealAdd(benchmark::State& state) {
    std::vector<TaggedValue> values(kBatch);
    std::vector<double> plain(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        Value_InitReal(&values[i], i);
        plain[i] = i;
    }
    TaggedValue one;
    Value_InitReal(&one, 1.0);
    Compare(
        state,
        [&] {
            // The sums carry over between iterations and are never reset: after 3 iterations the
            // slot that began at 5 holds 8. The plain loop grows in the same way, so both sides
            // add numbers of the same size.
            for (TaggedValue& v : values) Value_AddAssign(&v, &one);
            benchmark::DoNotOptimize(values.data());
        },
        [&] {
            for (double& x : plain) x += 1.0;
            benchmark::DoNotOptimize(plain.data());
        });
}

void BM_StringCopy(benchmark::State& state) {
    const std::string text = TextOfLength(state.range(0));
    TaggedValue src = MakeString(text);
    std::vector<TaggedValue> dst(kBatch);
    std::vector<std::string> plainDst(kBatch);
    Compare(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                // All 512 copies are alive together before the loop below releases them. Since
                // each pass ends with that release, the next pass copies into slots that own
                // nothing.
                Value_Copy(&dst[i], &src);
                benchmark::DoNotOptimize(dst[i]);
            }
            for (TaggedValue& v : dst) Value_Release(&v);
        },
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                // Constructs a new string in the slot instead of assigning to it. An assignment
                // could reuse the buffer of the previous pass and would leave out the allocation
                // and release that a real copy costs.
                new (&plainDst[i]) std::string(text);
                benchmark::DoNotOptimize(plainDst[i]);
            }
            // Ends the lifetime of the strings but leaves the vector's storage in place, ready for
            // the next pass to construct into.
            for (std::string& s : plainDst) s.~basic_string();
        });
    // The last pass left every slot destroyed, yet the vector's destructor will destroy each one
    // again. Empty strings are built here so that it finds live objects.
    for (std::string& s : plainDst) new (&s) std::string();
    Value_Release(&src);
}

void BM_StringAssign(benchmark::State& state) {
    const std::string textA = TextOfLength(state.range(0));
    // One character longer than textA, so the two sources differ in length as well as identity: 8
    // and 9, or 40 and 41.
    const std::string textB = TextOfLength(state.range(0) + 1);
    TaggedValue a = MakeString(textA), b = MakeString(textB);
    std::vector<TaggedValue> dst(kBatch);
    std::vector<std::string> plainDst(kBatch);
    // Gives each slot a defined value for the first Value_Assign to replace.
    for (TaggedValue& v : dst) Value_InitReal(&v, 0);
    Compare(
        state,
        [&] {
            // Odd slots take a and even slots b, then the second loop swaps them. Slot 0 therefore
            // goes b, a, b, a over two iterations, and no assignment stores the value that the
            // slot already holds.
            for (int i = 0; i < kBatch; ++i) Value_Assign(&dst[i], (i & 1) != 0 ? &a : &b);
            for (int i = 0; i < kBatch; ++i) Value_Assign(&dst[i], (i & 1) != 0 ? &b : &a);
        },
        [&] {
            // Same alternation as on the value side. A std::string may keep a buffer that is
            // already large enough, so later passes can run without allocating.
            for (int i = 0; i < kBatch; ++i) plainDst[i] = (i & 1) != 0 ? textA : textB;
            for (int i = 0; i < kBatch; ++i) plainDst[i] = (i & 1) != 0 ? textB : textA;
        });
    // Each iteration makes 2 x 512 = 1024 assignments per side, while Compare reports for 512.
    // Halving gives the time of one assignment; the ratio needs no change because both sides are
    // halved. This must follow Compare, which sets the counters.
    state.counters["value_ns"] /= 2;
    state.counters["plain_ns"] /= 2;
    // The slots still hold the strings of the last assignment, so they are released along with the
    // two sources.
    for (TaggedValue& v : dst) Value_Release(&v);
    Value_Release(&a);
    Value_Release(&b);
}

void BM_StringConcat(benchmark::State& state) {
    const std::string text = TextOfLength(state.range(0));
    TaggedValue a = MakeString(text), b = MakeString(text);
    std::vector<TaggedValue> results(kBatch);
    std::vector<std::string> plainResults(kBatch);
    Compare(
        state,
        [&] {
            // Builds all results first and releases them in a second loop, in the same order as
            // the plain side. Each result is twice the argument long: 16 characters for 8, 80 for
            // 40.
            for (TaggedValue& r : results) Value_Add(&r, &a, &b);
            for (TaggedValue& r : results) Value_Release(&r);
        },
        [&] {
            for (std::string& r : plainResults) {
                new (&r) std::string(text + text);
                benchmark::DoNotOptimize(r);
            }
            for (std::string& r : plainResults) r.~basic_string();
        });
    // Puts live empty strings back into the destroyed slots before the vector destroys its
    // elements.
    for (std::string& r : plainResults) new (&r) std::string();
    Value_Release(&a);
    Value_Release(&b);
}

void BM_ArrayCopy(benchmark::State& state) {
    TaggedValue src = MakeArray(16);
    // Matches the value array in its 16 elements; the contents differ, but the number of reals
    // copied is the same.
    const std::vector<double> plainSrc(16, 1.0);
    std::vector<TaggedValue> dst(kBatch);
    std::vector<std::vector<double>> plainDst(kBatch);
    Compare(
        state,
        [&] {
            for (TaggedValue& v : dst) Value_Copy(&v, &src);
            for (TaggedValue& v : dst) Value_Release(&v);
        },
        [&] {
            for (std::vector<double>& v : plainDst) {
                new (&v) std::vector<double>(plainSrc);
                // Handing out the buffer's address makes its contents observable, which keeps the
                // allocation and the copying of the 16 doubles from being removed.
                benchmark::DoNotOptimize(v.data());
            }
            for (std::vector<double>& v : plainDst) v.~vector();
        });
    // The slots were destroyed by hand in the last pass, so each gets an empty vector for the
    // outer vector's destructor to end.
    for (std::vector<double>& v : plainDst) new (&v) std::vector<double>();
    Value_Release(&src);
}

void BM_ArrayAssign(benchmark::State& state) {
    TaggedValue a = MakeArray(16), b = MakeArray(16);
    const std::vector<double> plainA(16, 1.0), plainB(16, 2.0);
    std::vector<TaggedValue> dst(kBatch);
    std::vector<std::vector<double>> plainDst(kBatch);
    for (TaggedValue& v : dst) Value_InitReal(&v, 0);
    Compare(
        state,
        [&] {
            // The swap between the two loops makes each assignment replace one array by the other,
            // never by itself.
            for (int i = 0; i < kBatch; ++i) Value_Assign(&dst[i], (i & 1) != 0 ? &a : &b);
            for (int i = 0; i < kBatch; ++i) Value_Assign(&dst[i], (i & 1) != 0 ? &b : &a);
        },
        [&] {
            for (int i = 0; i < kBatch; ++i) plainDst[i] = (i & 1) != 0 ? plainA : plainB;
            for (int i = 0; i < kBatch; ++i) plainDst[i] = (i & 1) != 0 ? plainB : plainA;
        });
    // Two assignments per slot and iteration, so the reported times are halved here too, after
    // Compare has stored them.
    state.counters["value_ns"] /= 2;
    state.counters["plain_ns"] /= 2;
    for (TaggedValue& v : dst) Value_Release(&v);
    Value_Release(&a);
    Value_Release(&b);
}

// MinTime is in seconds: each benchmark repeats until it has run for at least 0.05 s.
BENCHMARK(BM_RealCopy)->Name("real_copy")->MinTime(0.05);
BENCHMARK(BM_RealAdd)->Name("real_add")->MinTime(0.05);
// Each Arg is a separate run and reaches the body as state.range(0). Common std::string
// implementations store 8 characters inside the object, while 40 need a heap buffer, so the two
// runs cover both cases.
BENCHMARK(BM_StringCopy)->Name("string_copy")->Arg(8)->Arg(40)->MinTime(0.05);
BENCHMARK(BM_StringAssign)->Name("string_assign")->Arg(8)->Arg(40)->MinTime(0.05);
BENCHMARK(BM_StringConcat)->Name("string_concat")->Arg(8)->Arg(40)->MinTime(0.05);
BENCHMARK(BM_ArrayCopy)->Name("array_copy")->MinTime(0.05);
BENCHMARK(BM_ArrayAssign)->Name("array_assign")->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
