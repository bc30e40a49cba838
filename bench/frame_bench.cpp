// Whole frames of the runner, headless, against the frame's budget of 1/60 s:
//   trivial_step:      10 000 or 100 000 instances whose step event adds 1 to one of their variables
//   moving_colliders:  10 000 moving 16 x 16 units on a 4096 x 4096 board (about a level's density), each with a
//                      step event and a collision event against the 400 blocks scattered over it, the spatial index
//                      in use; as on a level, one 1024 x 600 view shows part of the board, so the frame draws and
//                      presents what the view shows rather than the whole board
//
// The runner runs in-process on a game built in memory; the frame pacing's sleeps are answered at once, so what is
// timed is the frame's own work (events, the instance stages, the draw and the present). The counters give
// microseconds per frame and share_of_60hz = frame time / (1/60 s).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/timing.h"
#include "game/testing/room_and_objects.h"
#include "motion/instance_motion.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int32_t kFirstId = 100001;
constexpr double kFrameBudgetNs = 1e9 / 60;
constexpr int32_t kBoardSide = 4096;
constexpr int kUnits = 10000;
constexpr int kBlocks = 400;

// The pacing's sleep is answered at once: the timer jumps the whole wait and, with no sleep margin left to spin
// through, the first reading after it ends the sleep. The frame then pumps the window's messages there once, as a
// real sleep would, rather than once for every step of a fake clock crossing the margin.
int64_t g_now = 0;
int64_t FrameClock() { return g_now; }
int64_t SleepClock() { return g_now += 1000; }
void SleepTimer(int64_t milliseconds) { g_now += milliseconds * 1000; }
int64_t g_collisions = 0;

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

// A speed between -3 and 3 on each axis, fixed by the instance's id.
void CreateMoving(CInstance* self, CInstance* other) {
    Create(self, other);
    const auto id = static_cast<uint32_t>(self->id) * 2654435761u;
    CInstance_SetHspeed(self, static_cast<float>(id % 601u) / 100.0f - 3.0f);
    CInstance_SetVspeed(self, static_cast<float>((id >> 10) % 601u) / 100.0f - 3.0f);
}

// Turns back at the board's edges.
void StepMoving(CInstance* self, CInstance* other) {
    Step(self, other);
    if ((self->x < 0 && self->hspeed < 0) || (self->x > kBoardSide && self->hspeed > 0)) {
        CInstance_SetHspeed(self, -self->hspeed);
    }
    if ((self->y < 0 && self->vspeed < 0) || (self->y > kBoardSide && self->vspeed > 0)) {
        CInstance_SetVspeed(self, -self->vspeed);
    }
}

void Collide(CInstance*, CInstance*) { ++g_collisions; }

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjUnit_Create_0", Create, nullptr},
                                           {"kzl_Object_ObjUnit_Step_0", Step, nullptr},
                                           {"kzl_Object_ObjUnit_Create_1", CreateMoving, nullptr},
                                           {"kzl_Object_ObjUnit_Step_1", StepMoving, nullptr},
                                           {"kzl_Object_ObjUnit_Collision_0", Collide, nullptr}};

std::vector<uint8_t> TrivialStepGame(int instances) {
    TestGame game;
    datafile::ObjectDefinition object;
    object.name = "ObjUnit";
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {object};
    game.rooms = {TestRoom("room0", std::vector<int32_t>(instances, 0), kFirstId)};
    game.header.lastInstanceId = kFirstId + instances;
    game.header.roomOrder = {0};
    return game.Build();
}

// Units (object 0) and blocks (object 1) of the block sprite at places fixed by a small generator, in a room that
// shows the game's view from its top left.
std::vector<uint8_t> MovingCollidersGame() {
    TestGame game;
    datafile::ObjectDefinition unit;
    unit.name = "ObjUnit";
    unit.sprite = 0;
    unit.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 2}, datafile::ObjectEvent{EVENT_STEP, 0, 3},
                   datafile::ObjectEvent{EVENT_COLLISION, 1, 4}};
    datafile::ObjectDefinition block;
    block.name = "ObjBlock";
    block.sprite = 0;
    game.objects = {unit, block};
    std::vector<int32_t> objects(kUnits, 0);
    objects.resize(kUnits + kBlocks, 1);
    std::vector<std::pair<int32_t, int32_t>> places(objects.size());
    uint32_t seed = 12345;
    for (std::pair<int32_t, int32_t>& place : places) {
        seed = seed * 1664525u + 1013904223u;
        place.first = static_cast<int32_t>((seed >> 8) % kBoardSide);
        seed = seed * 1664525u + 1013904223u;
        place.second = static_cast<int32_t>((seed >> 8) % kBoardSide);
    }
    const datafile::RoomInfo room = game_testing::ViewedRoom(objects, kFirstId, kBoardSide, kBoardSide, places);
    game.header.lastInstanceId = kFirstId + kUnits + kBlocks;
    game.header.roomOrder = {0};
    datafile::OptionsInfo options;
    options.collisionIndex = true;

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    datafile::WriteOptions(writer, options);
    TestGame_WriteBlockSprite(writer);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

void TimeFrames(benchmark::State& state, const std::vector<uint8_t>& image) {
    TestGameFunctions = kFunctions;
    Frame_SetClock(FrameClock);
    Timing_SetSleepSeam(SleepClock, SleepTimer);
    RunnerHarness harness(image, TestGame_Link);
    if (!harness.Started()) {
        state.SkipWithError("the runner did not start");
        return;
    }
    const int32_t margin = Timing_GetSleepMargin();
    Timing_SetSleepMargin(0);
    harness.RunFrames(2);
    g_collisions = 0;
    double frameNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        harness.RunFrames(1);
        frameNs += Nanos(t0, Clock::now());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameNs / frames / 1000;
    state.counters["share_of_60hz"] = frameNs / frames / kFrameBudgetNs;
    state.counters["collisions_per_frame"] = static_cast<double>(g_collisions) / frames;
    harness.End();
    Frame_SetClock(nullptr);
    Timing_SetSleepSeam(nullptr, nullptr);
    Timing_SetSleepMargin(margin);
}

void BM_TrivialStep(benchmark::State& state) { TimeFrames(state, TrivialStepGame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_TrivialStep)->Name("trivial_step")->Arg(10000)->Arg(100000)->Iterations(60);

void BM_MovingColliders(benchmark::State& state) { TimeFrames(state, MovingCollidersGame()); }
BENCHMARK(BM_MovingColliders)->Name("moving_colliders")->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
