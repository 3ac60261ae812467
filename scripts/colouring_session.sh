#!/usr/bin/env bash
# A child's colouring session in a real window under a virtual X display
# (1280 x 720), driven with xdotool and checked on screenshots taken with
# ImageMagick's import:
#   1. one tapped dot shows at once (within a tenth of a second);
#   2. the region fill fills the letter A of its page;
#   3. a stroke begun off the page's apple paints it from where it enters;
#   4. the game quits and starts again: the page is open as it was;
#   5. a hundred dots are undone one by one: the page is as before them.
# Screenshots are left in the output folder.
#
# Usage: scripts/colouring_session.sh [build-dir] [out-dir]   (default: build, a temporary folder)
#   XDISPLAY=:57   the virtual display to start (default :57)
set -euo pipefail

BUILD=${1:-build}
OUT=${2:-$(mktemp -d)}
GAME=${GAME:-$BUILD/alphabet-game}
display=${XDISPLAY:-:57}
DATA=$OUT/data
mkdir -p "$OUT"
rm -rf "$DATA"
export SDL_AUDIODRIVER=dummy DISPLAY=$display

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1
openbox > /dev/null 2>&1 &
wm=$!
sleep 1
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2> /dev/null || true
    kill "$wm" "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

wid=""
start() {
    "$GAME" --colouring --data-dir "$DATA" > "$OUT/log$1.txt" 2>&1 &
    game=$!
    wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --pid "$game" --onlyvisible 2> /dev/null | head -1) || true
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window"
    xdotool windowmove "$wid" 0 0
    sleep 1.5
}
quit() {
    # As closing the window does: SDL turns the signal into a quit event.
    kill -TERM "$game"
    wait "$game" || fail "the game should quit cleanly"
    game=""
}
# Window pixels: x y from the top-left of the window's drawing area.
tap() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
shot() { import -window "$wid" "$OUT/$1.png"; }
# The colour of a pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$OUT/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# True when the pixel is close to the colour r,g,b.
near() {
    local got
    got=$(pixel "$1" "$2" "$3")
    awk -v a="$got" -v b="$4" 'BEGIN {split(a, p, ","); split(b, q, ",");
        d = 0; for (i = 1; i <= 3; i++) d += (p[i] - q[i]) ^ 2; exit !(d < 40 * 40)}'
}

# Panel and strip places in the 1280 x 720 window.
STROKE="985 50"; BUCKET="1065 130"; UNDO="985 590"
RED="973 370"; ORANGE="1039 370"; SKY="973 436"
LETTER_A_SLOT="701 658"

start 1
# 1. One dot on the house, shown at once.
# shellcheck disable=SC2086
tap $RED
tap 560 250
sleep 0.1
shot dot
near dot 560 250 "230,40,50" || fail "the dot should show at once (got $(pixel dot 560 250))"
echo "1. a tapped dot shows at once: ok"

# 2. The letter A's page, its left leg filled.
# shellcheck disable=SC2086
tap $LETTER_A_SLOT
sleep 0.5
# shellcheck disable=SC2086
{ tap $BUCKET; tap $ORANGE; }
tap 425 200
sleep 0.2
shot filled
near filled 425 200 "255,140,0" || fail "the region should be filled (got $(pixel filled 425 200))"
near filled 588 180 "255,255,255" || fail "the small a should stay white"
echo "2. the region fill fills the letter: ok"

# 3. A stroke from off the apple into it.
# shellcheck disable=SC2086
{ tap $STROKE; tap $SKY; }
xdotool mousemove --window "$wid" 300 450 mousedown 1
for x in $(seq 310 10 560); do xdotool mousemove --window "$wid" "$x" 450 sleep 0.016; done
xdotool mouseup 1
sleep 0.2
shot crossed
near crossed 500 450 "80,190,240" || fail "the stroke should paint from its entry (got $(pixel crossed 500 450))"
echo "3. a stroke from off the page paints from where it enters: ok"

# 4. Quit, start again: the same page with the same paint.
quit
start 2
shot restarted
near restarted 425 200 "255,140,0" || fail "the fill should come back"
near restarted 500 450 "80,190,240" || fail "the stroke should come back"
echo "4. after a restart the page is as it was: ok"

# 5. A hundred dots, a hundred undos.
# shellcheck disable=SC2086
tap $RED
for i in $(seq 0 99); do
    tap $((330 + (i % 10) * 45)) $((120 + (i / 10) * 40))
done
sleep 0.3
shot dotted
# shellcheck disable=SC2086
for _ in $(seq 100); do tap $UNDO; done
sleep 0.5
shot undone
# The page's part of the window (the panel shows the brush chosen since).
convert "$OUT/restarted.png" -crop 760x590+165+0 "$OUT/page-before.png"
convert "$OUT/undone.png" -crop 760x590+165+0 "$OUT/page-after.png"
convert "$OUT/dotted.png" -crop 760x590+165+0 "$OUT/page-dotted.png"
dotted=$(compare -metric AE -fuzz 8% "$OUT/page-before.png" "$OUT/page-dotted.png" null: 2>&1 || true)
[ "${dotted%% *}" -gt 2000 ] 2> /dev/null || fail "the hundred dots should show ($dotted pixels differ)"
diff=$(compare -metric AE -fuzz 8% "$OUT/page-before.png" "$OUT/page-after.png" null: 2>&1 || true)
[ "${diff%% *}" -lt 200 ] 2> /dev/null || fail "after 100 undos the page should be as before ($diff pixels differ)"
echo "5. a hundred strokes undone: ok"
quit
echo "screenshots in $OUT"
