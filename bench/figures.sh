#!/usr/bin/env bash
# The drawing-cost figures: headless runs (wall time, CPU time, peak memory)
# of the start screen, the game screen and the demo scene with each
# renderer; the CPU share of the unchanging start screen in a window (under
# a virtual X display); and the render benchmarks. Every figure is the
# median of several runs.
#
# Usage: bench/figures.sh [build-dir] [runs]      (default: build 5)
#   GAME=path/to/alphabet-game  measures another build of the game
#   SKIP_WINDOW=1 / SKIP_BENCH=1 leave those parts out
#   XDISPLAY=:57  the virtual display to start (default :57)
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
GAME=${GAME:-$BUILD/alphabet-game}
BENCH=$BUILD/engine_bench
GAME_BENCH=$BUILD/game_bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy

median() {
    sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2];
                   else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

# Runs the command RUNS times; prints the medians of wall s, CPU s, peak MiB.
measure() {
    local walls=() cpus=() rss=()
    for _ in $(seq "$RUNS"); do
        /usr/bin/time -f "%e %U %S %M" -o "$WORK/time" "$@" > /dev/null 2> "$WORK/err" ||
            { echo "failed: $*" >&2; tail -3 "$WORK/err" >&2; return 1; }
        read -r wall user sys kb < "$WORK/time"
        walls+=("$wall")
        cpus+=("$(echo "$user + $sys" | bc)")
        rss+=("$((kb / 1024))")
    done
    printf "%8s %8s %8s" "$(printf '%s\n' "${walls[@]}" | median)" \
        "$(printf '%s\n' "${cpus[@]}" | median)" "$(printf '%s\n' "${rss[@]}" | median)"
}

renderers=(default)
if "$GAME" --help | grep -q -- '--renderer'; then renderers=(software opengl); fi

echo "== headless runs (median of $RUNS): wall s, CPU s, peak MiB"
printf "%-34s %8s %8s %8s\n" case wall cpu mib
for r in "${renderers[@]}"; do
    flag=()
    [ "$r" != default ] && flag=(--renderer "$r")
    for c in "start:60:" "game:30:--start-letter A" "demo:30:--scene demo"; do
        IFS=: read -r name secs extra <<< "$c"
        # shellcheck disable=SC2086
        printf "%-34s %s\n" "$name ${secs}s ($r)" \
            "$(measure "$GAME" --headless --data-dir "$WORK/data" --seconds "$secs" $extra "${flag[@]}")"
    done
done

if [ -z "${SKIP_WINDOW:-}" ]; then
    # The game's own --stats: CPU share of one core over the last 10 s of a
    # 20 s run (the start screen standing still), peak resident memory, and
    # when the window was shown and the first frame presented. "sound" plays
    # into SDL's dummy device (music decodes and mixes as on a real one);
    # "silent" has no sound device at all.
    echo "== window under a virtual display, start screen, --stats of 20 s runs (median of $RUNS)"
    printf "%-34s %8s %8s %8s %8s\n" case "cpu %" "peak MiB" "shown s" "first s"
    display=${XDISPLAY:-:57}
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    sleep 1
    stat_of() { sed -n "s/^stats: $1/\1/p" "$WORK/out"; }
    for r in "${renderers[@]}"; do
        flag=()
        [ "$r" != default ] && flag=(--renderer "$r")
        for sound in sound silent; do
            driver=dummy
            [ "$sound" = silent ] && driver=none
            shares=() peaks=() shown=() firsts=()
            for _ in $(seq "$RUNS"); do
                DISPLAY=$display SDL_AUDIODRIVER=$driver "$GAME" --data-dir "$WORK/data" \
                    --seconds 20 --stats "${flag[@]}" > "$WORK/out" 2> /dev/null || true
                shares+=("$(stat_of 'process CPU share over the last [0-9.]* s: \([0-9.]*\) %')")
                peaks+=("$(stat_of 'peak resident memory \([0-9.]*\) MiB')")
                shown+=("$(stat_of 'window shown \([0-9.]*\) s.*')")
                firsts+=("$(stat_of 'first frame \([0-9.]*\) s.*')")
            done
            printf "%-34s %8s %8s %8s %8s\n" "start screen ($r, $sound)" \
                "$(printf '%s\n' "${shares[@]}" | median)" "$(printf '%s\n' "${peaks[@]}" | median)" \
                "$(printf '%s\n' "${shown[@]}" | median)" "$(printf '%s\n' "${firsts[@]}" | median)"
        done
    done
    kill "$xvfb"
fi

if [ -z "${SKIP_BENCH:-}" ]; then
    echo "== benchmarks (median of $RUNS; /0 OpenGL, /1 software; CPU of the whole process)"
    for b in "$BENCH:RenderFrame1000" "$GAME_BENCH:."; do
        bin=${b%%:*}
        [ -x "$bin" ] || continue
        SDL_VIDEODRIVER=offscreen "$bin" --benchmark_filter="${b#*:}" \
            --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true 2> /dev/null |
            grep -E "_median"
    done
fi
