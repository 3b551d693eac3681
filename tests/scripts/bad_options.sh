#!/usr/bin/env bash
# An option's value is read by its type: a value that does not read is a clear error with exit
# code 2, never a run on a made-up value.
set -u
bin="${LEXI_BINARY:?}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail=0
# arguments | exit code | start of the error line
while IFS='|' read -r args code message; do
  [ -z "$args" ] && continue
  # shellcheck disable=SC2086
  err="$(echo quit | "$bin" --headless --data-dir "$data" $args 2>&1 >/dev/null)"
  rc=$?
  ok=1
  [ "$rc" = "$code" ] || ok=0
  if [ -n "$message" ] && [ "${err#"$message"}" = "$err" ]; then ok=0; fi
  if [ $ok = 0 ]; then
    echo "FAIL: $args -> exit $rc, \"$err\" (want $code, \"$message\")"
    fail=1
  fi
done <<'CASES'
--seed banana|2|--seed N: bad value banana
--seed -1|2|--seed N: bad value -1
--seed 12x|2|--seed N: bad value 12x
--seed 99999999999|2|--seed N: bad value 99999999999
--seed|2|--seed needs a value
--ad-close-after soon|2|--ad-close-after S: bad value soon
--ad-close-after -1|2|--ad-close-after S: bad value -1
--ad-close-after nan|2|--ad-close-after S: bad value nan
--size 800|2|--size WxH: bad value 800
--size 10x10|2|--size WxH: bad value 10x10
--size 800x600x|2|--size WxH: bad value 800x600x
--no-such-option|2|unknown option --no-such-option
--seed 7 --ad-close-after 0.5 --size 800x600|0|
CASES
[ $fail = 0 ] && echo "bad options: all refused"
exit $fail
