#!/usr/bin/env bash
# Kestrin runs its event loop: keys typed into its terminal window are echoed in the window's
# text, a click leaves a blue mark, and closing the frame (Alt+F4) ends the program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"

# The first lines of the terminal: the greeting, then the echo line. The blinking caret sits in
# them too, so the darkest of several screenshots taken over more than a blink stands for them
# before and after typing; twenty echoed characters darken far more than the caret does.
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
[ "$gained" -ge 100 ] || fail "the typed keys were not echoed (dark pixels $before before, $after after)"
echo "keys: the echo added $gained dark pixels to the terminal's lines"

xdotool mousemove $((wx + 200)) $((wy + 150)) click 1
blue=0
wait_until 'blue=$(mark_blue); [ "${blue:-0}" -ge 30 ]' ||
  fail "the click left no mark (blue pixels: $blue)"
echo "click: $blue blue pixels at the clicked point"

quit_with_key alt+F4 "closing the frame"
echo "PASS: key, click and close through the frame, exit code 0"
