#!/usr/bin/env bash
# The real window under Xvfb: a screen redrawn in parts (the ticking clock, a field's caret) shows
# exactly what the same screen drawn whole shows, read back from the X server.
set -euo pipefail
: "${LEXI_BINARY:?}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/setup installs it)"
    exit 0
fi
out="$(mktemp -d)"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" python3 "$here/window_driver.py" seams "$LEXI_BINARY" "$out"
rm -rf "$out"
