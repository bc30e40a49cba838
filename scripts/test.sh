#!/usr/bin/env bash
# Sets up, checks that no area includes one above it, builds the sanitizer configuration with all cores (without the
# benchmarks, which scripts/bench.sh builds and runs in Release), and runs every test: each test program whole, not
# again suite by suite (the tests labelled "suite").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_floors.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUNNER_SANITIZE=ON -DRUNNER_BENCHMARKS=OFF >/dev/null
cmake --build build/test -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test -j"$jobs" --output-on-failure --timeout 300 --label-exclude suite || {
    status=$?
    # A failing program's output can run to thousands of lines: its failed checks and sanitizer reports are repeated
    # last, where a short view of the run's end still shows them.
    echo "== the failed checks"
    failed=': Failure$|^\[  FAILED  \] [^0-9]|ERROR: [A-Za-z]+Sanitizer|runtime error:'
    grep -h -A8 -E "$failed" build/test/Testing/Temporary/LastTest.log | tail -120 || true
    exit "$status"
}
