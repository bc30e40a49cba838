// Built-ins called the way compiled game code calls them (a kzl::Builtin slot in a kzl::Scope) against a direct call
// of the same routine from C++, in a running game (a room with a view, the block sprite and one instance).
//
// The built-ins are the 30 that level 1 calls most (counted with the runner's profiler over a whole level, leaving
// out the drawing calls that need a primitive begun or draw into the frame: draw_vertex_texture, draw_sprite_ext,
// draw_circle, and event_inherited, which needs a running event), each with arguments held in values as game code
// holds them, and a generic built-in of three real arguments registered here that no plain form serves.
//
// Each iteration makes a batch of 512 calls both ways and times each batch; the counters give nanoseconds per call
// and ratio_vs_direct = game-code time / direct time.
//   game_code: the slot's call, builtin(s, a, b, ...), the result a kzl::Value
//   direct:    the table's routine called with the same values already in an array, its result released after
// "level1_top30" makes one batch of each of the 30 per iteration, both ways, and reports the ratio of the totals.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"
#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "game/testing/room_and_objects.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;
constexpr int kBatch = 512;
constexpr int32_t kFirstId = 100001;

void AddThree(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, QBGR(args, 0) + QBGR(args, 1) + QBGR(args, 2));
}

// The test game's link, with the generic built-in registered first (the runner registers its built-ins before it
// asks for the link), so that its slot resolves.
void BenchLink(CompiledCodeLink* link) {
    int32_t id = -1;
    if (!Function_Find("bench_add_three", id)) Function_Add("bench_add_three", AddThree, 3);
    TestGame_Link(link);
}

// One built-in and how a case calls it: its slot, and the values its arguments come from (made once the game
// runs, from what the setup built).
struct Case {
    const char* name;
    kzl::Builtin builtin;
    explicit Case(const char* n) : name(n), builtin(n) {}
};

// The slots, declared at namespace scope so that the link resolves them at start-up.
Case g_cases[] = {Case("string_pos"),         Case("view_get_camera"),   Case("clamp"),
                  Case("layer_get_name"),     Case("round"),             Case("string_length"),
                  Case("real"),               Case("string_char_at"),    Case("instance_exists"),
                  Case("ds_grid_set"),        Case("ds_grid_get"),       Case("camera_get_view_x"),
                  Case("random"),             Case("math_get_epsilon"),  Case("camera_get_view_y"),
                  Case("array_length_1d"),    Case("ds_list_empty"),     Case("ds_exists"),
                  Case("sprite_get_height"),  Case("merge_color"),       Case("sprite_get_width"),
                  Case("draw_set_colour"),    Case("sprite_get_number"), Case("ds_list_find_index"),
                  Case("sprite_get_yoffset"), Case("sprite_get_xoffset"), Case("draw_set_alpha"),
                  Case("keyboard_check"),     Case("string"),            Case("layer_get_visible"),
                  Case("bench_add_three")};
constexpr size_t kLevelCases = 30;

kzl::Builtin layer_create_("layer_create");
kzl::Builtin ds_grid_create_("ds_grid_create");
kzl::Builtin ds_list_create_("ds_list_create");
kzl::Builtin ds_list_add_("ds_list_add");
kzl::Builtin array_create_("array_create");

// What each case passes, by name, from the room's first layer, a grid, a list, an array and the view's camera.
std::vector<std::vector<kzl::Value>> Arguments(kzl::Scope& s) {
    const kzl::Value layer = layer_create_(s, 100);
    const kzl::Value grid = ds_grid_create_(s, 4, 4);
    const kzl::Value list = ds_list_create_(s);
    for (int i = 0; i < 8; ++i) ds_list_add_(s, list, i);
    const kzl::Value array = array_create_(s, 4);
    const kzl::Value camera = g_cases[1].builtin(s, 0);
    const kzl::Value text("banana");
    return {{kzl::Value("an"), text},
            {0},
            {5.5, 0, 10},
            {layer},
            {2.5},
            {text},
            {kzl::Value("12.5")},
            {text, 3},
            {kFirstId},
            {grid, 1, 1, 5},
            {grid, 1, 1},
            {camera},
            {10},
            {},
            {camera},
            {array},
            {list},
            {list, 2},
            {0},
            {0x0000ff, 0xff0000, 0.5},
            {0},
            {0x00ff00},
            {0},
            {list, 5},
            {0},
            {0},
            {0.5},
            {32},
            {5},
            {layer},
            {1.5, 2.5, 3.5}};
}

// The table's routine of the case's built-in; null when its slot did not resolve.
BuiltinRoutine RoutineOf(const Case& c) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t count = 0;
    return Function_Get(c.builtin.Slot().index, name, routine, count) ? routine : nullptr;
}

// One timed batch of game code's calls with the held values as arguments. Game code names its arguments where it
// calls, so their count is fixed at compile time here too (the template's N), and each way is timed in a function
// of its own: nothing but the call and its result's release runs in either loop.
template <size_t... I>
[[gnu::noinline]] double TimeGameCode(kzl::Scope& s, const kzl::Builtin& builtin, const kzl::Value* args,
                                      std::index_sequence<I...>) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        kzl::Value r = builtin(s, args[I]...);
        benchmark::DoNotOptimize(r);
    }
    return Nanos(t0, Clock::now());
}

// One timed batch of direct calls of the routine on the N values in place, each result released after.
template <size_t N>
[[gnu::noinline]] double TimeDirect(kzl::Scope& s, BuiltinRoutine routine, TaggedValue* const values) {
    TaggedValue result;
    Value_InitUndefined(&result);
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(values);
        routine(result, s.self, s.other, static_cast<int>(N), values);
        benchmark::DoNotOptimize(result);
        Value_Release(&result);
        Value_InitUndefined(&result);
    }
    return Nanos(t0, Clock::now());
}

// The timed batches of one case with N arguments, added to the totals.
template <size_t N>
void TimeCalls(kzl::Scope& s, const Case& c, const std::vector<kzl::Value>& args, double& gameNs, double& directNs) {
    std::vector<TaggedValue> values(N);
    for (size_t i = 0; i < N; ++i) Value_CopyBits(&values[i], args[i].Raw());
    gameNs += TimeGameCode(s, c.builtin, args.data(), std::make_index_sequence<N>());
    directNs += TimeDirect<N>(s, RoutineOf(c), values.data());
}

void TimeCase(kzl::Scope& s, const Case& c, const std::vector<kzl::Value>& args, double& gameNs, double& directNs) {
    switch (args.size()) {
        case 0: return TimeCalls<0>(s, c, args, gameNs, directNs);
        case 1: return TimeCalls<1>(s, c, args, gameNs, directNs);
        case 2: return TimeCalls<2>(s, c, args, gameNs, directNs);
        case 3: return TimeCalls<3>(s, c, args, gameNs, directNs);
        default: return TimeCalls<4>(s, c, args, gameNs, directNs);
    }
}

// Runs body(scope, arguments) in a started game, between frames.
template <typename Body>
void InGame(benchmark::State& state, Body body) {
    TestGame game;
    datafile::ObjectDefinition object;
    object.name = "ObjUnit";
    object.sprite = 0;
    game.objects = {object};
    game.header.lastInstanceId = kFirstId + 1;
    game.header.roomOrder = {0};
    const datafile::RoomInfo room = game_testing::ViewedRoom({0}, kFirstId, 320, 240, {});
    TestGameFunctions = {};
    RunnerHarness harness(TestGame_BuildWithBlockSprite(game, room), BenchLink);
    if (!harness.Started()) {
        state.SkipWithError("the runner did not start");
        return;
    }
    harness.RunFrames(1);
    for (const Case& c : g_cases) {
        if (RoutineOf(c) == nullptr) {
            state.SkipWithError((std::string(c.name) + " is no built-in of the running game").c_str());
            harness.End();
            return;
        }
    }
    CInstance* instance = Instance_FindById(kFirstId);
    {
        kzl::Scope s(instance, instance, "kzl_Script_Bench");
        body(s, Arguments(s));
    }
    harness.End();
}

void BM_Builtin(benchmark::State& state, size_t which) {
    double gameNs = 0;
    double directNs = 0;
    InGame(state, [&](kzl::Scope& s, const std::vector<std::vector<kzl::Value>>& arguments) {
        for (auto _ : state) TimeCase(s, g_cases[which], arguments[which], gameNs, directNs);
    });
    bench::ReportRatio(state, kBatch, "game_code", gameNs, "direct", directNs);
}

void BM_LevelTop30(benchmark::State& state) {
    double gameNs = 0;
    double directNs = 0;
    InGame(state, [&](kzl::Scope& s, const std::vector<std::vector<kzl::Value>>& arguments) {
        for (auto _ : state) {
            for (size_t k = 0; k < kLevelCases; ++k) TimeCase(s, g_cases[k], arguments[k], gameNs, directNs);
        }
    });
    bench::ReportRatio(state, kBatch * kLevelCases, "game_code", gameNs, "direct", directNs);
}

const bool kRegistered = [] {
    for (size_t k = 0; k < std::size(g_cases); ++k) {
        benchmark::RegisterBenchmark(g_cases[k].name, BM_Builtin, k)->MinTime(0.05);
    }
    benchmark::RegisterBenchmark("level1_top30", BM_LevelTop30)->MinTime(0.2);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
