// The script data structures against plain C++ containers doing the same work. Each iteration runs one batch both
// ways and times each; the counters give nanoseconds per operation and ratio_vs_plain = structure time / plain time.
//   map:   ds_map_set then ds_map_find_value of 1000 string keys, called as compiled code calls built-ins
//          (Builtin_CallByIndex), against std::unordered_map<std::string, double> insert and find
//   list:  ds_list_add then ds_list_find_value of 1000 reals, called as game code calls built-ins (kzl::Builtin
//          with the list and the values held in kzl::Value), against std::vector push_back and indexing, and
//          against the same through the list entries of the compiled game code (ratio_vs_direct); the same calls
//          through the index dispatcher (Builtin_CallByIndex) give dispatcher_ns
//   list_direct: the same through the list entries of the compiled game code (DsList_AddFast, DsList_GetFast)
//   sort:  CDS_List::Sort of 1000 random reals, against std::stable_sort of a std::vector<double>
//   grid:  on a 256 x 256 grid: set_region, add_region, get_sum and a shifted set_grid_region (CDS_Grid), against
//          the same loops over a std::vector<double>
//   grid_get_set: ds_grid_get then ds_grid_set of every cell of a 64 x 64 grid, called as game code calls built-ins
//          (kzl::Builtin), against the same through the grid entries of the compiled game code (DsGrid_GetFast,
//          DsGrid_SetFast): ratio_vs_direct; the same calls through the index dispatcher give dispatcher_ns

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/builtin_function.h"
#include "core/game_code.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "ds/ds_builtins.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_grid.h"
#include "ds/ds_list.h"

#include "bench_support.h"
#include "builtin_link.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kCount = 1000;

// The plain C++ baseline of the list rows: kCount adds to a vector, then kCount reads.
void PlainAddGet() {
    std::vector<double> plain;
    for (int i = 0; i < kCount; ++i) plain.push_back(i);
    double plainSum = 0;
    for (int i = 0; i < kCount; ++i) plainSum += plain[static_cast<size_t>(i)];
    benchmark::DoNotOptimize(plainSum);
}

// The list rows' work through the list entries of the compiled game code, on an emptied list.
void DirectAddGet(int32_t list, TaggedValue& item) {
    DsList_ClearC(list);
    TaggedValue value;
    for (int i = 0; i < kCount; ++i) {
        Value_InitReal(&value, i);
        DsList_AddFast(list, value);
    }
    double sum = 0;
    for (int i = 0; i < kCount; ++i) sum += DsList_GetFast(item, list, i).real;
    benchmark::DoNotOptimize(sum);
}

void BM_DsMapStringKeys(benchmark::State& state) {
    const int32_t create = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_map_create");
    const int32_t set = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_map_set");
    const int32_t find = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_map_find_value");
    const int32_t destroy = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_map_destroy");
    std::vector<std::string> names;
    std::vector<TaggedValue> keys(kCount);
    for (int i = 0; i < kCount; ++i) {
        names.push_back("unit_property_" + std::to_string(i));
        Value_InitUndefined(&keys[i]);
        Value_MakeString(&keys[i], names.back().c_str());
    }
    bench::Caller caller;
    TaggedValue value;
    double structureNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TaggedValue map;
        caller.Call(create);
        Value_InitReal(&map, caller.result.real);
        for (int i = 0; i < kCount; ++i) {
            Value_InitReal(&value, i);
            caller.Call(set, &map, &keys[i], &value);
        }
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            caller.Call(find, &map, &keys[i]);
            sum += caller.result.real;
        }
        caller.Call(destroy, &map);
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        std::unordered_map<std::string, double> plain;
        for (int i = 0; i < kCount; ++i) plain[names[i]] = i;
        double plainSum = 0;
        for (int i = 0; i < kCount; ++i) plainSum += plain.find(names[i])->second;
        benchmark::DoNotOptimize(plainSum);
        const auto t2 = Clock::now();
        structureNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, 2 * kCount, "structure", structureNs, "plain", plainNs);
    for (auto& k : keys) Value_Release(&k);
}
BENCHMARK(BM_DsMapStringKeys)->MinTime(0.1);

kzl::Builtin dsListAdd("ds_list_add");
kzl::Builtin dsListFindValue("ds_list_find_value");

void BM_DsListAddGet(benchmark::State& state) {
    bench::LinkBuiltins(DataStructureFunctions_Register, "ds_list_add");
    const int32_t create = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_list_create");
    const int32_t clear = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_list_clear");
    const int32_t add = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_list_add");
    const int32_t findValue = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_list_find_value");
    const int32_t destroy = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_list_destroy");
    bench::Caller caller;
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Bench");
    TaggedValue value;
    TaggedValue position;
    // Every way fills a list that keeps its storage between rounds, so the ratio is the call's cost alone.
    TaggedValue list;
    caller.Call(create);
    Value_InitReal(&list, caller.result.real);
    const kzl::Value gameList(list.real);
    const int32_t direct = DsList_CreateC();
    TaggedValue item;
    Value_InitUndefined(&item);
    double structureNs = 0;
    double dispatcherNs = 0;
    double plainNs = 0;
    double directNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        caller.Call(clear, &list);
        for (int i = 0; i < kCount; ++i) {
            const kzl::Value v(static_cast<double>(i));
            dsListAdd(s, gameList, v);
        }
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            const kzl::Value at(static_cast<double>(i));
            sum += dsListFindValue(s, gameList, at).Raw()->real;
        }
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        caller.Call(clear, &list);
        for (int i = 0; i < kCount; ++i) {
            Value_InitReal(&value, i);
            caller.Call(add, &list, &value);
        }
        sum = 0;
        for (int i = 0; i < kCount; ++i) {
            Value_InitReal(&position, i);
            caller.Call(findValue, &list, &position);
            sum += caller.result.real;
        }
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        PlainAddGet();
        const auto t3 = Clock::now();
        DirectAddGet(direct, item);
        const auto t4 = Clock::now();
        structureNs += Nanos(t0, t1);
        dispatcherNs += Nanos(t1, t2);
        plainNs += Nanos(t2, t3);
        directNs += Nanos(t3, t4);
    }
    bench::ReportRatio(state, 2 * kCount, "structure", structureNs, "plain", plainNs);
    state.counters["dispatcher_ns"] = dispatcherNs / (static_cast<double>(state.iterations()) * 2 * kCount);
    state.counters["ratio_vs_direct"] = directNs > 0 ? structureNs / directNs : 0;
    caller.Call(destroy, &list);
    TaggedValue directHandle;
    Value_InitReal(&directHandle, direct);
    caller.Call(destroy, &directHandle);
    Value_Release(&item);
}
BENCHMARK(BM_DsListAddGet)->MinTime(0.1);

void BM_DsListDirect(benchmark::State& state) {
    const int32_t list = DsList_CreateC();
    TaggedValue item;
    Value_InitUndefined(&item);
    double structureNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DirectAddGet(list, item);
        const auto t1 = Clock::now();
        PlainAddGet();
        const auto t2 = Clock::now();
        structureNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, 2 * kCount, "structure", structureNs, "plain", plainNs);
    Value_Release(&item);
}
BENCHMARK(BM_DsListDirect)->MinTime(0.1);

void BM_DsListSort(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<double> numbers(kCount);
    for (double& x : numbers) x = static_cast<double>(random() % 100000);
    CDS_List source;
    for (double x : numbers) {
        TaggedValue v;
        Value_InitReal(&v, x);
        source.Add(&v);
    }
    CDS_List list;
    double structureNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        list.Assign(&source);
        std::vector<double> plain = numbers;
        const auto t0 = Clock::now();
        list.Sort(true);
        const auto t1 = Clock::now();
        std::stable_sort(plain.begin(), plain.end());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(list.GetItem(0));
        benchmark::DoNotOptimize(plain.data());
        structureNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kCount, "structure", structureNs, "plain", plainNs);
}
BENCHMARK(BM_DsListSort)->MinTime(0.1);

void BM_DsGridRegions(benchmark::State& state) {
    constexpr int kSide = 256;
    CDS_Grid grid(kSide, kSide);
    std::vector<double> plain(kSide * kSide);
    TaggedValue one;
    TaggedValue two;
    Value_InitReal(&one, 1);
    Value_InitReal(&two, 2);
    double structureNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid.ApplyRegion(GRID_SET, 0, 0, kSide - 1, kSide - 1, &one);
        grid.ApplyRegion(GRID_ADD, 16, 16, 239, 239, &two);
        double sum = grid.GetSum(0, 0, kSide - 1, kSide - 1);
        grid.ApplyGridRegion(GRID_SET, &grid, 0, 0, 127, 127, 64, 64);
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) plain[x + y * kSide] = 1;
        for (int y = 16; y <= 239; ++y)
            for (int x = 16; x <= 239; ++x) plain[x + y * kSide] += 2;
        double plainSum = 0;
        for (double cell : plain) plainSum += cell;
        for (int y = 127; y >= 0; --y)
            for (int x = 127; x >= 0; --x) plain[(x + 64) + (y + 64) * kSide] = plain[x + y * kSide];
        benchmark::DoNotOptimize(plainSum);
        benchmark::DoNotOptimize(plain.data());
        const auto t2 = Clock::now();
        structureNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, 4.0 * kSide * kSide, "structure", structureNs, "plain", plainNs);
}
BENCHMARK(BM_DsGridRegions)->MinTime(0.1);

kzl::Builtin dsGridGet("ds_grid_get");
kzl::Builtin dsGridSet("ds_grid_set");

void BM_DsGridGetSet(benchmark::State& state) {
    constexpr int kSide = 64;
    bench::LinkBuiltins(DataStructureFunctions_Register, "ds_grid_get");
    const int32_t create = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_grid_create");
    const int32_t get = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_grid_get");
    const int32_t set = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_grid_set");
    const int32_t destroy = bench::BuiltinIndex(DataStructureFunctions_Register, "ds_grid_destroy");
    bench::Caller caller;
    kzl::Scope s(nullptr, nullptr, "kzl_Script_Bench");
    TaggedValue side;
    Value_InitReal(&side, kSide);
    caller.Call(create, &side, &side);
    TaggedValue grid;
    Value_InitReal(&grid, caller.result.real);
    const kzl::Value gameGrid(grid.real);
    const int32_t direct = DsGrid_Create(kSide, kSide);
    TaggedValue x, y, value, item;
    Value_InitUndefined(&item);
    double builtinNs = 0;
    double dispatcherNs = 0;
    double directNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                const kzl::Value cell = dsGridGet(s, gameGrid, i, j);
                dsGridSet(s, gameGrid, i, j, cell.Raw()->real + 1);
            }
        }
        const auto t1 = Clock::now();
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                Value_InitReal(&x, i);
                Value_InitReal(&y, j);
                caller.Call(get, &grid, &x, &y);
                Value_InitReal(&value, Value_GetReal(&caller.result) + 1);
                TaggedValue* args[] = {&grid, &x, &y, &value};
                Builtin_CallByIndex(nullptr, nullptr, caller.result, 4, set, args);
            }
        }
        const auto t2 = Clock::now();
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                Value_InitReal(&value, Value_GetReal(&DsGrid_GetFast(item, direct, i, j)) + 1);
                DsGrid_SetFast(direct, i, j, value);
            }
        }
        const auto t3 = Clock::now();
        builtinNs += Nanos(t0, t1);
        dispatcherNs += Nanos(t1, t2);
        directNs += Nanos(t2, t3);
    }
    bench::ReportRatio(state, 2.0 * kSide * kSide, "builtin", builtinNs, "direct", directNs);
    state.counters["dispatcher_ns"] = dispatcherNs / (static_cast<double>(state.iterations()) * 2.0 * kSide * kSide);
    caller.Call(destroy, &grid);
    Value_InitReal(&grid, direct);
    caller.Call(destroy, &grid);
    Value_Release(&item);
}
BENCHMARK(BM_DsGridGetSet)->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
