#!/usr/bin/env bash
# The playing bot over six Easy lessons with half the tests missing a word on purpose, then the
# review sets of those words day after day, every review answered right: it fails unless the
# deck held exactly the missed words, the reviews wrote no record and the deck ends empty.
set -euo pipefail
: "${LEXI_BINARY:?}" "${LEXI_SOURCE_DIR:?}"
python3 "$LEXI_SOURCE_DIR/tools/bot.py" --binary "$LEXI_BINARY" --diff 0 --lessons 0-5 --wrong 0.5 --seed 1 |
  tee /dev/stderr | grep -qE "deck [1-9][0-9]* words after the lessons, 0 left\)"
