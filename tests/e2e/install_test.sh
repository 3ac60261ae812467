#!/bin/sh
# Installs the game into a temporary prefix, runs the installed binary
# headless from an unrelated folder, validates the menu entry and the
# AppStream metainfo, and checks the Debian package's dependencies.
#   install_test.sh BUILD_DIR
set -u
build="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/alphabet-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/log.txt" ] && tail -n 20 "$work/log.txt"
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/log.txt" 2>&1 || fail "cmake --install"
game="$work/prefix/bin/alphabet-game"
[ -x "$game" ] || fail "the binary should be installed in bin/"
[ -f "$work/prefix/share/alphabet-game/assets/audio/manifest.json" ] ||
    fail "the generated assets should be installed under share/alphabet-game"
for size in 16 32 48 64 128 256 512; do
    [ -f "$work/prefix/share/icons/hicolor/${size}x${size}/apps/com.alphabetgame.letters.png" ] ||
        fail "icon ${size}x${size} missing"
done

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$game" --headless --seconds 3 --data-dir "$work/data") \
    >"$work/log.txt" 2>&1 || fail "the installed game should run headless and exit 0"
if grep -q "^\[error\]" "$work/log.txt"; then fail "the installed game logged an error"; fi
"$game" --version | grep -Eq '^alphabet-game [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "--version should print the version"

desktop-file-validate "$work/prefix/share/applications/com.alphabetgame.letters.desktop" \
    >"$work/log.txt" 2>&1 || fail "desktop-file-validate"
appstreamcli validate --no-net --explain \
    "$work/prefix/share/metainfo/com.alphabetgame.letters.metainfo.xml" \
    >"$work/log.txt" 2>&1 || fail "appstreamcli validate"

# The Debian package: runtime libraries and fonts, never build tools.
cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/log.txt" 2>&1 ||
    fail "cpack -G DEB"
deb="$(ls "$work"/package/alphabet-game_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "cpack should make alphabet-game_<version>_<arch>.deb"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libsdl2-2.0-0 libbox2d fonts-sil-andika fonts-noto-color-emoji; do
    echo "$depends" | grep -q "$needed" || fail "the package should depend on $needed: $depends"
done
if echo "$depends" | grep -Eq -- '-dev|cmake|festival|fluidsynth|g\+\+'; then
    fail "the package should not depend on build tools: $depends"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$("$game" --version | cut -d' ' -f2)" ] ||
    fail "--version should print the package's version"
dpkg-deb -c "$deb" | grep "./usr/bin/alphabet-game" >/dev/null || fail "the package should hold./usr/bin/alphabet-game"
echo "ok"
