// A whole frame of the runner, headless, with 10 000 instances whose step event adds 1 to one of their variables,
// against the frame's budget of 1/60 s.
//
// The runner runs in-process on a game built in memory; the frame pacing's sleeps are answered at once, so what is
// timed is the frame's own work (events, the instance stages, the draw and the present). The counters give
// microseconds per frame and share_of_60hz = frame time / (1/60 s).

#include <benchmark/benchmark.h>

#include "core/timing.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kInstances = 10000;
constexpr int32_t kFirstId = 100001;
constexpr double kFrameBudgetNs = 1e9 / 60;

int64_t g_now = 0;
int64_t FrameClock() { return g_now; }
int64_t SleepClock() { return g_now += 50; }
void SleepTimer(int64_t milliseconds) { g_now += milliseconds * 1000; }

void Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Create_0");
    s.Line(1);
    s.Self(0) = 0.0;
}

void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjUnit_Step_0");
    s.Line(1);
    s.Self(0) = kzl::Value(s.Self(0)) + 1.0;
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjUnit_Create_0", Create, nullptr},
                                           {"kzl_Object_ObjUnit_Step_0", Step, nullptr}};

TestGame CrowdedGame() {
    TestGame game;
    datafile::ObjectDefinition object;
    object.name = "ObjUnit";
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", std::vector<int32_t>(kInstances, 0), kFirstId)};
    game.header.lastInstanceId = kFirstId + kInstances;
    game.header.roomOrder = {0};
    return game;
}

void BM_Frame(benchmark::State& state) {
    TestGameFunctions = kFunctions;
    Frame_SetClock(FrameClock);
    Timing_SetSleepSeam(SleepClock, SleepTimer);
    RunnerHarness harness(CrowdedGame().Build(), TestGame_Link);
    if (!harness.Started()) {
        state.SkipWithError("the runner did not start");
        return;
    }
    harness.RunFrames(2);
    double frameNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        harness.RunFrames(1);
        frameNs += Nanos(t0, Clock::now());
    }
    const double perFrame = frameNs / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame / 1000;
    state.counters["share_of_60hz"] = perFrame / kFrameBudgetNs;
    harness.End();
    Frame_SetClock(nullptr);
    Timing_SetSleepSeam(nullptr, nullptr);
}
BENCHMARK(BM_Frame)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
