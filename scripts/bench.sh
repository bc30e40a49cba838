#!/usr/bin/env bash
# Builds the benchmarks in Release without sanitizers (build/bench) and runs every one with repetitions, printing
# the median, spread and coefficient of variation of each figure. Extra arguments go to every benchmark program
# (for example --benchmark_filter=value_add).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${BENCH_REPETITIONS:-5}
jobs=${BENCH_JOBS:-4}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$jobs" --target all
export SDL_VIDEODRIVER=offscreen
for program in build/bench/bench/*_bench; do
    echo "== $(basename "$program")"
    "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "$@"
done
