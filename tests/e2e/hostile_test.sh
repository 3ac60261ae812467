#!/bin/sh
# The game against a local promotion server that serves hostile inputs
# (tools/promo-server --hostile MODE): with the settings open, each run ends
# normally within its memory bound, says one error line per refused input,
# and leaves nothing in the download's staging folder.
#   hostile_test.sh GAME_BINARY PROMO_SERVER_SCRIPT
set -u
game="$1"
server_script="$2"
command -v python3 >/dev/null || { echo "python3 is missing (Debian python3): skipped"; exit 0; }
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-hostile-XXXXXX")"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && grep "^\[error\]" "$work/log.txt"
    exit 1
}

# mode | error lines expected | a part of each of them
check() {
    mode="$1"
    expected="$2"
    shift 2
    python3 "$server_script" --hostile "$mode" --port 0 >"$work/server.txt" 2>&1 &
    server=$!
    # The server makes its hostile catalogue before it listens, which takes
    # seconds on a busy machine: up to a minute is given.
    i=0
    while ! grep -q "serving" "$work/server.txt" 2>/dev/null && [ $i -lt 600 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    url="$(head -n 1 "$work/server.txt" | sed 's/.* at //')"
    case "$url" in
    http://127.0.0.1:*) ;;
    *) fail "$mode: the server did not start: $(cat "$work/server.txt")" ;;
    esac
    rm -rf "$work/data"
    # The settings (with the more-apps panel) open at 4.5 s; the first icon is
    # tapped at 10 s. The server answers in real time and a headless run's
    # clock is not paced, so this run keeps to the real clock (a window on
    # the offscreen video driver) to give the downloads their time: five
    # seconds, so that a machine busy with other tests still has them done.
    "$game" --seconds 11 --stats --tap 1190,90@4.5 --tap 1120,387@10 \
        --promo-server "$url" --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
        fail "$mode: the run should end normally"
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
    errors="$(grep -c "^\[error\]" "$work/log.txt")"
    [ "$errors" = "$expected" ] || fail "$mode: $expected error lines expected, $errors written"
    for part in "$@"; do
        [ "$(grep "^\[error\]" "$work/log.txt" | grep -c -- "$part")" = 1 ] ||
            fail "$mode: one line expected with: $part"
    done
    peak="$(sed -n 's/^stats: peak resident memory \([0-9]*\).*/\1/p' "$work/out.txt")"
    [ -n "$peak" ] || fail "$mode: no memory figure"
    [ "$peak" -lt 150 ] || fail "$mode: peak memory $peak MiB, over 150 MiB"
    [ ! -e "$work/data/Storage/MoreAppsDownload" ] || fail "$mode: the staging folder is left"
    echo "$mode: $errors error lines, peak $peak MiB"
}

check huge 7 "icons/..\"" "icons/.\"" "icons/\"" "huge20000.png cannot be shown: the picture is 20000x20000" \
    "huge30000.png cannot be shown: the picture is 30000x30000" "notanimage.png cannot be shown" \
    "icons do not all decode"
check many 2 "the catalogue has 9000 entries; the first 50 are taken" \
    "refused to open \"https://example.org/app?Injected: a second line\""
check drop 1 "the download of the icon cut.png failed"
check all 8 "the catalogue has 9000 entries" "huge20000.png" "huge30000.png" "notanimage.png"
echo "ok"
