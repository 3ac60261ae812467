#!/usr/bin/env bash
# The whole-game figures: start-up, frame cost per mini-game, memory over
# the whole alphabet and the wall time of the headless alphabet, each the
# median of several runs (bench/README.md shows the results).
#
# Usage: bench/soak_figures.sh [build-dir] [runs]      (default: build 5)
#   SKIP_WINDOW=1  leaves out the figures that need a window (Xvfb)
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
GAME=${GAME:-$BUILD/alphabet-game}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy

median() {
    sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2];
                   else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
wall() {  # wall seconds of one run of the command
    /usr/bin/time -f "%e" -o "$WORK/time" "$@" >"$WORK/out" 2>"$WORK/err" ||
        { echo "failed: $*" >&2; tail -3 "$WORK/err" >&2; return 1; }
    cat "$WORK/time"
}

echo "== start-up (median of $RUNS)"
# Headless, the clock is virtual: the splash's 2.5 s of video cost only what
# decoding them costs, and the main screen is ready at 4 s of game time.
if [ -z "${SKIP_WINDOW:-}" ]; then
    display=:57
    Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    firsts=()
    for _ in $(seq "$RUNS"); do
        DISPLAY=$display "$GAME" --data-dir "$WORK/data" --seconds 1 --stats >"$WORK/out" 2>/dev/null
        firsts+=("$(sed -n 's/^stats: first frame \([0-9.]*\) s after process start/\1/p' "$WORK/out")")
    done
    printf "%-44s %8s ms\n" "first frame (window, Xvfb)" \
        "$(printf '%s\n' "${firsts[@]}" | median | awk '{printf "%.0f", $1 * 1000}')"
fi
readies=()
for _ in $(seq "$RUNS"); do
    readies+=("$(wall "$GAME" --headless --data-dir "$WORK/data" --seconds 4)")
done
printf "%-44s %8s s\n" "main screen ready (headless, 4 s game time)" \
    "$(printf '%s\n' "${readies[@]}" | median)"

if [ -z "${SKIP_WINDOW:-}" ]; then
    echo "== frame CPU per mini-game at 1280x720 in a window (Xvfb), ms, median of $RUNS runs"
    printf "%-20s %10s %10s %10s %10s\n" game "main p50" "main p99" "proc p50" "proc p99"
    # The object and sorting slots pick their game by seed.
    for g in UpperTappingGame_0 UpperTappingGame_1 TracingGame_0 "UpperObjectGame_0 --seed 5" \
             "UpperObjectGame_0 --seed 1" "UpperObjectGame_0 --seed 3" \
             "UpperObjectGame_0 --seed 4" "SortingGame_0 --seed 5" "SortingGame_0 --seed 1" \
             "SortingGame_0 --seed 4"; do
        m50=() m99=() p50=() p99=()
        for _ in $(seq "$RUNS"); do
            # shellcheck disable=SC2086
            DISPLAY=$display "$GAME" --data-dir "$WORK/data" --start-letter A --game $g \
                --autoplay A --seconds 12 --stats >"$WORK/out" 2>"$WORK/err" || true
            read -r a b < <(sed -n 's/^stats: main-thread CPU per frame: median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms/\1 \2/p' "$WORK/out")
            read -r c d < <(sed -n 's/^stats: process CPU per frame: median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms/\1 \2/p' "$WORK/out")
            m50+=("$a") m99+=("$b") p50+=("$c") p99+=("$d")
        done
        name=$(sed -n 's/.*Autoplay: \([a-z -]*\) on letter A$/\1/p' "$WORK/err" | head -1)
        printf "%-20s %10s %10s %10s %10s\n" "${name:-$g}" \
            "$(printf '%s\n' "${m50[@]}" | median)" "$(printf '%s\n' "${m99[@]}" | median)" \
            "$(printf '%s\n' "${p50[@]}" | median)" "$(printf '%s\n' "${p99[@]}" | median)"
    done
fi

echo "== the whole alphabet headless (--autoplay A-Z --seed 2), median of $RUNS"
walls=() pinned=() peaks=() second=() last=()
for _ in $(seq "$RUNS"); do
    walls+=("$(wall "$GAME" --headless --autoplay A-Z --seed 2 --data-dir "$WORK/data")")
    peaks+=("$(sed -n 's/.*peak memory \([0-9.]*\) MB$/\1/p' "$WORK/out")")
    second+=("$(sed -n 's/.*letter B done (2), resident memory \([0-9.]*\) MB.*/\1/p' "$WORK/err")")
    last+=("$(sed -n 's/.*letter Z done (26), resident memory \([0-9.]*\) MB.*/\1/p' "$WORK/err")")
    pinned+=("$(wall taskset -c 0,1 "$GAME" --headless --autoplay A-Z --seed 2 --data-dir "$WORK/data")")
done
printf "%-44s %8s s\n" "wall time" "$(printf '%s\n' "${walls[@]}" | median)"
printf "%-44s %8s s\n" "wall time on 2 cores (taskset -c 0,1)" "$(printf '%s\n' "${pinned[@]}" | median)"
printf "%-44s %8s MB\n" "peak memory" "$(printf '%s\n' "${peaks[@]}" | median)"
s=$(printf '%s\n' "${second[@]}" | median)
z=$(printf '%s\n' "${last[@]}" | median)
printf "%-44s %8s MB\n" "resident after letter 2" "$s"
printf "%-44s %8s MB (%+.1f %%)\n" "resident after letter 26" "$z" "$(echo "100 * ($z - $s) / $s" | bc -l)"
