#!/usr/bin/env bash
# Kestrin runs its event loop: keys typed into its Shell window show in the window's text, a
# click on the greeting moves the cursor there (the status line's position changes), and
# closing the frame (Alt+F4) ends the program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"

# The first lines of the window: the greeting, then the line typed into. The blinking caret
# sits in them too, so the darkest of several screenshots taken over more than a blink stands
# for them before and after typing; twenty characters darken far more than the caret does.
before=$(darkest_lines before-typing 8)

gained=0
for ((i = 0; i < 5; i++)); do
  # Focus may reach the program late on a busy machine: the keys are typed again each round.
  xdotool windowfocus "$frame" 2>/dev/null
  sleep 0.2
  xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx
  after=$(darkest_lines typed 8)
  gained=$((after - before))
  [ "$gained" -ge 100 ] && break
done
[ "$gained" -ge 100 ] || fail "the typed keys did not show (dark pixels $before before, $after after)"
echo "keys: the typed text added $gained dark pixels to the window's lines"

# The cursor stands behind the typed x on line 2; a click in column 10 of the greeting (row 1)
# moves it there.
status_band "$E2E_OUT/band-typed.png"
xdotool mousemove $((wx + 5 + 9 * CellWidth + 5)) $((wy + 3 + LineHeight / 2)) click 1
changed=0
wait_until 'status_band "$E2E_OUT/band-clicked.png"; changed=$(pixels_differ "$E2E_OUT/band-typed.png" "$E2E_OUT/band-clicked.png"); [ "${changed:-0}" -gt 20 ]' ||
  fail "the click did not change the position on the status line ($changed pixels changed)"
echo "click: the position on the status line changed ($changed pixels)"

quit_with_key alt+F4 "closing the frame"
echo "PASS: key, click and close through the frame, exit code 0"
