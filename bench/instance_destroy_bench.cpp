// Creating and destroying one instance beside a crowd of 1 000, 10 000 or 100 000 instances of its object, against
// the same in a fresh runtime; and making and deleting an instance with the collector on (its built-in variables
// become accessor members) against the same with it off.
//
// A round creates an instance as game code does (instance_create: the id map, the object's and the room's lists,
// its events) and destroys it through the runner's own path (instance_destroy marks it, the removal at the end of
// the step deletes it). Each iteration is one round beside the crowd and one in the fresh runtime, alternating so
// that a loaded machine slows both alike. The fresh runtime shares nothing the crowd fills: it has its own room,
// its own object and its own instance-id map (swapped in for its round), so its figures are those of a runtime
// that never held the crowd. The counters give nanoseconds per creation and per destruction, and
// ratio_vs_fresh_runtime_create and ratio_vs_fresh_runtime_destroy = crowded time / fresh-runtime time.

#include <benchmark/benchmark.h>

#include <utility>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "world/instance_lifecycle.h"
#include "shell/builtins_registration.h"
#include "world/object.h"
#include "world/room.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
struct RoundTimes {
    double createNs = 0;
    double destroyNs = 0;
};

// One creation and one destruction in the room, each timed.
void Round(CRoom* room, int32_t object, RoundTimes& times) {
    CurrentRoom = room;
    const auto t0 = Clock::now();
    CInstance* instance = Command_CreateInstance(object, 0, 0);
    const auto t1 = Clock::now();
    Instance_Destroy(instance, instance, -1, true);
    Room_RemoveMarkedInstances(CurrentRoom);
    const auto t2 = Clock::now();
    times.createNs += Nanos(t0, t1);
    times.destroyNs += Nanos(t1, t2);
}

// An empty instance-id map of the bench's own, traded with the runtime's: in place for the fresh runtime's rounds.
class SecondIdMap {
public:
    void Trade() { std::swap(*Instance_IdMap(), m_map); }

private:
    InstanceIdMap m_map;
};

void BM_CreateAndDestroyBesideCrowd(benchmark::State& state) {
    Object_Init();
    const int32_t crowdObject = Object_Add();
    const int32_t freshObject = Object_Add();
    CRoom crowdRoom;
    CRoom freshRoom;
    for (int64_t i = 0; i < state.range(0); ++i) Room_CreateInstance(&crowdRoom, 0, 0, crowdObject);
    RoundTimes crowded;
    RoundTimes fresh;
    SecondIdMap freshIds;
    for (auto _ : state) {
        Round(&crowdRoom, crowdObject, crowded);
        freshIds.Trade();
        Round(&freshRoom, freshObject, fresh);
        freshIds.Trade();
    }
    bench::ReportRatio(state, 1, "create", crowded.createNs, "fresh_runtime_create", fresh.createNs);
    bench::ReportRatio(state, 1, "destroy", crowded.destroyNs, "fresh_runtime_destroy", fresh.destroyNs);

    crowdRoom.activeInstances = InstanceList{};
    Instance_FreeAll();
    CurrentRoom = nullptr;
    Object_Free();
}
BENCHMARK(BM_CreateAndDestroyBesideCrowd)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(0.2);

// Creates, destroys and deletes one instance of the object in the room.
void CreateAndDestroy(CRoom* room, int32_t object) {
    CInstance* instance = Room_CreateInstance(room, 0, 0, object);
    Command_Destroy(instance);
    Room_RemoveMarkedInstances(room);
}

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
