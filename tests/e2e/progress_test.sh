#!/bin/sh
# Progress kept across runs of the game binary, headless.
#   progress_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-progress-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}

# Three letters, then a fresh start: their stars and the next letter's page.
"$game" --headless --autoplay A-C --seed 2 --data-dir "$work/data" >"$work/out.txt" \
    2>"$work/log.txt" || fail "autoplay A-C"
[ -f "$work/data/progress.json" ] || fail "the progress should be saved"
for letter in A B C; do
    grep -q "\"$letter\": {" "$work/data/progress.json" || fail "$letter should be in the progress"
done
[ "$(grep -c '"finishes": 1' "$work/data/progress.json")" = 3 ] ||
    fail "A, B and C should be finished once each"
"$game" --headless --seconds 7 --data-dir "$work/data" --tap 640,440@4.5 \
    --screenshot "$work/selection.png" --at 6.5 >"$work/out.txt" 2>"$work/log.txt" ||
    fail "the fresh start"
[ -s "$work/selection.png" ] || fail "the selection screen's frame should be saved"

# A daily limit of 15 minutes: the run ends at the break screen, after the
# game in progress at 15 minutes, and exits 0 with its summary.
rm -rf "$work/data"
"$game" --headless --autoplay A-Z --seed 2 --play-limit 15 --data-dir "$work/data" \
    >"$work/out.txt" 2>"$work/log.txt" || fail "the limited run should exit 0"
grep -q "^Autoplay: letters A-.*stopped at the break screen after 15\.[0-9] min of play today" \
    "$work/out.txt" || fail "the summary should say the run stopped at the break screen"
grep -q "Break screen: today's play time of 15 min reached the limit of 15 min" "$work/log.txt" ||
    fail "the break screen should show"
grep -q "letters A-Z" "$work/out.txt" && fail "the alphabet should not have been finished"
# The next run the same day opens on the break screen at once.
"$game" --headless --seconds 5 --play-limit 15 --data-dir "$work/data" >"$work/out.txt" \
    2>"$work/log.txt" || fail "the run after the limit"
grep -q "Break screen: today's play time" "$work/log.txt" ||
    fail "the break screen should stay for the rest of the day"
echo "ok"
