#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs the missing Debian packages
# listed in deps/debian-packages.txt (through sudo when not root), then
# configures and builds the project into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/install-packages.sh" deps/debian-packages.txt

# SANITIZE=1 makes the checked build (address, undefined behaviour, leaks)
# in build-asan/ instead of build/.
build=build
sanitize=OFF
if [ "${SANITIZE:-0}" = 1 ]; then build=build-asan; sanitize=ON; fi
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DSANITIZE="$sanitize"
fi
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# TARGETS="a b" builds only those targets (the checked build in CI).
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
