// A step event dispatched to 10 000 instances against the same work as a plain loop of std::function calls.
//
// Each iteration runs one step stage both ways and times each; the counters give nanoseconds per instance and
// ratio_vs_plain = dispatched time / plain time.
//   dispatched: HandleStep(0): the event object list, each object's instance list, the gatekeeper, the event map
//               lookup, the current-event state and the compiled handler, which adds 1 to a counter
//   plain:      a loop over 10 000 std::function<void()> objects, each adding 1 to a counter

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/code.h"
#include "core/code_link.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/script_trace.h"
#include "world/event.h"
#include "world/event_lists.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"
#include "world/room.h"
#include "world/step_events.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kInstances = 10000;

double g_counter = 0;

void StepHandler(CInstance*, CInstance*) { g_counter += 1; }

const CompiledFunction kFunctions[] = {{"kzl_Object_Bench_Step_0", StepHandler, nullptr}};

void BM_StepEventDispatch(benchmark::State& state) {
    CompiledCodeLink link{nullptr, 0, 0, 0, 1, nullptr, nullptr, kFunctions, &ScriptTraceHead};
    Code_SetCompiledLink(&link);
    Object_Init();
    const int32_t object = Object_Add();
    auto* event = new CEvent();
    event->owner = object;
    event->code = new CCode(0, 0);
    Object_Find(object)->events.Insert(EventKey(EVENT_STEP, 0), event);
    Object_BuildEventLists();
    CRoom room;
    CurrentRoom = &room;
    for (int i = 0; i < kInstances; ++i) Room_CreateInstance(&room, 0, 0, object);

    double plainCounter = 0;
    std::vector<std::function<void()>> plain(kInstances, [&plainCounter] { plainCounter += 1; });

    double dispatchedNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        HandleStep(0);
        const auto t1 = Clock::now();
        for (const auto& f : plain) f();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(g_counter);
        benchmark::DoNotOptimize(plainCounter);
        dispatchedNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
    }
    bench::ReportRatio(state, kInstances, "dispatched", dispatchedNs, "plain", plainNs);

    room.activeInstances = InstanceList{};
    Instance_FreeAll();
    CurrentRoom = nullptr;
    Object_FreeEventLists();
    Object_Free();
    Code_SetCompiledLink(nullptr);
}
BENCHMARK(BM_StepEventDispatch)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
