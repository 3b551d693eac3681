#!/usr/bin/env bash
# The browser build's benchmark: builds the page (scripts/web --no-serve) unless LEXI_SITE
# names one, then measures it in headless Chromium. Options go to bench/web-bench.js (--runs=N).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${LEXI_WEB_DIR:-$root/build-web}"
if [ -z "${LEXI_SITE:-}" ]; then
  "$root/scripts/web" --no-serve >/dev/null
  LEXI_SITE="$out/site"
fi
node_dir="$out/node"
if ! cmp -s "$root/tests/web/package.json" "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/pngjs" ]; then
  mkdir -p "$node_dir"
  cp "$root/tests/web/package.json" "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --no-package-lock --silent >/dev/null)
fi
NODE_PATH="$node_dir/node_modules" LEXI_SITE="$LEXI_SITE" exec node "$root/bench/web-bench.js" "$@"
