#!/usr/bin/env bash
# Builds the game as a web page into build-web/ with Debian's Emscripten:
# the C libraries from Debian's source packages (scripts/web/build-libs.sh,
# cached between runs), the game's generated assets from the desktop build
# in build/ (made first when missing), then the page itself.
#
#     scripts/build-web.sh          # then: scripts/serve-web.sh
#
# Environment: JOBS (parallel jobs, default 4), BUILD_TYPE (default Release).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-4}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
"$root/scripts/install-packages.sh" deps/web-packages.txt

prefix="$(JOBS="$jobs" "$root/scripts/web/build-libs.sh" | tail -n1)"

# The desktop build makes the assets the page is packed with (speech, music,
# data tables).
if [ ! -f build/CMakeCache.txt ]; then
  generator=(); command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$jobs" --target content_audio icon-render
icons="$root/build-web/icons"
mkdir -p "$icons"
for size in 192 512; do
  [ -f "$icons/icon-$size.png" ] && [ "$icons/icon-$size.png" -nt build/tools/icon/icon-render ] && continue
  SDL_VIDEODRIVER=offscreen build/tools/icon/icon-render --out "$icons" --sizes "$size" --file "icon-$size.png"
done

# Header-only pieces: Debian's nlohmann-json, and the Ogg Vorbis decoder's
# header from SDL_mixer's source (its code is inside libSDL2_mixer.a).
headers="$root/build-web/headers"
mkdir -p "$headers"
[ -f /usr/include/nlohmann/json.hpp ] || { echo "install the Debian package nlohmann-json3-dev" >&2; exit 1; }
rm -rf "$headers/nlohmann" && cp -r /usr/include/nlohmann "$headers/"
stb="$(ls "${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/alphabet-game-web}"/src/libsdl2-mixer-*/src/codecs/stb_vorbis/stb_vorbis.h | sort -V | tail -n1)"
cp "$stb" "$headers/stb_vorbis.h"

generator=(); command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DWEB_LIBS_PREFIX="$prefix" -DWEB_HEADERS="$headers" -DWEB_ASSETS="$root/build/assets" -DWEB_ICONS="$icons"
else
  cmake build-web -DWEB_LIBS_PREFIX="$prefix" >/dev/null
fi
cmake --build build-web --parallel "$jobs"
echo "The page is in build-web/site/; serve it with scripts/serve-web.sh"
