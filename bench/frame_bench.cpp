// Whole frames of the runner, headless, against the frame's budget of 1/60 s:
//   trivial_step:             10 000 or 100 000 instances whose step event adds 1 to one of their variables
//   moving_colliders:         10 000 moving 16 x 16 units on a 4096 x 4096 board (about a level's density), each
//                             with a step event and a collision event against the 400 blocks scattered over it, the
//                             spatial index in use; as on a level, one 1024 x 600 view shows part of the board, so
//                             the frame draws and presents what the view shows rather than the whole board
//   moving_colliders_mutual:  the same units with their collision event against one another instead of the blocks
//   moving_colliders_scaling: N units (and N / 25 blocks) at the same density, on a board grown to keep it, against
//                             the blocks (second argument 0) or one another (1); ratio_vs_10k = N's frame time / the
//                             frame time of the same game at 10 000 units, timed in the same run before it. A cost
//                             that grows linearly gives N / 10 000.
//
// The runner runs in-process on a game built in memory; the frame pacing's sleeps are answered at once, so what is
// timed is the frame's own work (events, the instance stages, the draw and the present). Each frame is timed by the
// processor time the process spent on it, which other programs loading the machine change far less than the time
// on the clock (that grows with every one of them), and by the clock. The counters give microseconds per frame of each,
// share_of_60hz = processor time per frame / (1/60 s), and the ratios by processor time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>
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
using bench::ProcessCpuNanos;
constexpr int32_t kFirstId = 100001;
constexpr double kFrameBudgetNs = 1e9 / 60;
// The moving colliders' density: kBaseUnits units and kBaseUnits / kUnitsPerBlock blocks on a board kBaseSide
// pixels square.
constexpr int kBaseUnits = 10000;
constexpr int32_t kBaseSide = 4096;
constexpr int kUnitsPerBlock = 25;
constexpr int kScalingFrames = 30;

// The pacing's sleep is answered at once: the timer jumps the whole wait and, with no sleep margin left to spin
// through, the first reading after it ends the sleep. The frame then pumps the window's messages there once, as a
// real sleep would, rather than once for every step of a fake clock crossing the margin.
int64_t g_now = 0;
int64_t FrameClock() { return g_now; }
int64_t SleepClock() { return g_now += 1000; }
void SleepTimer(int64_t milliseconds) { g_now += milliseconds * 1000; }
int64_t g_collisions = 0;
// The side of the board the moving units turn back at.
int32_t g_boardSide = kBaseSide;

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
    const auto side = static_cast<float>(g_boardSide);
    if ((self->x < 0 && self->hspeed < 0) || (self->x > side && self->hspeed > 0)) {
        CInstance_SetHspeed(self, -self->hspeed);
    }
    if ((self->y < 0 && self->vspeed < 0) || (self->y > side && self->vspeed > 0)) {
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

// The side of the board that holds units at the base density.
int32_t BoardSideFor(int units) {
    return static_cast<int32_t>(std::lround(kBaseSide * std::sqrt(static_cast<double>(units) / kBaseUnits)));
}

// Units (object 0) and blocks (object 1) of the block sprite at places fixed by a small generator, in a room that
// shows the game's view from its top left. The units' collision event is against the blocks, or with mutual
// against the units themselves.
std::vector<uint8_t> MovingCollidersGame(int units, bool mutual) {
    const int blocks = units / kUnitsPerBlock;
    const int32_t side = BoardSideFor(units);
    TestGame game;
    datafile::ObjectDefinition unit;
    unit.name = "ObjUnit";
    unit.sprite = 0;
    unit.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 2}, datafile::ObjectEvent{EVENT_STEP, 0, 3},
                   datafile::ObjectEvent{EVENT_COLLISION, mutual ? 0 : 1, 4}};
    datafile::ObjectDefinition block;
    block.name = "ObjBlock";
    block.sprite = 0;
    game.objects = {unit, block};
    std::vector<int32_t> objects(static_cast<size_t>(units), 0);
    objects.resize(static_cast<size_t>(units + blocks), 1);
    std::vector<std::pair<int32_t, int32_t>> places(objects.size());
    uint32_t seed = 12345;
    for (std::pair<int32_t, int32_t>& place : places) {
        seed = seed * 1664525u + 1013904223u;
        place.first = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(side));
        seed = seed * 1664525u + 1013904223u;
        place.second = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(side));
    }
    const datafile::RoomInfo room = game_testing::ViewedRoom(objects, kFirstId, side, side, places);
    game.header.lastInstanceId = kFirstId + units + blocks;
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

// A pass of the runner on a game with the pacing's sleeps answered at once, two frames run to settle it.
class TimedRun {
public:
    explicit TimedRun(const std::vector<uint8_t>& image) {
        TestGameFunctions = kFunctions;
        Frame_SetClock(FrameClock);
        Timing_SetSleepSeam(SleepClock, SleepTimer);
        m_harness.emplace(image, TestGame_Link);
        m_margin = Timing_GetSleepMargin();
        Timing_SetSleepMargin(0);
        if (Started()) m_harness->RunFrames(2);
        g_collisions = 0;
    }
    TimedRun(const TimedRun&) = delete;
    TimedRun& operator=(const TimedRun&) = delete;
    ~TimedRun() {
        if (Started()) m_harness->End();
        m_harness.reset();
        Frame_SetClock(nullptr);
        Timing_SetSleepSeam(nullptr, nullptr);
        Timing_SetSleepMargin(m_margin);
    }
    bool Started() const { return m_harness->Started(); }
    // Runs the next frame, adding the processor time it took to cpuNs and the time on the clock to wallNs.
    void Frame(double& cpuNs, double& wallNs) {
        const double cpu0 = ProcessCpuNanos();
        const auto t0 = Clock::now();
        m_harness->RunFrames(1);
        wallNs += Nanos(t0, Clock::now());
        cpuNs += ProcessCpuNanos() - cpu0;
    }

private:
    std::optional<RunnerHarness> m_harness;
    int32_t m_margin = 0;
};

// Times the state's frames of a pass on the game and sets the counters; answers the processor time per frame.
double TimeFrames(benchmark::State& state, const std::vector<uint8_t>& image) {
    TimedRun run(image);
    if (!run.Started()) {
        state.SkipWithError("the runner did not start");
        return 0;
    }
    double cpuNs = 0, wallNs = 0;
    for (auto _ : state) run.Frame(cpuNs, wallNs);
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_us"] = cpuNs / frames / 1000;
    state.counters["frame_us"] = wallNs / frames / 1000;
    state.counters["share_of_60hz"] = cpuNs / frames / kFrameBudgetNs;
    state.counters["collisions_per_frame"] = static_cast<double>(g_collisions) / frames;
    return cpuNs / frames;
}

void BM_TrivialStep(benchmark::State& state) { TimeFrames(state, TrivialStepGame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_TrivialStep)->Name("trivial_step")->Arg(10000)->Arg(100000)->Iterations(60);

void BM_MovingColliders(benchmark::State& state) {
    g_boardSide = BoardSideFor(kBaseUnits);
    TimeFrames(state, MovingCollidersGame(kBaseUnits, false));
}
BENCHMARK(BM_MovingColliders)->Name("moving_colliders")->Iterations(60);

void BM_MovingCollidersMutual(benchmark::State& state) {
    g_boardSide = BoardSideFor(kBaseUnits);
    TimeFrames(state, MovingCollidersGame(kBaseUnits, true));
}
BENCHMARK(BM_MovingCollidersMutual)->Name("moving_colliders_mutual")->Iterations(60);

// The 10 000-unit game is run and timed first, over as many frames, each game in a pass of its own.
void BM_MovingCollidersScaling(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool mutual = state.range(1) != 0;
    double baseNs = 0, baseWallNs = 0;
    {
        g_boardSide = BoardSideFor(kBaseUnits);
        TimedRun base(MovingCollidersGame(kBaseUnits, mutual));
        if (!base.Started()) {
            state.SkipWithError("the runner did not start");
            return;
        }
        for (int frame = 0; frame < kScalingFrames; ++frame) base.Frame(baseNs, baseWallNs);
    }
    g_boardSide = BoardSideFor(units);
    const double cpuPerFrame = TimeFrames(state, MovingCollidersGame(units, mutual));
    const double basePerFrame = baseNs / kScalingFrames;
    state.counters["base_cpu_us"] = basePerFrame / 1000;
    state.counters["ratio_vs_10k"] = cpuPerFrame / basePerFrame;
}
BENCHMARK(BM_MovingCollidersScaling)
    ->Name("moving_colliders_scaling")
    ->Args({50000, 0})
    ->Args({100000, 0})
    ->Args({50000, 1})
    ->Args({100000, 1})
    ->Iterations(kScalingFrames);

}  // namespace

BENCHMARK_MAIN();
