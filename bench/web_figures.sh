#!/usr/bin/env bash
# The web build's figures (bench/web_figures.js): download size, first
# screen, idle CPU and frames a second per mini-game in headless Chromium.
#
#     bench/web_figures.sh [SITE_DIR] [RUNS]     # default build-web/site, 3 runs
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${1:-$root/build-web/site}"
[ -f "$site/index.html" ] || { echo "no web build in $site: run scripts/build-web.sh" >&2; exit 1; }
if [ ! -f "$root/tests/web/node_modules/playwright-core/package.json" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
fi
exec node "$root/bench/web_figures.js" "$site" "${2:-3}"
