// The spatial index and the collision events.
//
// BM_MovingInstancesWithCollisionEvents: one step of motion and collision events for 2000 moving instances against
// the frame's budget of 1/60 s. The instances are 32-pixel squares of one object that has a collision event with
// itself, scattered over a 4000 x 4000 room and moving at random speeds (wrapping at the edges), with the spatial
// index in use. Each iteration is one step's motion stage and collision-event pass; the counters give nanoseconds
// per step, the collision events run per step, and share_of_60hz = step time / (1 s / 60).
//
// BM_IndexDrift/units/moving: the index alone. Units of one solid object (filed, without collision events), 32-pixel
// squares at a level's density (10 000 on a 4096 x 4096 board, the board grown or shrunk with their number), of which
// the first `moving` drift 1 to 3 pixels each way a step. Each iteration moves them, then times the flush that
// files each moved unit again (refile_ns_per_unit, per unit moved) and a search of the index under each moved unit's
// box (search_ns_per_query), by the processor time the process spent on them. The same is timed first in the same run for 200 units all drifting, and the ratios
// give each figure against that one: a cost per unit that does not grow with the crowd gives 1.
//
// BM_IndexRefileByLeaf/units: the tree alone, on the drift of BM_IndexDrift with every unit moving. Two trees filed
// alike take the same moves: one unfiles each unit from the leaf it keeps for it, as the index does, the other
// searches for the unit from the root under its old box, as a tree that keeps no leaves must. Both file it again
// under its new box. leaf_ratio_vs_search gives the first's processor time against the second's in the same run.
//
// BM_IndexRefileOnInstances/units: the same drift of real instances through two kinds of tree, both unfiling each
// unit from its leaf, one keeping the leaves on the instances' records as the runtime's index does, the other in a
// hashed map as the index did before. Each tree has units of its own, made in pairs with the other's and filed side
// by side, and both take the same moves, step by step in turn, the one to go first alternating: neither is favoured
// by where its records and nodes lie or by its place in the run. Each move reads what the runtime's re-filing reads
// of the unit's record and writes the new box there. Both take the units in order and fetch each unit's record lines
// and filing 16 places ahead and its leaf 8 ahead, as the index's flush did.
// on_instances_ratio_vs_hashed gives the first's processor time against the second's in the same run.
// BM_IndexRefileInTurnControl/units: the same with the first kind of tree in both places; first_ratio_vs_second
// gives what order and placement alone make of that ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "collision/collision_events.h"
#include "collision/fetch_line.h"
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

constexpr int kDriftBaseUnits = 200;
constexpr int kDriftSteps = 40;

// Nanoseconds per unit moved of re-filing and of a search under a moved unit's box, over steps steps.
struct DriftCost {
    double refileNs = 0;
    double searchNs = 0;
    double hitsPerSearch = 0;
};

DriftCost TimeDrift(int units, int moving, int steps) {
    CollisionWorld world{{}, true};
    const int32_t block = world.AddObject(kBox32, true);
    world.World().Link();
    const float side = 4096.0f * std::sqrt(static_cast<float>(units) / 10000.0f);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(0, side);
    std::uniform_int_distribution<int> drift(-3, 3);
    std::vector<CInstance*> crowd;
    crowd.reserve(static_cast<size_t>(units));
    for (int i = 0; i < units; ++i) crowd.push_back(Command_CreateInstance(block, place(random), place(random)));
    CollisionTree_FlushDirty();
    const auto wrapped = [side](float v) { return v < 0 ? v + side : v >= side ? v - side : v; };
    double refileNs = 0, searchNs = 0;
    int64_t hits = 0;
    for (int step = 0; step < steps; ++step) {
        for (int i = 0; i < moving; ++i) {
            CInstance* unit = crowd[static_cast<size_t>(i)];
            CInstance_SetPosition(unit, wrapped(unit->x + static_cast<float>(drift(random))),
                                  wrapped(unit->y + static_cast<float>(drift(random))));
        }
        const double t0 = bench::ProcessCpuNanos();
        CollisionTree_FlushDirty();
        const double t1 = bench::ProcessCpuNanos();
        const RTree& tree = *CollisionTree_Get();
        for (int i = 0; i < moving; ++i) {
            int32_t found = 0;
            tree.Search(CollisionTree_RectOf(crowd[static_cast<size_t>(i)]), found, [](CInstance*) { return true; });
            hits += found;
        }
        searchNs += bench::ProcessCpuNanos() - t1;
        refileNs += t1 - t0;
    }
    const double moves = static_cast<double>(moving) * steps;
    return {refileNs / moves, searchNs / moves, static_cast<double>(hits) / moves};
}

void BM_IndexDrift(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    const DriftCost base = TimeDrift(kDriftBaseUnits, kDriftBaseUnits, kDriftSteps);
    DriftCost cost;
    for (auto _ : state) cost = TimeDrift(units, moving, kDriftSteps);
    state.counters["refile_ns_per_unit"] = cost.refileNs;
    state.counters["search_ns_per_query"] = cost.searchNs;
    state.counters["hits_per_search"] = cost.hitsPerSearch;
    state.counters["refile_us_per_step"] = cost.refileNs * moving / 1000;
    state.counters["refile_ratio_vs_200"] = cost.refileNs / base.refileNs;
    state.counters["search_ratio_vs_200"] = cost.searchNs / base.searchNs;
}
BENCHMARK(BM_IndexDrift)
    ->Args({200, 200})
    ->Args({10000, 10000})
    ->Args({100000, 100000})
    ->Args({10000, 200})
    ->Iterations(1);

// Units as the tree sees them: it keeps and compares their addresses only, which lie a record apart.
struct alignas(64) StandInUnit {
    char record[448];
};

void BM_IndexRefileByLeaf(benchmark::State& state) {
    const auto units = static_cast<size_t>(state.range(0));
    const int32_t side = static_cast<int32_t>(4096.0f * std::sqrt(static_cast<float>(units) / 10000.0f));
    std::mt19937 random(17);
    std::uniform_int_distribution<int32_t> place(0, side - 1), drift(-3, 3);
    std::vector<StandInUnit> records(units);
    std::vector<RTreeRect> rects(units), moved(units);
    RTree byLeaf, bySearch;
    const auto unit = [&records](size_t i) { return reinterpret_cast<CInstance*>(&records[i]); };
    for (size_t i = 0; i < units; ++i) {
        const int32_t x = place(random), y = place(random);
        rects[i] = {x, y, x + 31, y + 31};
        byLeaf.Insert(rects[i], unit(i));
        bySearch.Insert(rects[i], unit(i));
    }
    const auto wrapped = [side](int32_t v) { return v < 0 ? v + side : v >= side ? v - side : v; };
    double leafNs = 0, searchNs = 0;
    for (auto _ : state) {
        for (int step = 0; step < kDriftSteps; ++step) {
            for (size_t i = 0; i < units; ++i) {
                const int32_t x = wrapped(rects[i].minX + drift(random)), y = wrapped(rects[i].minY + drift(random));
                moved[i] = {x, y, x + 31, y + 31};
            }
            const double t0 = bench::ProcessCpuNanos();
            for (size_t i = 0; i < units; ++i) {
                byLeaf.Unfile(rects[i], unit(i));
                byLeaf.Insert(moved[i], unit(i));
            }
            const double t1 = bench::ProcessCpuNanos();
            for (size_t i = 0; i < units; ++i) {
                bySearch.Remove(rects[i], unit(i));
                bySearch.Insert(moved[i], unit(i));
            }
            searchNs += bench::ProcessCpuNanos() - t1;
            leafNs += t1 - t0;
            rects.swap(moved);
        }
    }
    const double moves = static_cast<double>(units) * kDriftSteps * static_cast<double>(state.iterations());
    state.counters["leaf_ns_per_unit"] = leafNs / moves;
    state.counters["search_ns_per_unit"] = searchNs / moves;
    state.counters["leaf_ratio_vs_search"] = leafNs / searchNs;
}
BENCHMARK(BM_IndexRefileByLeaf)->Arg(10000)->Arg(100000)->Iterations(1);

void SetBox(CInstance* unit, const RTreeRect& box) {
    unit->bboxLeft = box.minX;
    unit->bboxTop = box.minY;
    unit->bboxRight = box.maxX;
    unit->bboxBottom = box.maxY;
}

// The lines of a unit's record that the runtime's re-filing reads: flags, position, scales, box and dirty-list node.
void FetchRecord(const CInstance* unit) {
    Collision_FetchLine(&unit->flags);
    Collision_FetchLine(&unit->x);
    Collision_FetchLine(&unit->imageXscale);
    Collision_FetchLine(&unit->bboxLeft);
    Collision_FetchLine(&unit->links[INSTANCE_LINK_DIRTY]);
}

// One step of BM_IndexRefileOnInstances's drift through one tree: the units in order, each by its move, reading what
// the runtime's re-filing reads of the unit's record and writing the new box there. Processor nanoseconds taken.
double TimeRefileStep(RTree& tree, const std::vector<CInstance*>& units,
                      const std::vector<std::pair<int32_t, int32_t>>& moves, int32_t side) {
    constexpr size_t kRecordAhead = 16, kLeafAhead = 8;
    const auto wrapped = [side](int32_t v) { return v < 0 ? v + side : v >= side ? v - side : v; };
    const size_t count = units.size();
    uint32_t read = 0;
    const double t0 = bench::ProcessCpuNanos();
    for (size_t i = 0; i < count; ++i) {
        if (i + kRecordAhead < count) {
            FetchRecord(units[i + kRecordAhead]);
            tree.FetchFiling(units[i + kRecordAhead]);
        }
        if (i + kLeafAhead < count) tree.FetchLeaf(units[i + kLeafAhead]);
        CInstance* unit = units[i];
        read += unit->flags + static_cast<uint32_t>(unit->x + unit->imageXscale) +
                (unit->links[INSTANCE_LINK_DIRTY].list != nullptr ? 1 : 0);
        const RTreeRect before = CollisionTree_RectOf(unit);
        const int32_t x = wrapped(before.minX + moves[i].first), y = wrapped(before.minY + moves[i].second);
        SetBox(unit, {x, y, x + 31, y + 31});
        tree.Unfile(before, unit);
        tree.Insert(CollisionTree_RectOf(unit), unit);
    }
    const double ns = bench::ProcessCpuNanos() - t0;
    benchmark::DoNotOptimize(read);
    return ns;
}

// Processor nanoseconds per unit of BM_IndexRefileOnInstances's drift for each of two trees keeping their filings as
// told: units, made in pairs, go alternately to the first tree and the second, which are filed side by side, so that
// neither tree's records or nodes lie in fresher memory; the trees take each step's moves in turn, the one to go
// first alternating, so that neither gains from its place in the run.
std::pair<double, double> TimeRefilingInTurn(std::pair<RTree::Filings, RTree::Filings> filings,
                                             const std::vector<CInstance*>& units, int32_t side) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int32_t> place(0, side - 1), drift(-3, 3);
    const size_t count = units.size() / 2;
    std::vector<CInstance*> arms[2];
    for (size_t i = 0; i < count; ++i) {
        arms[0].push_back(units[2 * i]);
        arms[1].push_back(units[2 * i + 1]);
    }
    RTree first(RTree::kBlockSize, filings.first), second(RTree::kBlockSize, filings.second);
    RTree* trees[2] = {&first, &second};
    for (size_t i = 0; i < count; ++i) {
        const int32_t x = place(random), y = place(random);
        for (size_t arm = 0; arm < 2; ++arm) {
            SetBox(arms[arm][i], {x, y, x + 31, y + 31});
            trees[arm]->Insert(CollisionTree_RectOf(arms[arm][i]), arms[arm][i]);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> moves(count);
    double ns[2] = {0, 0};
    for (int step = 0; step < kDriftSteps; ++step) {
        for (auto& [dx, dy] : moves) dx = drift(random), dy = drift(random);
        for (size_t turn = 0; turn < 2; ++turn) {
            const size_t arm = (turn + static_cast<size_t>(step)) % 2;
            ns[arm] += TimeRefileStep(*trees[arm], arms[arm], moves, side);
        }
    }
    const double unitMoves = static_cast<double>(count) * kDriftSteps;
    return {ns[0] / unitMoves, ns[1] / unitMoves};
}

// The drift of count units through two trees in turn (TimeRefilingInTurn), their figures per unit summed over the
// iterations.
std::pair<double, double> RefileInTurn(benchmark::State& state, std::pair<RTree::Filings, RTree::Filings> filings) {
    const auto count = static_cast<size_t>(state.range(0));
    CollisionWorld world{{}, false};
    const int32_t block = world.AddObject(kBox32, true);
    world.World().Link();
    std::vector<CInstance*> units;
    for (size_t i = 0; i < 2 * count; ++i) units.push_back(Command_CreateInstance(block, 0, 0));
    const int32_t side = static_cast<int32_t>(4096.0f * std::sqrt(static_cast<float>(count) / 10000.0f));
    std::pair<double, double> ns;
    for (auto _ : state) {
        const auto [first, second] = TimeRefilingInTurn(filings, units, side);
        ns.first += first;
        ns.second += second;
    }
    return ns;
}

void BM_IndexRefileOnInstances(benchmark::State& state) {
    const auto [onInstancesNs, hashedNs] = RefileInTurn(state, {RTree::Filings::OnInstances, RTree::Filings::InMap});
    const auto runs = static_cast<double>(state.iterations());
    state.counters["on_instances_ns_per_unit"] = onInstancesNs / runs;
    state.counters["hashed_ns_per_unit"] = hashedNs / runs;
    state.counters["on_instances_ratio_vs_hashed"] = onInstancesNs / hashedNs;
}
BENCHMARK(BM_IndexRefileOnInstances)->Arg(10000)->Arg(100000)->Iterations(1);

// The control of BM_IndexRefileOnInstances: the same kind of tree, keeping its leaves on the records, in both places.
void BM_IndexRefileInTurnControl(benchmark::State& state) {
    const auto [firstNs, secondNs] =
        RefileInTurn(state, {RTree::Filings::OnInstances, RTree::Filings::OnInstances});
    state.counters["first_ratio_vs_second"] = firstNs / secondNs;
}
BENCHMARK(BM_IndexRefileInTurnControl)->Arg(10000)->Arg(100000)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
