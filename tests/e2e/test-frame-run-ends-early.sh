#!/usr/bin/env bash
# scripts/run without a display never reports success without its screenshot: a program in
# Kestrin's place that ends at once with code 0, before any window is drawn, makes it say so and
# exit non-zero, with the program's output kept in the build folder.
set -u
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_OUT"
shot="$BUILD/kestrin-screenshot.png"
rm -f "$shot" "$BUILD/kestrin-run.log"
# Wine's command interpreter, which writes a word and ends with code 0.
env -u DISPLAY KESTRIN_EXE=cmd timeout 180 "$TOP/scripts/run" /c echo stand-in-ran >"$E2E_OUT/run.log" 2>&1
status=$?
cat "$E2E_OUT/run.log"
[ "$status" -ne 124 ] || fail "scripts/run did not end within 180 s"
[ "$status" -ne 0 ] || fail "scripts/run exited with code 0 without a screenshot"
grep -q "Kestrin ended before its windows were drawn" "$E2E_OUT/run.log" ||
  fail "scripts/run did not say that Kestrin ended early"
grep -q "stand-in-ran" "$BUILD/kestrin-run.log" || fail "the program's output was not kept"
[ ! -f "$shot" ] || fail "a screenshot was left at $shot"
echo "PASS: scripts/run exited with code $status and said that Kestrin ended early"
