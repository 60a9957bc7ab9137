#!/usr/bin/env bash
# The show's CPU on a screen of its own, filled (--fill-screen), as the X session of its own runs
# it: a bare Xvfb of the given size, no window manager. Flights and spins against the floor
# (disc_floor, a bare window moving one 84-pixel disc every 10 ms) at the same scale, the floor
# scaled by Qt's own QT_SCALE_FACTOR to the screen's fill scale so that its window covers as many
# device pixels as the show's; then the rest with the recap panel in. Each run measures the floor
# for 20 s, then the show for 145 s: its flights and spins over its first 62 s (about seven balls),
# as bench/measure_cpu_vs_floor.sh, and the rest from 110 to 140 s, as bench/measure_cpu.sh.
# Prints each run, then the medians and the show's ratios to the floor. A screen of 1095x684 is
# scale 1, for figures at scale 1 from the same session.
#   bench/measure_cpu_filled.sh [build dir] [screen, 1920x1080] [runs, 3]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build/release}
cmake --build "$build" --target benchmarks >/dev/null   # not built by default
screen=${2:-1920x1080}
runs=${3:-3}
source "$here/x_session.sh"
source "$here/cpu_sampling.sh"
x_session_start "$screen" bare
scale=$(awk -v s="$screen" 'BEGIN { split(s, d, "x"); w = d[1] / 1095; h = d[2] / 684
    printf "%.6f", w < h ? w : h }')
work=$(mktemp -d)
results="$work/results"

for run in $(seq "$runs"); do
    cpu_measure "$work/floor$run.log" 22 env QT_SCALE_FACTOR="$scale" "$build/bench/disc_floor" 30
    floor=$(awk -v hz="$(getconf CLK_TCK)" '$1 >= 2 && !a { a = $1; u = $2 } { t = $1; v = $2 }
        END { printf "%.2f", 100 * (v - u) / hz / (t - a) }' "$work/floor$run.log")
    cpu_measure "$work/show$run.log" 145 "$build/app/pelora" --fill-screen
    cpu_show_stretches "$work/show$run.log" 3 62 110 140 >"$work/show$run.txt"
    awk -v run="$run" -v floor="$floor" '/^flights:/ { f = $5 } /^spins:/ { s = $5 }
        /^rest/ { r = $18; sub(/\(/, "", r) }
        END { printf "run %d floor %s flights %s spins %s rest %s\n", run, floor, f, s, r }' \
        "$work/show$run.txt" | tee -a "$results"
done

echo "== medians on a ${screen} screen (scale $scale) over $runs runs"
awk '
    function median(list,   k, i, j, x, v) {
        k = split(list, v, " ")
        for (i = 2; i <= k; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]
                                   v[j + 1] = x }
        return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    { fl = fl " " $4; f = f " " $6; s = s " " $8; r = r " " $10 }
    END {
        floor = median(fl)
        printf "floor: %.2f %% of a core\n", floor
        printf "flights: %.2f %% (%.2f x the floor), spins %.2f %% (%.2f x)\n", median(f),
               median(f) / floor, median(s), median(s) / floor
        printf "rest, recap in (counted in nanoseconds): %.4f %% of a core\n", median(r)
    }' "$results"
rm -rf "$work"
