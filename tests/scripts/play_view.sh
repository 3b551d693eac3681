#!/usr/bin/env bash
# The play view headless: big enough tiles on an open letter, hints the player can reach, and the
# view's way back to rest.
set -euo pipefail
: "${LEXI_BINARY:?}"
here="$(cd "$(dirname "$0")" && pwd)"
timeout 280 python3 "$here/play_view.py" "$LEXI_BINARY"
