// One step of motion and collision events for 2000 moving instances against the frame's budget of 1/60 s.
//
// The instances are 32-pixel squares of one object that has a collision event with itself, scattered over a
// 4000 x 4000 room and moving at random speeds (wrapping at the edges), with the spatial index in use. Each
// iteration is one step's motion stage and collision-event pass; the counters give nanoseconds per step, the
// collision events run per step, and share_of_60hz = step time / (1 s / 60).

#include <benchmark/benchmark.h>

#include <random>

#include "bench_support.h"
#include "collision/collision_events.h"
#include "collision/testing/collision_world.h"
#include "motion/instance_motion.h"
#include "shell/run_step.h"

namespace {

constexpr int kInstances = 2000;
constexpr float kRoomSize = 4000;
constexpr double kFrameBudgetNs = 1e9 / 60;

int64_t g_events = 0;

void Collide(CInstance*, CInstance*) { ++g_events; }

const CompiledFunction kFunctions[] = {{"collide", Collide, nullptr}};

void Wrap(CInstance* instance) {
    const float x = instance->x < 0 ? instance->x + kRoomSize : instance->x >= kRoomSize ? instance->x - kRoomSize : instance->x;
    const float y = instance->y < 0 ? instance->y + kRoomSize : instance->y >= kRoomSize ? instance->y - kRoomSize : instance->y;
    CInstance_SetPosition(instance, x, y);
}

void BM_MovingInstancesWithCollisionEvents(benchmark::State& state) {
    CollisionWorld world{kFunctions, true};
    const int32_t bug = world.AddObject(kBox32, false);
    world.World().AddEvent(bug, EVENT_COLLISION, bug, 0);
    world.World().Link();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0, kRoomSize), speed(-3, 3);
    for (int i = 0; i < kInstances; ++i) {
        CInstance* instance = Command_CreateInstance(bug, place(random), place(random));
        CInstance_SetHspeed(instance, speed(random));
        CInstance_SetVspeed(instance, speed(random));
    }
    CRoom& room = world.World().Room();
    g_events = 0;
    double stepNs = 0;
    for (auto _ : state) {
        for (CInstance* i = room.activeInstances.first; i != nullptr; i = i->next) {
            i->xprevious = i->x;
            i->yprevious = i->y;
        }
        const auto t0 = bench::Clock::now();
        HandleInstanceMovement();
        CollisionEvents_Run();
        stepNs += bench::Nanos(t0, bench::Clock::now());
        state.PauseTiming();
        for (CInstance* i = room.activeInstances.first; i != nullptr; i = i->next) Wrap(i);
        state.ResumeTiming();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["step_ns"] = stepNs / steps;
    state.counters["events_per_step"] = static_cast<double>(g_events) / steps;
    state.counters["share_of_60hz"] = stepNs / steps / kFrameBudgetNs;
}
BENCHMARK(BM_MovingInstancesWithCollisionEvents)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
