#!/usr/bin/env bash
# The show's repaints seen from outside, on a screen of its own filled (--fill-screen, a bare
# Xvfb of the given size, no window manager): every rectangle the X server sees drawn into the
# window (bench/damage_rate.cpp), grouped into repaints (rectangles less than 3 ms apart). Over
# the first draw, its slides (the board out, the recap panel in), then the ">>" button clicked
# (the panel out, the board back in). For each slide, a stretch of repaints each covering at
# least a twentieth of the screen: its repaints a second and the longest gap between two.
#   bench/measure_repaints.sh [build dir] [screen, 3840x2160] [seconds before the click, 75]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build/release}
screen=${2:-3840x2160}
cmake "$build" >/dev/null   # configured again: the Damage headers may be new since
cmake --build "$build" --target damage_rate >/dev/null || {
    echo "measure_repaints: damage_rate needs the Damage extension's headers;" \
        "scripts/setup.sh bench installs them" >&2
    exit 1
}
source "$here/x_session.sh"
x_session_start "$screen" bare
work=$(mktemp -d)   # removed at the end: the X session's own trap stops its server on exit

"$build/app/pelora" --fill-screen >"$work/show.log" 2>&1 &
show=$!
window=$(xdotool search --sync --onlyvisible --pid "$show" --name '^Pelora' | head -1)
"$build/bench/damage_rate" "$window" 300 >"$work/rects" &
watch=$!
# The draw's result is told once its last ball has landed; the slides follow its spin.
until grep -q '^[^ ]* résultat ' "$work/show.log"; do
    kill -0 "$show" 2>/dev/null || {
        echo "measure_repaints: the show ended before its first draw did" >&2
        exit 1
    }
    sleep 0.5
done
sleep 8
# The ">>" button, in the middle of its 50 x 34 box at (1025, 642) of the picture, which fills
# the screen at its scale, centred.
read -r x y < <(awk -v s="$screen" 'BEGIN { split(s, d, "x"); w = d[1] / 1095; h = d[2] / 684
    k = w < h ? w : h; printf "%d %d\n", (d[1] - 1095 * k) / 2 + 1050 * k, (d[2] - 684 * k) / 2 + 659 * k }')
xdotool mousemove "$x" "$y" click 1
sleep 5
kill "$watch" "$show" 2>/dev/null || true
wait "$watch" "$show" 2>/dev/null || true

awk -v s="$screen" '
    BEGIN { split(s, d, "x"); big = d[1] * d[2] / 20 }
    # Rectangles less than 3 ms apart belong to one repaint.
    { if (n == 0 || $1 - last >= 3) { n++; start[n] = $1; area[n] = 0 }
      area[n] += $4 * $5; last = $1 }
    END {
        printf "%d repaints in %.1f s\n", n, (start[n] - start[1]) / 1000
        for (i = 1; i <= n; i++) {
            if (area[i] < big) continue
            if (stretch == 0 || start[i] - previous > 200) {
                stretch++; first[stretch] = start[i]; count[stretch] = 0; gap[stretch] = 0
            } else if (start[i] - previous > gap[stretch]) gap[stretch] = start[i] - previous
            count[stretch]++; lastOf[stretch] = start[i]; previous = start[i]
        }
        for (k = 1; k <= stretch; k++) {
            if (count[k] < 10) continue   # a single large repaint (a text, the button), no slide
            span = (lastOf[k] - first[k]) / 1000
            rate = span > 0 ? (count[k] - 1) / span : 0
            at = (first[k] - start[1]) / 1000
            printf("slide %d at %.1f s: %d repaints over %.2f s, %.1f a second, longest gap %d ms\n",
                k, at, count[k], span, rate, gap[k])
        }
    }' "$work/rects"
rm -rf "$work"
