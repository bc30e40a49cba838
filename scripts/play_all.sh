#!/usr/bin/env bash
# Plays the whole game by idle play: for each of the 13 player animals, a new player's session of all 50 levels, the
# game's auto-play doing the playing (headless, frames unpaced), animal k starting at level 1 + 4k and going on to
# level 50, then from level 1 to the level before its start. With --biomes, each animal plays only the first level
# of every biome (1, 2, 3, 13, 14, 17 and 20) to its end. Numbers after the options choose animals (0 to 12).
# The sessions run side by side (PLAY_JOBS at a time, all cores unless set); the table of every level played and every
# fault end up on standard output, and each animal's log in build/release/play_all/ (play_biomes/ with --biomes).
# Exits 1 when any session found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "play_all.sh: $*" >&2; }

biomes=0
animals=()
for arg in "$@"; do
  case "$arg" in
    --biomes) biomes=1 ;;
    [0-9] | 1[0-2]) animals+=("$arg") ;;
    *) echo "usage: scripts/play_all.sh [--biomes] [ANIMAL...]" >&2; exit 2 ;;
  esac
done
[ ${#animals[@]} -gt 0 ] || animals=(0 1 2 3 4 5 6 7 8 9 10 11 12)

say "Checking the Debian packages the build needs (missing ones are installed)..."
bash scripts/setup.sh
say "Building the session driver and the game's data file in build/release..."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target session_run game_data

export out=build/release/play_all
[ "$biomes" = 1 ] && out=build/release/play_biomes
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
legs_of() {
  local k=$1
  if [ "$biomes" = 1 ]; then
    echo "$k:1,$k:2,$k:3,$k:13,$k:14,$k:17,$k:20"
  else
    local start=$((1 + 4 * k))
    if [ "$start" = 1 ]; then echo "$k:1:50"; else echo "$k:$start:$((51 - start)),$k:1:$((start - 1))"; fi
  fi
}
jobs=${PLAY_JOBS:-$(nproc)}
# Sessions side by side: the software renderer draws on each session's own thread, since its helper threads (one a
# core in every session) would only contend with the other sessions; this plays about twice the levels an hour.
if [ "$jobs" -gt 1 ]; then export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"; fi
say "Playing ${#animals[@]} sessions, $jobs at a time (a whole game takes an animal one to two and a half hours of one core)..."
for k in "${animals[@]}"; do
  echo "$k $(legs_of "$k")"
done | xargs -P "$jobs" -L 1 sh -c \
  'build/release/session_run build/release/data.win --play "$1" --shots "$out/shots_$0" >"$out/animal_$0.log" 2>&1 || true'

status=0
printf '%-6s %-6s %-8s %-8s %-9s %-8s %s\n' animal level biome frames outcome points counts
for k in "${animals[@]}"; do
  log="$out/animal_$k.log"
  grep '^session: level ' "$log" | while read -r _ _ level _ biome _ animal _ frames _ outcome _ points counts; do
    printf '%-6s %-6s %-8s %-8s %-9s %-8s %s\n' "$animal" "$level" "$biome" "$frames" "$outcome" "$points" "$counts"
  done
done
for k in "${animals[@]}"; do
  log="$out/animal_$k.log"
  if grep -q '^session: fault' "$log" || ! grep -q '^session: [0-9]* levels, 0 faults' "$log"; then
    status=1
    echo "animal $k: faults (log $log):"
    grep '^session: fault' "$log" || tail -5 "$log"
  fi
done
for shot in "$out"/shots_*/won.png; do
  [ -f "$shot" ] && say "The game-won screen: $shot"
done
exit $status
