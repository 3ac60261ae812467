#!/bin/sh
# End-to-end check of --autoplay: the bots play letter A headless and the
# run ends, with its summary line, once the game screen of B has opened.
#   autoplay_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-autoplay-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}

"$game" --headless --autoplay A --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "--autoplay A should exit 0"
grep -q "^Autoplay: letters A (1), games played: tapping 2, .*frames [0-9]*, peak memory" \
    "$work/out.txt" || fail "the summary line is missing: $(cat "$work/out.txt")"
grep -q "Scene Loaded" "$work/log.txt" || fail "the game should have loaded its scenes"

for bad in "--autoplay P-M" "--autoplay 7" "--autoplay A-" "--autoplay A --monkey 5" \
           "--autoplay A --monkey x@1" "--autoplay A --monkey 0@1" "--monkey 120@4"; do
    # shellcheck disable=SC2086
    "$game" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "malformed '$bad' should exit 2"
done
echo "ok"
