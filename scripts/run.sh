#!/usr/bin/env bash
# Sets up, builds the runner and the game's data file (build/release/data.win, beside the runner), and runs it:
# in a window when there is a display, else in an offscreen window of SDL's own (the game runs exactly as in a
# window; nothing is shown). The game runs until its window is closed or it is interrupted (Ctrl+C).
# Extra arguments go to the runner. Each long step is announced on stderr before it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "run.sh: $*" >&2; }
say "Ctrl+C stops any step, and the game."
say "Checking the Debian packages the build needs (missing ones are installed)..."
bash scripts/setup.sh
say "Configuring the release build in build/release..."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BENCHMARKS=OFF >/dev/null
say "Building the game's data file (build/release/data.win) from assets/..."
cmake --build build/release -j"$(nproc)" --target game_data
say "Building the runner (a first build takes several minutes)..."
cmake --build build/release -j"$(nproc)" --target runner
# The runner's -headless option means something else (it ends the game when room creation code runs): a missing
# display is met by SDL's video driver alone.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  say "No display: running the game offscreen (Ctrl+C to stop)."
else
  say "Running the game (close its window or press Ctrl+C to stop)."
fi
exec build/release/runner "$@"
