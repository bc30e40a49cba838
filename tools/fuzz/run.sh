#!/usr/bin/env bash
# Builds the fuzz targets with Debian's clang and libFuzzer and runs them from their seeds:
#   tools/fuzz/run.sh                                       every target, FUZZ_SECONDS (default 6) each, one by one,
#                                                           a game-starting one first
#   tools/fuzz/run.sh <target> <seconds> [libFuzzer options]  one target
# The build goes to build/fuzz; each target's corpus (seeds plus what the runs find) to build/fuzz/corpus/<target>,
# its log to build/fuzz/logs/<target>.log. A crash, leak, timeout or out-of-memory leaves its input in
# build/fuzz/findings/<target>/ and makes the script end non-zero. See tools/fuzz/README.md.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz
cc=${FUZZ_CC:-clang-16}
cxx=${FUZZ_CXX:-clang++-16}

# The compiler and the fuzzer's runtime are Debian packages that the ordinary build does not need.
if [[ -z ${FUZZ_CXX:-} ]] && ! { command -v "$cxx" >/dev/null && dpkg-query -W -f='${Status}' libclang-rt-16-dev \
    2>/dev/null | grep -q "install ok installed"; }; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "Installing: clang-16 libclang-rt-16-dev"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev \
    >/dev/null
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUNNER_FUZZ=ON \
    -DRUNNER_SANITIZE=ON -DRUNNER_WERROR=OFF -DRUNNER_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi

targets=()
if [[ $# -eq 0 ]]; then
  # A target that starts a game goes first: a fault of the runtime's start-up stops every such target, and shows at
  # once instead of minutes into the run.
  targets=(game_save_fuzz)
  for source in "$root"/tools/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    [[ $target == "${targets[0]}" ]] || targets+=("$target")
  done
  seconds=${FUZZ_SECONDS:-6}
elif [[ $# -ge 2 ]]; then
  targets=("$1")
  seconds=$2
  shift 2
else
  echo "usage: $0 [<target> <seconds> [libFuzzer options]]" >&2
  exit 2
fi

# Two runs started together must not build in the same folder at once.
flock "$build/.build-lock" cmake --build "$build" --target "${targets[@]}" fuzz_seeds -j "${FUZZ_JOBS:-4}" >/dev/null

# Leaks inside the libraries the runtime is written against, which no caller can free (README.md lists them).
# Leaks are checked after each input: what lives for the whole process (a running game, its libraries) is not
# checked again at exit.
export LSAN_OPTIONS=suppressions=$root/tools/fuzz/lsan_suppressions.txt:print_suppressions=0
export ASAN_OPTIONS=leak_check_at_exit=0
# Readers of the graphics device run it on a hidden window; a running game plays its sounds on no device, so that
# the sound system's client never looks for a server (and writes its state into the home folder).
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# The software driver's shader cache maps its index file, which may land where the unloaded driver was: a leak of
# the driver's would then be named after that file and pass the "<unknown module>" suppression (README.md).
export MESA_SHADER_CACHE_DISABLE=true
# Reports name functions and lines when a symbolizer is installed.
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[[ -z $symbolizer ]] || export ASAN_SYMBOLIZER_PATH=$symbolizer

failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  # The writers' own run is not under test: a library's leak at its exit must not stop the script.
  if ! (cd "$findings" && ASAN_OPTIONS=detect_leaks=0 "$build/tools/fuzz/fuzz_seeds" "$target" "$corpus" \
      >"$build/logs/$target.seeds.log" 2>&1); then
    echo "$target: FAILED to write its seeds, see $build/logs/$target.seeds.log"
    failed+=("$target")
    continue
  fi
  # The runner's readers print their complaints on standard output: -close_fd_mask=1 keeps the fuzzer's log
  # readable.
  if (cd "$findings" && "$build/tools/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2560 -close_fd_mask=1 -print_final_stats=1 "$@" >"$log" 2>&1); then
    echo "$target: $(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n1)"
  else
    echo "$target: FAILED, see $log and $findings"
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
