#!/bin/sh
# Runs the browser tests (run.js) against a web build's site folder: installs
# the pinned Playwright from the lock file when it is missing, and uses
# Debian's Chromium (CHROMIUM overrides it).
#
#     tests/web/run_tests.sh SITE_DIR OUT_DIR [run.js options]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
site="$1"
out="$2"
shift 2
[ -f "$site/index.html" ] || { echo "no web build in $site: run scripts/build-web.sh first"; exit 1; }
command -v node >/dev/null || { echo "node is missing: install the Debian package nodejs"; exit 1; }
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || { echo "$chromium is missing: install the Debian package chromium"; exit 1; }
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
cd "$here"
CHROMIUM="$chromium" exec node run.js "$site" "$out" "$@"
