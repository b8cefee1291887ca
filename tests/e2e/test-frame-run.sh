#!/usr/bin/env bash
# scripts/run without a display ends by itself: it starts Kestrin on a private Xvfb, writes a
# screenshot once the windows are drawn, closes the frame as a user would and exits with
# Kestrin's code 0. The screenshot shows the frame's grey client area and the terminal window.
set -u
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_OUT"
shot="$BUILD/kestrin-screenshot.png"
rm -f "$shot"
env -u DISPLAY timeout 180 "$TOP/scripts/run" >"$E2E_OUT/run.log" 2>&1
status=$?
cat "$E2E_OUT/run.log"
[ "$status" -ne 124 ] || fail "scripts/run did not end within 180 s"
[ "$status" -eq 0 ] || fail "scripts/run exited with code $status"
grep -q "Kestrin exited with code 0" "$E2E_OUT/run.log" || fail "no exit report in the output"
[ -f "$shot" ] || fail "no screenshot at $shot"
grey=$(count_colour "$shot" "128,128,128")
white=$(count_colour "$shot" "255,255,255")
[ "${grey:-0}" -ge 20000 ] || fail "the screenshot shows no frame (grey pixels: $grey)"
[ "${white:-0}" -ge 100000 ] || fail "the screenshot shows no terminal window (white: $white)"
echo "PASS: scripts/run without a display ended with code 0 and a screenshot"
