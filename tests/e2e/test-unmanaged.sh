#!/usr/bin/env bash
# Kestrin with its windows unmanaged, as scripts/run starts it on a display of its own: Wine
# draws the frame's border and caption, and the helpers find the menu bar below them. File >
# Open... (Ctrl+O) shows the open dialog over the Shell window; its caption dragged away, the
# Shell window shows its text again while the dialog is still up, and Escape cancels it.
# Macros > Load... of a text file that is not a macro file brings up "Not a macro file: ...",
# which Return answers; Kestrin goes on and Ctrl+Q ends it with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin unmanaged
open_kestrin "$exe" focus
shot="$E2E_OUT/unmanaged.png"
before="$E2E_OUT/before.png"
xdotool type --clearmodifiers --delay 20 "typed unmanaged"
until_shown '[ "$(cells_dark "$shot" 2 1 15)" -ge 200 ]' "the typed line did not show"
cp "$shot" "$before"
echo "unmanaged: the frame's menu bar found at ($fx, $fy) below its caption, $bar rows high"

note_boxes
xdotool key --clearmodifiers ctrl+o
dialog=""
wait_until 'dialog=$(window_named "Open File:"); [ -n "$dialog" ]' 100 || fail "Ctrl+O showed no open dialog"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$X" -lt $((wx + 300)) ] && [ "$Y" -lt $((wy + 3)) ] || fail "the open dialog does not cover the Shell window's text"
# The dialog's caption, dragged down and to the right in steps, as a hand would.
start_x=$X
xdotool mousemove $((X + 200)) $((Y + 10)) mousedown 1
sleep 0.3
for ((k = 1; k <= 10; k++)); do
  xdotool mousemove $((X + 200 + 40 * k)) $((Y + 10 + 35 * k))
  sleep 0.1
done
xdotool mouseup 1
wait_until 'eval "$(xdotool getwindowgeometry --shell "$dialog")"; [ "$X" -ge $((start_x + 300)) ]' 50 ||
  fail "the open dialog did not move with its caption"
until_shown 'cells_same "$shot" 1 "$before" 1 1 31 && cells_same "$shot" 2 "$before" 2 1 15' \
  "the Shell window did not show its text again while the open dialog is up"
window_named "Open File:" >/dev/null || fail "the open dialog closed"
echo "file dialog: moved off the Shell window, the Shell window shows its text while it is up"
xdotool key --clearmodifiers Escape
wait_until '[ -z "$(window_named "Open File:")" ]' 100 || fail "Escape did not cancel the open dialog"
! grep -q "Read access denied" "$E2E_OUT/kestrin.log" ||
  fail "Wine printed its drive warning for the file dialog: $(grep -m 1 "Read access denied" "$E2E_OUT/kestrin.log")"

load_text_as_macros
echo "alert: Return answered \"Not a macro file\""

quit_with_key ctrl+q "quitting"
echo "PASS: unmanaged, the Shell window shows while a file dialog is up and Return answers the alert"
