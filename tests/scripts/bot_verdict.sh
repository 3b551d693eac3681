#!/usr/bin/env bash
# The playing bot always ends a run with a verdict: with no noise gestures, over several seeds,
# it aims only at tiles a tap reaches, and every run finishes with no stuck board, no crash and
# the stored records matching its passes.
set -euo pipefail
: "${LEXI_BINARY:?}" "${LEXI_SOURCE_DIR:?}"
for seed in 1 2 3 4 5 6 7 8; do
  if ! out="$(timeout 300 python3 "$LEXI_SOURCE_DIR/tools/bot.py" --binary "$LEXI_BINARY" --noise 0 --seed "$seed" \
              --lang en 2>&1)"; then
    echo "bot_verdict: seed $seed ended without a clean verdict (exit or timeout):"
    echo "$out"
    exit 1
  fi
  echo "seed $seed: $(head -1 <<<"$out")"
done
