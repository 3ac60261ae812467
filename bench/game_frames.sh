#!/usr/bin/env bash
# What each mini-game costs in a real window (Xvfb, 1280x720, no GPU, SDL's
# dummy sound device), the median of several runs (bench/README.md shows
# the results):
#   - with no input: the process's CPU share over the last 10 s of a 12 s
#     run, frames shown a second and the process CPU per shown frame
#     (median and 99th percentile), and the run's peak resident memory;
#   - during a drag (--drag: a finger moved steadily for 10 s): the same
#     figures over the 10 s of the drag.
#
# Usage: bench/game_frames.sh [build-dir] [runs]        (default: build 5)
#   GAME=path        the game binary (default: <build-dir>/alphabet-game)
#   EXTRA="--full-redraw"   options added to every run (a comparison)
#   DISPLAY_NUM=:57  the X display to start Xvfb on (or to use when one runs there)
#   ONLY=idle|drag   one half only
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
GAME=${GAME:-$BUILD/alphabet-game}
EXTRA=${EXTRA:-}
display=${DISPLAY_NUM:-:57}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy

if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi
export DISPLAY=$display

median() {
    sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2];
                   else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
# Reads the figures of one run's --stats output into share, fps, p50, p99, peak.
figures() {
    share=$(sed -n 's/^stats: process CPU share over the last [0-9.]* s: \([0-9.]*\) %/\1/p' "$1")
    fps="" p50="" p99=""
    read -r fps p50 p99 < <(sed -n 's/^stats: frames shown a second over the last [0-9.]* s: \([0-9.]*\); process CPU per shown frame: median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms/\1 \2 \3/p' "$1") || true
    if [ -z "$fps" ]; then
        # A build whose --stats has no shown-frame line: its CPU per frame
        # (every tick draws and shows a frame while anything moves).
        fps="-"
        read -r p50 p99 < <(sed -n 's/^stats: process CPU per frame: median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms/\1 \2/p' "$1") || true
    fi
    peak=$(sed -n 's/^stats: peak resident memory \([0-9.]*\) MiB/\1/p' "$1")
}
row() {  # name, then the arrays' names
    printf "%-26s %8s %6s %9s %9s %9s\n" "$1" \
        "$(printf '%s\n' "${shares[@]}" | median)" "$(printf '%s\n' "${fpss[@]}" | median)" \
        "$(printf '%s\n' "${p50s[@]}" | median)" "$(printf '%s\n' "${p99s[@]}" | median)" \
        "$(printf '%s\n' "${peaks[@]}" | median)"
}
header() {
    printf "%-26s %8s %6s %9s %9s %9s\n" game "CPU %" fps "ms p50" "ms p99" "peak MiB"
}

# The object and sorting slots pick their game by seed.
games=("egg tapping|UpperTappingGame_0" "pop the balls|UpperTappingGame_1"
       "letter tracing|TracingGame_0" "jigsaw car|UpperObjectGame_0 --seed 5"
       "charge the robot|UpperObjectGame_0 --seed 1" "tangram letter|UpperObjectGame_0 --seed 3"
       "boat pictures|UpperObjectGame_0 --seed 4" "see-saw sorting|SortingGame_0 --seed 5"
       "upper and lower sorting|SortingGame_0 --seed 1" "rope letters|SortingGame_0 --seed 4")

if [ "${ONLY:-idle}" = idle ] || [ -z "${ONLY:-}" ]; then
    echo "== no input: last 10 s of a 12 s run, median of $RUNS"
    header
    for entry in "${games[@]}"; do
        name=${entry%%|*} args=${entry#*|}
        shares=() fpss=() p50s=() p99s=() peaks=()
        for _ in $(seq "$RUNS"); do
            # shellcheck disable=SC2086
            "$GAME" --data-dir "$WORK/data" --start-letter A --game $args --seconds 12 --stats \
                $EXTRA >"$WORK/out" 2>"$WORK/err" || true
            figures "$WORK/out"
            shares+=("$share") fpss+=("${fps:-0}") p50s+=("${p50:-0}") p99s+=("${p99:-0}")
            peaks+=("$peak")
        done
        row "$name"
    done
fi

# A drag: the finger pressed 3.5 s into the game and moved steadily along a
# path for 10 s (the game's own input path, as the bots drag; pointer events
# through the X server reached the tracing game unreliably from xdotool), in
# the real window; the figures are of the run's last 10 s, the drag.
# Where a finger drags in each game: down the first stroke of the letter A
# (tracing), a piece from where it waits towards the middle (jigsaw, tangram).
drags=("letter tracing|TracingGame_0|640,135,485,590"
       "jigsaw car|UpperObjectGame_0 --seed 5|265,130,420,260"
       "tangram letter|UpperObjectGame_0 --seed 3|640,645,300,300")
if [ "${ONLY:-drag}" = drag ] || [ -z "${ONLY:-}" ]; then
    echo "== during a drag: the 10 s of a drag, median of $RUNS"
    header
    for entry in "${drags[@]}"; do
        IFS='|' read -r name args path <<<"$entry"
        shares=() fpss=() p50s=() p99s=() peaks=()
        for _ in $(seq "$RUNS"); do
            # shellcheck disable=SC2086
            "$GAME" --data-dir "$WORK/data" --start-letter A --game $args --seconds 13.5 --stats \
                --drag "$path@3.5+10" $EXTRA >"$WORK/out" 2>"$WORK/err" || true
            figures "$WORK/out"
            shares+=("$share") fpss+=("${fps:-0}") p50s+=("${p50:-0}") p99s+=("${p99:-0}")
            peaks+=("$peak")
        done
        row "$name"
    done
fi
