#!/usr/bin/env bash
# A still board's clock ticks are drawn on the CPU and shown as a whole GL frame would show them.
set -euo pipefail
: "${LEXI_BINARY:?}"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup installs it)"
        exit 0
    fi
done
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" python3 "$here/window_driver.py" tick "$LEXI_BINARY"
