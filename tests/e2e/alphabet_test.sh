#!/bin/sh
# End-to-end runs of --autoplay from the main screen, headless:
#   alphabet  the bots play A to Z (seed 2, under which every mini-game of
#             every slot comes up) and the run ends on the selection screen
#             with a summary in which every game was played and none skipped;
#   letter    one letter at 1280x720 with a screenshot mid-game, which must
#             be a PNG of that size with a picture on it.
#   alphabet_test.sh GAME_BINARY alphabet|letter
set -u
game="$1"
what="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-e2e-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}
# Error lines other than those a run is expected to log.
unexpected_errors() {
    grep '^\[error\]' "$work/log.txt" | grep -v -e 'Mini-game template not available' || true
}

case "$what" in
alphabet)
    "$game" --headless --autoplay A-Z --seed 2 --data-dir "$work/data" \
        >"$work/out.txt" 2>"$work/log.txt" || fail "--autoplay A-Z should exit 0"
    summary="$(grep '^Autoplay: letters' "$work/out.txt")"
    echo "$summary"
    echo "$summary" | grep -q "^Autoplay: letters A-Z (26), " || fail "all 26 letters should be played"
    echo "$summary" | grep -q ", skipped 0;" || fail "no slot should be skipped"
    # "by game: egg tapping 12, pop the balls 40, ...": every game at least once.
    bygame="$(echo "$summary" | sed -n 's/.*; by game: \([^;]*\);.*/\1/p')"
    [ -n "$bygame" ] || fail "the summary should count the games by name"
    if echo "$bygame" | tr ',' '\n' | grep -q ' 0$'; then
        fail "every mini-game should come up at least once: $bygame"
    fi
    grep -q "Autoplay: letter tracing on letter z" "$work/log.txt" || fail "z should be traced"
    errors="$(unexpected_errors)"
    [ -z "$errors" ] || fail "unexpected error lines: $errors"
    ;;
letter)
    "$game" --headless --autoplay C --seed 3 --data-dir "$work/data" \
        --screenshot "$work/game.png" --at 14 >"$work/out.txt" 2>"$work/log.txt" ||
        fail "--autoplay C should exit 0"
    grep -q "^Autoplay: letters C (1), .*skipped 0;" "$work/out.txt" || fail "C should be played"
    [ -f "$work/game.png" ] || fail "the screenshot should be saved"
    # PNG signature, then the IHDR chunk: width and height, 4 bytes each.
    head -c 8 "$work/game.png" | od -An -c | grep -q "P   N   G" || fail "not a PNG"
    size="$(od -An -tu1 -j16 -N8 "$work/game.png" | tr -s ' ' | sed 's/^ //')"
    [ "$size" = "0 0 5 0 0 0 2 208" ] || fail "the screenshot should be 1280x720, IHDR: $size"
    # A frame of one colour compresses to a few kilobytes; a game frame does not.
    bytes="$(wc -c <"$work/game.png")"
    [ "$bytes" -gt 30000 ] || fail "the screenshot looks blank ($bytes bytes)"
    ;;
*) fail "unknown case $what" ;;
esac
echo "ok"
