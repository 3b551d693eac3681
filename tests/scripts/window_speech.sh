#!/usr/bin/env bash
# The real window under Xvfb with SDL's file-backed audio device: the word of a board is said as
# its line appears and again on a click of the line, and the sound reaches the device.
set -euo pipefail
: "${LEXI_BINARY:?}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/setup installs it)"
    exit 0
fi
out="$(mktemp -d)"
export LIBGL_ALWAYS_SOFTWARE=1
timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" python3 "$here/window_driver.py" speech "$LEXI_BINARY" "$out"
rm -rf "$out"
