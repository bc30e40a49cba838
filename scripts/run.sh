#!/usr/bin/env bash
# Sets up, builds the runner and the game's data file (build/release/data.win, beside the runner), and runs it:
# in a window when there is a display, else in an offscreen window of SDL's own (the game runs exactly as in a
# window; nothing is shown). The game runs until its window is closed or it is interrupted (Ctrl+C).
# Extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target runner game_data
# The runner's -headless option means something else (it ends the game when room creation code runs): a missing
# display is met by SDL's video driver alone.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  echo "No display: running offscreen (Ctrl+C to stop)." >&2
fi
exec build/release/runner "$@"
