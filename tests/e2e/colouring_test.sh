#!/bin/sh
# End-to-end check of the colouring scene, headless: a scripted stroke on the
# house, the Save button, and the saved picture and screenshot on disk.
#   colouring_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-colouring-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}

for bad in "--drag 1,2,3@1" "--drag 1,2,3,4" "--drag a,2,3,4@1" "--drag 1,2,3,4@-1"; do
    # shellcheck disable=SC2086
    "$game" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "malformed '$bad' should exit 2"
done

# A stroke across the house (the first page), then Save (bottom right of the panel).
"$game" --headless --colouring --seconds 2 --data-dir "$work/data" \
    --drag 280,260,450,200@0.2 --tap 1225,590@1.2 \
    --screenshot "$work/shot.png" --at 1.5 >"$work/log.txt" 2>&1 || fail "the colouring run should exit 0"
[ -s "$work/shot.png" ] || fail "the screenshot should be saved"
[ -s "$work/data/Paintings/House.png" ] || fail "Save should write the painted house"
if grep -q "^\[error\]" "$work/log.txt"; then fail "the run should log no error"; fi
echo "colouring scene: ok"
