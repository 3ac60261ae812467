#!/usr/bin/env bash
# The colouring scene in a real window under a virtual X display (1280 x
# 720, no GPU): for each brush, a 10-second stroke drawn with xdotool in
# circles over the house, measured by the game's own --stats: the process's
# CPU share over the last 10 s (the stroke), frames drawn per second of the
# stroke, and peak resident memory. Frames drawn during the scene's first 3
# seconds (no stroke) are measured by a run without the stroke and taken
# off. Every figure is the median of several runs.
#
# Usage: bench/colouring_window.sh [build-dir] [runs]      (default: build 5)
#   XDISPLAY=:57       the virtual display to start (default :57)
#   RENDERERS="software opengl"   renderers to measure (default: both)
#   BRUSHES="Stroke Spray"        brush buttons to measure (default: all)
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
GAME=${GAME:-$BUILD/alphabet-game}
WORK=$(mktemp -d)
display=${XDISPLAY:-:57}
export SDL_AUDIODRIVER=dummy

median() {
    sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2];
                   else printf "%.2f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox > /dev/null 2>&1 &
wm=$!
sleep 1
cleanup() {
    kill "$wm" "$xvfb" 2> /dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Where the brush buttons are in the 1280 x 720 window (the panel's grid).
button_at() {
    case $1 in
        Stroke) echo "985 50" ;; Marker) echo "1065 50" ;; Spray) echo "1145 50" ;;
        Pattern) echo "1225 50" ;; Fill) echo "985 130" ;; Bucket) echo "1065 130" ;;
        Mirror) echo "1145 130" ;; Eraser) echo "1225 130" ;;
    esac
}

stat_of() { sed -n "s/^stats: $1/\1/p" "$WORK/out"; }

# One run of 13 s; with a brush, presses its button at 2.5 s and strokes
# from 3 s to the end.
run() {
    local renderer=$1 brush=${2:-}
    rm -rf "$WORK/data"
    DISPLAY=$display "$GAME" --colouring --data-dir "$WORK/data" --renderer "$renderer" \
        --seconds 13 --stats > "$WORK/out" 2> /dev/null &
    local game=$!
    local wid=""
    for _ in $(seq 50); do
        wid=$(DISPLAY=$display xdotool search --pid "$game" --onlyvisible 2> /dev/null | head -1) || true
        [ -n "$wid" ] && break
        sleep 0.1
    done
    if [ -n "$brush" ] && [ -n "$wid" ]; then
        sleep 2.3
        # shellcheck disable=SC2046
        DISPLAY=$display xdotool mousemove --window "$wid" $(button_at "$brush") click 1
        sleep 0.4
        DISPLAY=$display xdotool mousemove --window "$wid" 470 185 mousedown 1
        # Circles of 100 pixels round the house, 120 steps a turn, one step
        # every 8 ms for 10 s: a single xdotool command, so that the moves
        # come evenly.
        awk 'BEGIN {for (i = 0; i < 1250; i++) {a = i * 3 * 3.14159 / 180;
                    printf "mousemove %d %d sleep 0.008 ", 370 + 100 * cos(a), 185 + 100 * sin(a)}}' \
            > "$WORK/path"
        # shellcheck disable=SC2046
        DISPLAY=$display xdotool $(cat "$WORK/path") || true
        DISPLAY=$display xdotool mouseup 1 || true
    fi
    wait "$game" || true
}

echo "== colouring scene in a window (Xvfb 1280x720, no GPU), median of $RUNS"
printf "%-22s %8s %8s %10s\n" "brush (renderer)" "cpu %" "fps" "peak MiB"
for renderer in ${RENDERERS:-software opengl}; do
    idle=()
    for _ in $(seq "$RUNS"); do
        run "$renderer"
        drawn=$(stat_of 'frames [0-9]*, drawn \([0-9]*\),.*')
        idle+=("$drawn")
    done
    idle_drawn=$(printf '%s\n' "${idle[@]}" | median)
    for brush in ${BRUSHES:-Stroke Marker Spray Pattern Mirror Eraser Bucket}; do
        shares=() fps=() peaks=()
        for _ in $(seq "$RUNS"); do
            run "$renderer" "$brush"
            shares+=("$(stat_of 'process CPU share over the last [0-9.]* s: \([0-9.]*\) %')")
            drawn=$(stat_of 'frames [0-9]*, drawn \([0-9]*\),.*')
            fps+=("$(echo "($drawn - $idle_drawn) / 10" | bc -l)")
            peaks+=("$(stat_of 'peak resident memory \([0-9.]*\) MiB')")
        done
        printf "%-22s %8s %8s %10s\n" "$brush ($renderer)" \
            "$(printf '%s\n' "${shares[@]}" | median)" "$(printf '%.1f\n' "${fps[@]}" | median)" \
            "$(printf '%s\n' "${peaks[@]}" | median)"
    done
done
