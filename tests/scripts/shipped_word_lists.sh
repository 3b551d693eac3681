#!/usr/bin/env bash
# The four shipped word lists load through the game's own reader and pass the strict check.
set -euo pipefail
: "${LEXI_BINARY:?}" "${LEXI_SOURCE_DIR:?}"
lists=("$LEXI_SOURCE_DIR"/assets/LevelTab/GameLevelC{E,M,H,L}Def.txt)
out="$("$LEXI_BINARY" --check-words --strict "${lists[@]}")" || { echo "$out" | grep -v warning; exit 1; }
echo "$out" | grep -E 'records|strict check'
