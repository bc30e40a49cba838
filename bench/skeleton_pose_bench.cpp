// A skeleton's pose with a constraint on every bone, against the pose of the same bones without constraints: the
// cost of a pose grows with its bones and constraints alike, so the ratio stays the same whatever their number.
//   constrained:   a chain of n bones, each 10 along the one before, and a target bone on the root; a transform
//                  constraint on each bone of the chain gives it half of the target's turn, each constraint moving
//                  every bone below its own
//   unconstrained: the same bones, no constraints
// Each iteration poses both (UpdateWorldTransform) and times each; counters give nanoseconds per pose and
// ratio_vs_unconstrained = constrained time / unconstrained time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton.h"
#include "sprites/skeleton/skeleton_data.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Nanos;

// The skeleton text of the chain of n bones, with or without its constraints.
std::string ChainText(int n, bool constrained) {
    std::string bones = R"({"name": "root"}, {"name": "target", "parent": "root", "rotation": 40})";
    std::string constraints;
    for (int i = 0; i < n; ++i) {
        const std::string name = "b" + std::to_string(i);
        const std::string parent = i == 0 ? "root" : "b" + std::to_string(i - 1);
        bones += R"(, {"name": ")" + name + R"(", "parent": ")" + parent + R"(", "x": 10, "length": 10})";
        if (!constraints.empty()) constraints += ", ";
        constraints += R"({"name": "c)" + std::to_string(i) + R"(", "order": )" + std::to_string(i) +
                       R"(, "bones": [")" + name + R"("], "target": "target", "rotateMix": 0.5, "translateMix": 0,
                       "scaleMix": 0, "shearMix": 0})";
    }
    return R"({"bones": [)" + bones + "]" + (constrained ? R"(, "transform": [)" + constraints + "]" : "") + "}";
}

std::unique_ptr<skeleton::SkeletonData> Read(const std::string& text) {
    static const skeleton::Atlas atlas;
    std::string error;
    auto data = skeleton::ReadSkeletonData(text.data(), text.size(), atlas, error);
    if (data == nullptr) {
        std::fprintf(stderr, "The skeleton is not read: %s\n", error.c_str());
        std::exit(1);
    }
    return data;
}

void BM_PoseChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto constrainedData = Read(ChainText(n, true));
    const auto plainData = Read(ChainText(n, false));
    skeleton::Skeleton constrained(*constrainedData), plain(*plainData);
    double constrainedNs = 0, plainNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        constrained.UpdateWorldTransform();
        const auto t1 = Clock::now();
        plain.UpdateWorldTransform();
        const auto t2 = Clock::now();
        constrainedNs += Nanos(t0, t1);
        plainNs += Nanos(t1, t2);
        benchmark::DoNotOptimize(constrained.bones.back().worldX);
        benchmark::DoNotOptimize(plain.bones.back().worldX);
    }
    bench::ReportRatio(state, 1, "constrained", constrainedNs, "unconstrained", plainNs, "_ns_per_pose");
}

}  // namespace

BENCHMARK(BM_PoseChain)->Arg(300)->Arg(3000)->MinTime(0.2);

BENCHMARK_MAIN();
