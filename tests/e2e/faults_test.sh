#!/bin/sh
# The game plays on through faults of its data folder, and says what
# happened once:
#   a read-only data folder: every save fails, one error line, exit 0;
#   a damaged preferences file at start: one error line, the file is put
#   aside and a sound one written at exit.
# As root (who may write anywhere) the read-only runs drop to the user
# nobody through setpriv.
#   faults_test.sh GAME_BINARY
set -u
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-faults-XXXXXX")"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}
errors() { grep -c "^\[error\]" "$work/log.txt"; }

# --- a read-only data folder
"$game" --headless --seconds 1 --data-dir "$work/data" >/dev/null 2>&1 || fail "first run"
[ -f "$work/data/preferences.json" ] || fail "the first run should save its preferences"
chmod 555 "$work/data"
as_reader=""
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "setpriv is missing (Debian util-linux): skipped"; exit 0; }
    chmod 755 "$work"
    mkdir -m 777 "$work/home"
    as_reader="setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=$work/home"
fi
# The settings panel, the music switched off and on (two saves), then the
# saves at exit: the preferences' failed saves give one line, and the
# progress file's (play time) one more.
$as_reader "$game" --headless --seconds 7.5 --data-dir "$work/data" --tap 1190,90@4.5 \
    --tap 640,200@5.5 --tap 640,200@6.5 >"$work/out.txt" 2>"$work/log.txt" ||
    fail "a read-only data folder should not stop the game"
[ "$(grep -c "Preferences: could not" "$work/log.txt")" = 1 ] ||
    fail "the failing saves should be reported once"
[ "$(grep -c "Progress could not be saved" "$work/log.txt")" = 1 ] ||
    fail "the failing progress save should be reported once"
[ "$(errors)" = 2 ] || fail "no other error line expected"
$as_reader "$game" --headless --autoplay A --data-dir "$work/data" >"$work/out.txt" \
    2>"$work/log.txt" || fail "autoplay on a read-only data folder should exit 0"
grep -q "^Autoplay: letters A (1), .*skipped 0;" "$work/out.txt" || fail "A should be played"
# Seven games saved as they were won, and the save at exit: one line each
# for the preferences and the progress.
[ "$(errors)" = 2 ] || fail "two error lines expected (preferences, progress)"
chmod 755 "$work/data"

# --- a damaged preferences file
printf '{"music": {"type": "int", "val' >"$work/data/preferences.json"
"$game" --headless --seconds 5 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "a damaged preferences file should not stop the game"
[ "$(grep -c "Preferences file .* is damaged" "$work/log.txt")" = 1 ] ||
    fail "the damage should be reported once"
[ "$(errors)" = 1 ] || fail "no other error line expected"
ls "$work/data" | grep -q "damaged-" || fail "the damaged file should be kept aside"
"$game" --headless --seconds 1 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "the next run"
[ "$(errors)" = 0 ] || fail "the next run should find a sound file"

# --- a damaged progress file: set aside, progress starts again
rm -f "$work/data"/*damaged-*
printf '{"letters": {"A": {"finishes": 1, "games": {"tapp' >"$work/data/progress.json"
"$game" --headless --seconds 5 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "a damaged progress file should not stop the game"
[ "$(grep -c "Progress file .* is damaged" "$work/log.txt")" = 1 ] ||
    fail "the damaged progress should be reported once"
[ "$(errors)" = 1 ] || fail "no other error line expected"
ls "$work/data" | grep -q "progress.json.damaged-" || fail "the damaged progress should be kept aside"
"$game" --headless --seconds 1 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" ||
    fail "the run after the damaged progress"
[ "$(errors)" = 0 ] || fail "the next run should find a sound progress file"

# --- a data folder that cannot be made (a file stands where its parent
# should be): the game plays with its settings in memory, and says so once.
printf 'x' >"$work/plainfile"
"$game" --headless --seconds 7.5 --data-dir "$work/plainfile/data" --tap 1190,90@4.5 \
    --tap 640,200@5.5 >"$work/out.txt" 2>"$work/log.txt" ||
    fail "a data folder that cannot be made should not stop the game"
[ "$(grep -c "Cannot create the data folder .*kept in memory only" "$work/log.txt")" = 1 ] ||
    fail "the missing data folder should be reported once"
[ "$(grep "^\[error\]" "$work/log.txt" | grep -vc "More apps")" = 1 ] ||
    fail "no other error line expected"

# --- a second copy of the game on the same data folder is told so and stops
# before it touches a file. The first copy's lock is held here by flock(1),
# the same kind of lock, for as long as the check takes.
command -v flock >/dev/null || { echo "flock is missing (Debian util-linux): skipped"; exit 0; }
mkdir -p "$work/shared"
"$game" --headless --seconds 1 --data-dir "$work/shared" >/dev/null 2>&1 || fail "a first run"
cp "$work/shared/preferences.json" "$work/prefs-before.json"
flock "$work/shared/.lock" "$game" --headless --seconds 1 --data-dir "$work/shared" \
    >/dev/null 2>"$work/log.txt"
code=$?
[ "$code" = 1 ] || fail "the second copy should stop with status 1 (got $code)"
grep -q "another copy of the game is already using the data folder" "$work/log.txt" ||
    fail "the second copy should say why it stops"
cmp -s "$work/shared/preferences.json" "$work/prefs-before.json" ||
    fail "the second copy should not touch the settings"
"$game" --headless --seconds 1 --data-dir "$work/shared" >/dev/null 2>&1 ||
    fail "once the lock is let go the folder is free again"
echo "ok"
