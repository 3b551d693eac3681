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
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && { [ -f package.json ] || echo '{"name": "lexitiles-web-test", "private": true}' > package.json; } &&
    npm install --no-audit --no-fund --silent playwright-core@1 pngjs@7 >/dev/null)
fi
NODE_PATH="$node_dir/node_modules" LEXI_SITE="$LEXI_SITE" exec node "$root/bench/web-bench.js" "$@"
