#!/usr/bin/env bash
# Serves the web build (build-web/site/, made by scripts/build-web.sh) on
# 127.0.0.1 for a person to try: open the address it prints.
#
#     scripts/serve-web.sh [PORT]        # default 8080
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="$root/build-web/site"
port="${1:-${PORT:-8080}}"
[ -f "$site/index.html" ] || { echo "No web build in $site: run scripts/build-web.sh" >&2; exit 1; }
echo "Serving the game on http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
