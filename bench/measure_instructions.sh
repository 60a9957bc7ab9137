#!/usr/bin/env bash
# Instructions per frame of each phase (flight, spin, the board's and the recap panel's slides) and
# per second of the rest, at the scale of the window and of a screen of its own filled at
# 1920 x 1080 and 3840 x 2160, counted by callgrind in the real window on the offscreen platform
# (bench/frame_instructions.cpp). The counts do not depend on how busy the machine is: they carry
# to a slower board. Under a minute a scale.
# glibc copies large blocks with one string instruction (rep movsb), which callgrind counts once
# for each byte where the processor retires it once: glibc is told to copy with its vector loop
# instead, as a board's processor, which has no such instruction, copies.
#   bench/measure_instructions.sh [build dir] [frames, 100] [scales, "1 1.578947 3.157895"]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build/release}
frames=${2:-100}
scales=${3:-1 1.578947 3.157895}
if ! command -v valgrind >/dev/null; then
    echo "measure_instructions: valgrind is needed; scripts/setup.sh bench installs it" >&2
    exit 1
fi
cmake "$build" >/dev/null   # configured again: valgrind's header may be new since
cmake --build "$build" --target frame_instructions >/dev/null   # not built by default
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %-12s %8s %18s\n' scale phase frames "instructions"
for scale in $scales; do
    GLIBC_TUNABLES=glibc.cpu.x86_rep_movsb_threshold=4294967295:glibc.cpu.x86_rep_stosb_threshold=4294967295 \
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale valgrind --tool=callgrind \
        --instr-atstart=no --callgrind-out-file="$work/counts.$scale" \
        "$build/bench/frame_instructions" "$frames" >"$work/frames.$scale" 2>"$work/log.$scale" || {
        tail -n 20 "$work/log.$scale" >&2
        exit 1
    }
    # Each dump names its phase (desc: Trigger: Client Request: <phase>) and gives its total.
    for dump in "$work/counts.$scale".*; do
        awk -v scale="$scale" -v framesFile="$work/frames.$scale" '
            BEGIN { while ((getline line < framesFile) > 0) { split(line, f, ": ");
                    split(f[2], w, " "); frames[f[1]] = w[1] } }
            /^desc: Trigger: Client Request: / { phase = substr($0, 32) }
            /^totals: / { total = $2 }
            END { if (phase == "") exit
                  k = frames[phase]
                  if (phase == "rest") printf "%-8s %-12s %8d %18.0f a second\n", scale, phase, k, total / (k / 100)
                  else printf "%-8s %-12s %8d %18.0f a frame\n", scale, phase, k, total / k }' "$dump"
    done
done
