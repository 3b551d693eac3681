#!/usr/bin/env bash
# The real window under Xvfb: menu -> lesson list -> board -> a matched pair, with a screenshot of
# each screen; every picture must show something and differ from the one before.
set -euo pipefail
: "${LEXI_BINARY:?}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/setup installs it)"
    exit 0
fi
out="${LEXI_SMOKE_OUT:-$(mktemp -d)}"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" python3 "$here/window_driver.py" smoke "$LEXI_BINARY" "$out"
[ -n "${LEXI_SMOKE_OUT:-}" ] || rm -rf "$out"
