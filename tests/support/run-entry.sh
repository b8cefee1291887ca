#!/usr/bin/env bash
# Runs one test entry's program. Under Wine a program now and then ends at once, with no output
# and a failing code, before its tests start (seen once in 188 entries of a fresh run): such a
# start is made once more. A program whose tests started is never run again.
out=$(mktemp)
"$@" >"$out" 2>&1
rc=$?
if [ "$rc" -ne 0 ] && ! grep -q '^\[==========\]' "$out"; then
  cat "$out"
  echo "run-entry: the program ended (code $rc) before its tests started; starting it once more"
  rm -f "$out"
  exec "$@"
fi
cat "$out"
rm -f "$out"
exit "$rc"
