#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer and runs it from its seeds for the seconds given:
#   tools/fuzz/run.sh <target> <seconds> [more libFuzzer options]
# The build goes to build/fuzz; the target's corpus (seeds plus what the run finds) to build/fuzz/corpus/<target>.
# A crash, leak or timeout leaves its input as build/fuzz/findings/<target>/crash-*; run the target's binary on that
# file to see it again. See tools/fuzz/README.md.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 <target> <seconds> [libFuzzer options]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz
cc=${FUZZ_CC:-clang-16}
cxx=${FUZZ_CXX:-clang++-16}

if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUNNER_FUZZ=ON \
    -DRUNNER_SANITIZE=ON -DRUNNER_WERROR=OFF -DRUNNER_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
# Two runs started together must not build in the same folder at once.
flock "$build/.build-lock" cmake --build "$build" --target "$target" fuzz_seeds -j "${FUZZ_JOBS:-4}" >/dev/null

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
"$build/tools/fuzz/fuzz_seeds" "$target" "$corpus"

# The runner's readers print their complaints on standard output: -close_fd_mask=1 keeps the fuzzer's log readable.
cd "$findings"
exec "$build/tools/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  -close_fd_mask=1 -print_final_stats=1 "$@"
