#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, SDL2_image, SDL2_ttf with
# FreeType and HarfBuzz, SDL2_mixer with its own Ogg Vorbis decoder, Box2D,
# zlib, libpng) from Debian's source packages with Emscripten, into a prefix
# kept in the user's cache and keyed by the source versions and the compiler
# version, so that a second build reuses it. Emscripten's own ports are never
# used: nothing comes from anywhere but Debian's archive.
#
# Usage: build-libs.sh            prints the prefix on its last line
# Environment: JOBS (parallel jobs, default 4), WEB_CACHE (cache folder).
set -euo pipefail

jobs="${JOBS:-4}"
cache="${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/alphabet-game-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
packages=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d)

# A private apt configuration with the archive's source entries: the
# system's own configuration is never changed.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc"
# The same archives as the system's own entries, as source entries.
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk '
      /^[[:space:]]*#/ { next }
      /^Types:/ { types = $0 } /^URIs:/ { $1 = ""; uris = $0 } /^Suites:/ { $1 = ""; suites = $0 }
      /^Components:/ { $1 = ""; comps = $0 }
      /^[[:space:]]*$/ { flush() } END { flush() }
      function flush(  u, s, nu, ns, i, j) {
        if (types ~ /deb/ && uris != "") {
          nu = split(uris, u, " "); ns = split(suites, s, " ")
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print "deb-src " u[i] " " s[j] comps
        }
        types = uris = suites = comps = ""
      }' "$f"
  done
} | grep -v '^deb-src \[' | sort -u > "$apt_dir/etc/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/etc/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
          -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")

versions() {
  for p in "${packages[@]}"; do
    v="$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)"
    [ -n "$v" ] || return 1
    echo "$p=$v"
  done
}
if ! list="$(versions)"; then
  apt-get "${apt_opts[@]}" -q update >&2
  list="$(versions)"
fi
emver="$(emcc --version 2>/dev/null | sed -n 1p)"
key="$(printf '%s\n%s\n%s\n' "$list" "$emver" "$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-64)" | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"
if [ -f "$prefix/.done" ]; then
  echo "Web libraries are cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

src="$cache/src"
mkdir -p "$src"
for entry in $list; do
  p="${entry%%=*}"; v="${entry#*=}"
  upstream="${v#*:}"; upstream="${upstream%-*}"
  if [ ! -d "$src/$p-$upstream" ]; then
    echo "Fetching the Debian source of $p $v" >&2
    (cd "$src" && apt-get "${apt_opts[@]}" -q source "$p=$v" >&2)
  fi
done
dir_of() { local p="$1" e; for e in $list; do [ "${e%%=*}" = "$p" ] && { local v="${e#*=}"; v="${v#*:}"; echo "$src/$p-${v%-*}"; return; }; done; }

rm -rf "$prefix.tmp"
mkdir -p "$prefix.tmp"
build="$cache/build-$key"
rm -rf "$build"
mkdir -p "$build"
flags="-O2"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix.tmp"
        -DCMAKE_PREFIX_PATH="$prefix.tmp" -DCMAKE_FIND_ROOT_PATH="$prefix.tmp"
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
cm() {  # cm NAME SOURCE_DIR ARGS...
  local name="$1" dir="$2"; shift 2
  echo "Building $name for the web" >&2
  emcmake cmake -S "$dir" -B "$build/$name" "${common[@]}" "$@" > "$build/$name.log" 2>&1 \
    && cmake --build "$build/$name" --parallel "$jobs" >> "$build/$name.log" 2>&1 \
    && cmake --install "$build/$name" >> "$build/$name.log" 2>&1 \
    || { tail -n 40 "$build/$name.log" >&2; echo "Building $name failed: $build/$name.log" >&2; exit 1; }
}

# zlib's own configure (Debian's source leaves out the files its CMake list names).
echo "Building zlib for the web" >&2
cp -r "$(dir_of zlib)" "$build/zlib"
(cd "$build/zlib" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix.tmp" \
   && emmake make -j"$jobs" libz.a && emmake make install) > "$build/zlib.log" 2>&1 \
  || { tail -n 40 "$build/zlib.log" >&2; echo "Building zlib failed: $build/zlib.log" >&2; exit 1; }
cm libpng "$(dir_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
   -DZLIB_ROOT="$prefix.tmp" -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
cm freetype "$(dir_of freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
   -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix.tmp"
cm harfbuzz "$(dir_of harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
   -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF
cm sdl2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
   -DSDL_THREADS=OFF
cm sdl2_image "$(dir_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
   -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
   -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF \
   -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF
cm sdl2_ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON
cm sdl2_mixer "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
   -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
   -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF
cm box2d "$(dir_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is header-only: Debian's own headers serve both builds.
touch "$prefix.tmp/.done"
rm -rf "$prefix" && mv "$prefix.tmp" "$prefix"
rm -rf "$build"
echo "$prefix"
