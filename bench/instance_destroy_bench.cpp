// Destroying one instance beside 10 000 instances of its object against destroying one in an empty room; and
// making and deleting an instance with the collector on (its built-in variables become accessor members) against
// the same with it off.
//
// Each iteration creates an instance, runs its destruction (Destroy and Clean Up, the mark) and deletes it, once
// beside the crowd and once alone, and times each; the counters give nanoseconds per destruction and
// ratio_vs_empty_room = crowded time / alone time. The new instance is the last of its object's lists, where a
// search from the front would find it last.

#include <benchmark/benchmark.h>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"
#include "shell/builtins_registration.h"
#include "world/room.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kCrowd = 10000;

// Creates, destroys and deletes one instance of the object in the room.
void CreateAndDestroy(CRoom* room, int32_t object) {
    CInstance* instance = Room_CreateInstance(room, 0, 0, object);
    Command_Destroy(instance);
    --Instance_PendingDeletionCount;
    Room_DeleteInstance(room, instance);
}

void BM_DestroyBesideCrowd(benchmark::State& state) {
    Object_Init();
    const int32_t crowded = Object_Add();
    const int32_t alone = Object_Add();
    CRoom crowdRoom;
    CRoom emptyRoom;
    CurrentRoom = &crowdRoom;
    for (int i = 0; i < kCrowd; ++i) Room_CreateInstance(&crowdRoom, 0, 0, crowded);

    double crowdedNs = 0;
    double aloneNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CreateAndDestroy(&crowdRoom, crowded);
        const auto t1 = Clock::now();
        CreateAndDestroy(&emptyRoom, alone);
        const auto t2 = Clock::now();
        crowdedNs += Nanos(t0, t1);
        aloneNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, 1, "crowded", crowdedNs, "empty_room", aloneNs);

    crowdRoom.activeInstances = InstanceList{};
    Instance_FreeAll();
    CurrentRoom = nullptr;
    Object_Free();
}
BENCHMARK(BM_DestroyBesideCrowd)->MinTime(0.1);

void BM_CreateWithCollectorOn(benchmark::State& state) {
    Object_Init();
    const int32_t object = Object_Add();
    BuiltinVariables_RegisterGroups();
    BuiltinVariables_Init();
    CRoom room;
    CurrentRoom = &room;
    double onNs = 0;
    double offNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RunnerHeader_GCEnabled = true;
        CreateAndDestroy(&room, object);
        const auto t1 = Clock::now();
        RunnerHeader_GCEnabled = false;
        CreateAndDestroy(&room, object);
        const auto t2 = Clock::now();
        onNs += Nanos(t0, t1);
        offNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, 1, "collector_on", onNs, "collector_off", offNs);
    Instance_FreeAll();
    CurrentRoom = nullptr;
    BuiltinVariables_Free();
    Object_Free();
}
BENCHMARK(BM_CreateWithCollectorOn)->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
