#!/bin/sh
# The monkey: 120 game seconds of seeded random taps, long presses and drags
# on one screen or mini-game, headless; then the bots take over and must
# still win the game (on a menu screen: open the letter and win its first
# game). No crash, exit 0, and no error line beyond the expected ones.
#   monkey_test.sh GAME_BINARY EXPECTED_GAME ARGS...
# EXPECTED_GAME is the bot's name of the game that must be won afterwards
# ("egg tapping"), or "-" for whichever comes up.
set -u
game="$1"
expected="$2"
shift 2
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-monkey-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt"
    [ -f "$work/log.txt" ] && tail -n 30 "$work/log.txt"
    exit 1
}

"$game" --headless --data-dir "$work/data" "$@" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "the monkey run should exit 0 ($*)"
summary="$(grep '^Autoplay: letters' "$work/out.txt")"
echo "$summary"
echo "$summary" | grep -Eq "monkey gestures [1-9][0-9]+" || fail "the monkey should have played"
grep -q "Autoplay: the monkey made" "$work/log.txt" || fail "the monkey should have ended"
if [ "$expected" != "-" ]; then
    # The bot's line for the game after the monkey, and the game counted.
    sed -n '/Autoplay: the monkey made/,$p' "$work/log.txt" | grep -q "Autoplay: $expected on letter" ||
        fail "the bot should play $expected after the monkey"
    echo "$summary" | grep -q "$expected [1-9]" || fail "$expected should be won after the monkey"
else
    echo "$summary" | grep -Eq "games played: .*[1-9]" || fail "a game should be won after the monkey"
fi
errors="$(grep '^\[error\]' "$work/log.txt" | grep -v -e 'Mini-game template not available' || true)"
[ -z "$errors" ] || fail "unexpected error lines: $errors"
echo "ok"
