#!/usr/bin/env bash
# Builds the benchmarks in Release without sanitizers (build/bench) and runs every one with repetitions, printing
# the median, spread and coefficient of variation of each figure, then a summary: every row below with its median
# ratio, its target and whether the target is met. Extra arguments go to every benchmark program (for example
# --benchmark_filter=value_add; rows that did not run show as missing).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${BENCH_REPETITIONS:-5}
jobs=${BENCH_JOBS:-4}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$jobs" --target all
export SDL_VIDEODRIVER=offscreen
results=build/bench/results
rm -rf "$results"
mkdir -p "$results"
for program in build/bench/bench/*_bench; do
    echo "== $(basename "$program")"
    "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$(basename "$program").json" --benchmark_out_format=json "$@"
done
# The sprite rows run the sprite program, whose last line is its frames per second, once per count of sprites: the
# runtime's drawing and the hand-written reference in turn.
# A picture that does not match fails the program; its figures still reach the summary.
sprite_frames=${BENCH_SPRITE_FRAMES:-60}
for n in 1000 10000 50000; do
    echo "== sprite_draw $n"
    build/bench/bench/sprite_draw --sprites "$n" --frames "$sprite_frames" --compare | tee "$results/sprite_draw_$n.txt" ||
        echo "sprite_draw $n: the pictures differ"
done

# program | benchmark (without its min_time or iterations part) | counter | target | row
rows='instance_destroy_bench|BM_CreateAndDestroyBesideCrowd/1000|ratio_vs_fresh_runtime_destroy|<=2|destroy one instance beside 1k, vs a fresh runtime
instance_destroy_bench|BM_CreateAndDestroyBesideCrowd/10000|ratio_vs_fresh_runtime_destroy|<=2|destroy one instance beside 10k, vs a fresh runtime
instance_destroy_bench|BM_CreateAndDestroyBesideCrowd/100000|ratio_vs_fresh_runtime_destroy|<=1.5|destroy one instance beside 100k, vs a fresh runtime
instance_destroy_bench|BM_CreateAndDestroyBesideCrowd/100000|ratio_vs_fresh_runtime_create|<=1.5|create one instance beside 100k, vs a fresh runtime
frame_bench|moving_colliders|share_of_60hz|<=0.65|frame: 10k moving colliders against blocks, share of 1/60 s
frame_bench|moving_colliders_mutual|share_of_60hz|<=0.7|frame: 10k moving colliders against each other, share of 1/60 s
frame_bench|moving_colliders_scaling/50000/0|ratio_vs_10k|<=7|frame: 50k moving colliders against blocks, vs 10k
frame_bench|moving_colliders_scaling/100000/0|ratio_vs_10k|<=17|frame: 100k moving colliders against blocks, vs 10k
frame_bench|moving_colliders_scaling/50000/1|ratio_vs_10k|<=7|frame: 50k moving colliders against each other, vs 10k
frame_bench|moving_colliders_scaling/100000/1|ratio_vs_10k|<=17|frame: 100k moving colliders against each other, vs 10k
collision_bench|BM_IndexDrift/10000/10000|refile_ratio_vs_200|<=3|index: re-filing 10k drifting units, per unit vs 200
collision_bench|BM_IndexDrift/100000/100000|refile_ratio_vs_200|<=6|index: re-filing 100k drifting units, per unit vs 200
collision_bench|BM_IndexDrift/10000/200|refile_ratio_vs_200|<=2|index: re-filing 200 units moving among 10k standing, per unit vs 200
collision_bench|BM_IndexDrift/10000/10000|search_ratio_vs_200|<=3|index: a search among 10k drifting units, vs among 200
collision_bench|BM_IndexDrift/100000/100000|search_ratio_vs_200|<=10|index: a search among 100k drifting units, vs among 200
collision_bench|BM_IndexDrift/10000/200|search_ratio_vs_200|<=3|index: a search for one of 200 moving among 10k standing, vs among 200
collision_bench|BM_IndexRefileByLeaf/10000|leaf_ratio_vs_search|<=0.9|index: re-filing 10k drifting units from their leaves, vs searching from the root
collision_bench|BM_IndexRefileByLeaf/100000|leaf_ratio_vs_search|<=0.9|index: re-filing 100k drifting units from their leaves, vs searching from the root
collision_bench|BM_IndexRefileOnInstances/10000|on_instances_ratio_vs_hashed|<=0.97|index: re-filing 10k drifting instances with leaves on their records, vs in a hashed map
collision_bench|BM_IndexRefileOnInstances/100000|on_instances_ratio_vs_hashed|<=0.97|index: re-filing 100k drifting instances with leaves on their records, vs in a hashed map
collision_bench|BM_IndexRefileInTurnControl/10000|first_ratio_vs_second|0.98..1.02|index: that 10k re-filing with leaves on records in both places, first vs second
collision_bench|BM_IndexRefileInTurnControl/100000|first_ratio_vs_second|0.98..1.02|index: that 100k re-filing with leaves on records in both places, first vs second
frame_bench|trivial_step/100000|share_of_60hz|<=0.6|frame: 100k instances with a trivial step, share of 1/60 s
sprite_draw|1000|ratio_vs_flushed_gl|>=0.9|sprites 1k, frame rate vs hand-written GL flushed every 4096
sprite_draw|10000|ratio_vs_flushed_gl|>=0.9|sprites 10k, frame rate vs hand-written GL flushed every 4096
sprite_draw|50000|ratio_vs_flushed_gl|>=0.9|sprites 50k, frame rate vs hand-written GL flushed every 4096
ds_bench|BM_DsListAddGet|ratio_vs_direct|<=3|ds_list add + get through built-ins as game code calls them, vs the direct list calls
ds_bench|BM_DsGridGetSet|ratio_vs_direct|<=3|ds_grid get + set per cell through built-ins as game code calls them, vs the direct grid calls
builtin_call_bench|bench_add_three|ratio_vs_direct|<=2|built-in of three reals from game code, vs a direct call of its routine
builtin_call_bench|level1_top30|ratio_vs_direct|<=2|the 30 built-ins level 1 calls most from game code, vs direct calls
math_builtins_bench|BM_LengthdirX|dispatched_vs_plain|<=3|lengthdir_x dispatched, vs plain C++
event_dispatch_bench|BM_StepEventDispatch|ratio_vs_plain|<=2|step dispatch per instance, vs std::function calls
instance_destroy_bench|BM_CreateWithCollectorOn|ratio_vs_collector_off|<=3|create an instance, collector on vs off
path_finder_bench|a_star_corner_to_corner|ratio_vs_plain|<=2|path finder on the largest level grid, vs plain A*
memory_pools_bench|BM_PairAfterBurst/64|ratio_vs_malloc|<=2|pool allocate + free of 64 bytes after a burst of 100k, vs malloc
skeleton_pose_bench|BM_PoseChain/300|ratio_vs_unconstrained|<=16|skeleton pose: 300-bone chain, a constraint on each bone, vs none
skeleton_pose_bench|BM_PoseChain/3000|ratio_vs_unconstrained|<=16|skeleton pose: 3k-bone chain, a constraint on each bone, vs none
user_shader_bench|user_draw|ratio_vs_builtin|<=1.2|a one-quad batch under a user shader, vs the built-in shader (main-thread CPU)
user_shader_bench|user_draw_matrix_changed|ratio_vs_builtin|<=1.2|the same with the world matrix set before every draw
user_shader_bench|user_draw_tint_changed|ratio_vs_builtin|<=1.2|the same with a pixel-stage uniform changed before every draw, vs built-in draws changing their texture
user_shader_bench|user_draw_tint_unchanged|ratio_vs_builtin|<=1.2|the same with a pixel-stage uniform set to the value it holds before every draw, vs plain built-in draws
user_shader_bench|shaders_at_start|added_s|<=2|seconds 200 shaders add to a start (translate, compile, link)
user_shader_bench|runaway_shaders_at_start|added_s|<=2|seconds 50 stages declaring temporaries without end add to a start
skeleton_load_bench|BM_ChainLoad|ratio_vs_1k|<=3|skeleton read: a chain of 10k bones, vs ten chains of 1k'

echo
echo "== summary (medians of $repetitions repetitions; machine load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-80s %10s %8s  %s\n' "row" "ratio" "target" "met"
while IFS='|' read -r program benchmark counter target row; do
    value=""
    if [ "$program" = sprite_draw ]; then
        file="$results/sprite_draw_$benchmark.txt"
        [ -f "$file" ] && value=$(awk -v c="$counter" '{ for (i = 1; i <= NF; ++i) if (index($i, c "=") == 1) v = substr($i, length(c) + 2) } END { print v }' "$file")
    else
        # JSON rather than CSV: the CSV writer aborts a program whose benchmarks report different counters. The
        # writer puts one key per line, so each benchmark's median object is read key by key.
        file="$results/$program.json"
        [ -f "$file" ] && value=$(awk -v b="$benchmark" -v c="$counter" '
            /^ *\{ *$/ { name = ""; v = "" }
            /^ *"name": / { name = $0; sub(/^ *"name": "/, "", name); sub(/",? *$/, "", name) }
            $0 ~ "^ *\"" c "\": " { v = $0; sub(/^[^:]*: */, "", v); sub(/,? *$/, "", v) }
            /^ *\},? *$/ {
                if (name ~ /_median$/) {
                    sub(/_median$/, "", name)
                    gsub(/\/(min_time|iterations|repeats):[^\/]*/, "", name)
                    if (name == b && v != "") print v
                }
            }' "$file")
    fi
    if [ -z "$value" ]; then
        printf '%-80s %10s %8s  %s\n' "$row" "missing" "$target" "-"
        continue
    fi
    # A target is a bound (<=x or >=x) or a range (lo..hi), which a control row, meant to read 1, takes.
    met=$(awk -v v="$value" -v t="$target" 'BEGIN {
        if (split(t, range, /\.\./) == 2) {
            ok = v + 0 >= range[1] + 0 && v + 0 <= range[2] + 0
        } else {
            limit = substr(t, 3) + 0
            ok = substr(t, 1, 2) == "<=" ? v + 0 <= limit : v + 0 >= limit
        }
        print ok ? "yes" : "NO" }')
    printf '%-80s %10.3f %8s  %s\n' "$row" "$value" "$target" "$met"
done <<<"$rows"

# Each built-in of the call benchmark on its own: game code's call against a direct call of its routine.
echo
echo "== built-in calls from game code, vs direct calls of their routines (medians)"
if [ -f "$results/builtin_call_bench.json" ]; then
    awk '
    /^ *\{ *$/ { name = ""; v = "" }
    /^ *"name": / { name = $0; sub(/^ *"name": "/, "", name); sub(/",? *$/, "", name) }
    /^ *"ratio_vs_direct": / { v = $0; sub(/^[^:]*: */, "", v); sub(/,? *$/, "", v) }
    /^ *\},? *$/ { if (name ~ /_median$/ && v != "") { sub(/\/min_time:.*_median$/, "", name); printf "%-40s %8.3f\n", name, v } }
' "$results/builtin_call_bench.json"
fi
