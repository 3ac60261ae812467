#!/bin/sh
# End-to-end checks of the game binary's command line, headless.
#   cli_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-e2e-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}

"$game" --headless --seconds 5 --data-dir "$work/data" >"$work/log.txt" 2>&1 ||
    fail "a 5 s headless run should exit 0"
[ -f "$work/data/preferences.json" ] || fail "the run should save its preferences"

"$game" --bogus >/dev/null 2>"$work/err.txt"
[ $? -eq 2 ] || fail "an unknown option should exit 2"
grep -q "unknown option: --bogus" "$work/err.txt" || fail "the message should name the option"

for bad in "--seconds" "--seconds abc" "--seed -1" "--start-letter 7" "--at" "--scene nope" \
           "--tap 1,2" "--tap a,b@1" "--tap 1,2@-3"; do
    # shellcheck disable=SC2086
    "$game" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "malformed '$bad' should exit 2"
done

# Numbers are plain decimals within bounds; names are the game's own.
for bad in "--seconds 1e300" "--seconds 0x10" "--seconds 1e2" "--seconds inf" "--seconds 86401" \
           "--seconds 1.2.3" "--seconds ." "--seconds +5" "--at nan" "--at 0x1p3" \
           "--game nosuch" "--game SortingGame_2" "--game TracingGame_1" "--game TracingGame_00" \
           "--game UpperTappingGame_" "--game tracinggame_0" "--size 1024" "--size 1024x" \
           "--size x768" "--size 100x100" "--size 1024x768x2" "--size -1024x768" "--size 9000x4000" \
           "--play-limit" "--play-limit -5" "--play-limit 1441" "--play-limit 15m" "--play-limit 1.5"; do
    # shellcheck disable=SC2086
    "$game" --headless $bad --seconds 0 --data-dir "$work/data" >/dev/null 2>"$work/err.txt"
    [ $? -eq 2 ] || fail "malformed '$bad' should exit 2"
done
for bad in " 5" "5 " ""; do
    "$game" --headless --seconds "$bad" --data-dir "$work/data" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--seconds '$bad' should exit 2"
done
"$game" --headless --game nosuch --data-dir "$work/data" >/dev/null 2>"$work/err.txt"
grep -q 'nosuch' "$work/err.txt" || fail "the message should name the unknown game"
grep -q 'SmallTracing' "$work/err.txt" || fail "the message should list the known games"
for good in "--seconds 0.5" "--seconds .5" "--seconds 1 --game SmallTracing" \
            "--seconds 1 --game SortingGame_1"; do
    # shellcheck disable=SC2086
    "$game" --headless $good --data-dir "$work/data" >"$work/log.txt" 2>&1 ||
        fail "'$good' should run and exit 0"
done

# A headless run records the links it opens and starts no program: the
# privacy page opened through the gate with a grown-up's year (1980), with a
# stand-in link opener on the PATH that would leave a mark.
mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" "$game" --headless --seconds 9 --data-dir "$work/data" \
    --tap 1190,90@4.5 --tap 540,603@5.5 --tap 413,420@6.5 --tap 753,527@6.8 \
    --tap 640,527@7.1 --tap 867,527@7.4 >"$work/log.txt" 2>&1 || fail "the gate run should exit 0"
grep -q "Opening link: file://.*/pages/privacy.html" "$work/log.txt" ||
    fail "the privacy page should be opened (recorded) after the gate"
[ ! -e "$work/started" ] || fail "a headless run should start no link opener"

"$game" --help | grep -q -- "--headless" || fail "--help should list the options"

# --size sets the frame's size: a 4:3 screenshot is 1024 x 768 pixels.
"$game" --headless --seconds 1 --size 1024x768 --data-dir "$work/data" \
    --screenshot "$work/size.png" --at 0.5 >"$work/log.txt" 2>&1 || fail "--size 1024x768 should run"
[ "$(od -An -tu1 -j16 -N8 "$work/size.png" | tr -s ' ')" = " 0 0 4 0 0 0 3 0" ] ||
    fail "the --size 1024x768 screenshot should be 1024 x 768 pixels"

# Several screenshots in one run, each at its own time; --at times the
# --screenshot before it, so one before any is an error.
"$game" --headless --seconds 0.5 --data-dir "$work/data" --screenshot "$work/late.png" --at 0.4 \
    --screenshot "$work/first.png" >"$work/log.txt" 2>&1 || fail "two screenshots should run"
[ -f "$work/first.png" ] && [ -f "$work/late.png" ] || fail "both screenshots should be saved"
cmp -s "$work/first.png" "$work/late.png" && fail "the frames at 0 and 0.4 s should differ"
grep -n "Screenshot saved" "$work/log.txt" | head -n1 | grep -q first.png ||
    fail "the screenshot at 0 s should be saved first"
"$game" --headless --at 1 --screenshot "$work/x.png" --seconds 0 >/dev/null 2>"$work/err.txt"
[ $? -eq 2 ] || fail "--at before any --screenshot should exit 2"
grep -q "follows the --screenshot" "$work/err.txt" || fail "the message should say where --at goes"

"$game" --headless --scene demo --seconds 2.5 --data-dir "$work/data" \
    --screenshot "$work/demo.png" --at 2 >"$work/log.txt" 2>&1 || fail "the demo scene should run"
head -c 8 "$work/demo.png" | od -An -c | grep -q "P   N   G" || fail "the screenshot should be a PNG"
echo "ok"
