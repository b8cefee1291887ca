#!/usr/bin/env bash
# Kestrin's settings last: the Shell window is dragged by its title bar to another place, File >
# Save Settings writes "Kestrin.Settings" into the start-up directory (11848 bytes, "PREF",
# version 855, the window's new client rectangle, its font and size 12) and says so in
# Kestrin's log; after a restart the Shell window opens at the saved rectangle, in front, its
# text at the size it had.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
settings="$E2E_OUT/Kestrin.Settings"
[ -f "$settings" ] && fail "a settings file exists before any was saved"
# The greeting's dark pixels in a new screenshot $1: row 1 of the Shell window, which the caret
# never reaches (it waits in row 2, and shows only while the frame has the focus). Needs wx, wy.
greeting_dark() { screenshot "$E2E_OUT/$1.png" && cells_dark "$E2E_OUT/$1.png" 1 1 48; }
# The greeting's text as drawn at the start, in the Shell window's font and size.
greeting_before=0
wait_until 'greeting_before=$(greeting_dark greeting); [ "${greeting_before:-0}" -ge 200 ]' ||
  fail "the greeting was not drawn ($greeting_before dark pixels)"

# The Shell window's client area starts at (20, 46) of the frame's client area; its caption
# lies just above it. Dragged 60 to the right and 40 down.
dx=60
dy=40
xdotool mousemove $((fx + 300)) $((wy - 10)) mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((fx + 300 + dx * step / 6)) $((wy - 10 + dy * step / 6))
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
wait_until "caption_active $((fx + 300 + dx)) $((wy - 10 + dy))" ||
  fail "the Shell window's caption did not follow the drag"

# Save Settings is the File menu's 24th item, below five separators.
choose_with_mouse 2 24 5
wait_until '[ -f "$settings" ] && [ "$(stat -c %s "$settings")" -eq 11848 ]' 100 ||
  fail "File > Save Settings wrote no settings file of 11848 bytes"
[ "$(head -c 8 "$settings" | od -An -c | tr -s ' ')" = ' P R E F \0 \0 \0 \0' ] ||
  fail "the settings file does not begin with PREF and four NULs"
[ "$(od -An -t u4 -j 8 -N 4 "$settings" | tr -d ' ')" = 855 ] || fail "the settings version is not 855"
read -r left top right bottom <<<"$(od -An -t d4 -j 12 -N 16 "$settings")"
[ "$left $top $((right - left)) $((bottom - top))" = "$((20 + dx)) $((46 + dy)) 516 426" ] ||
  fail "the saved rectangle is $left $top $right $bottom, not the dragged window's"
echo "save: Kestrin.Settings holds PREF, 855 and the rectangle $left $top $right $bottom"
read -r font size <<<"$(od -An -t d4 -j 76 -N 8 "$settings")"
[ "$size" -eq 12 ] || fail "the saved text size is $size, not the Shell window's 12"
echo "save: the Shell window's font $font and size $size"

# The log line, seen in the Notebook's text saved through Notebook > Save As...
log="$E2E_OUT/log.txt"
save_notebook_as "$log"
tr -d '\r' <"$log" | grep -qx "Settings saved" || fail "the log does not say \"Settings saved\""
echo "log: Settings saved"

quit_with_key ctrl+q Ctrl+Q

# The next start reads the file: the Shell window opens at the saved rectangle, in front.
start_kestrin "$exe"
wait_for_frame
wx=$((fx + left))
wy=$((fy + bar + top))
white=0
wait_until 'screenshot "$E2E_OUT/restart.png" && crop_shot "$E2E_OUT/restart.png" 400x60+$((wx + 100))+$((wy + 200)) "$E2E_OUT/restart-blank.png" && white=$(count_colour "$E2E_OUT/restart-blank.png" "255,255,255") && [ "${white:-0}" -ge 24000 ]' 200 ||
  fail "no Shell window shows at the saved place (white pixels: $white)"
wait_until "caption_active $((wx + 280)) $((wy - 10))" ||
  fail "the Shell window's caption is not above the saved rectangle"
caption_active $((fx + 300)) $((fy + bar + 36)) && fail "a caption still shows at the default place"
# The greeting is drawn at the size it had before: as many dark pixels, give or take a few.
greeting_after=0
wait_until 'greeting_after=$(greeting_dark greeting-after); [ $((greeting_after - greeting_before)) -le 40 ] && [ $((greeting_before - greeting_after)) -le 40 ]' ||
  fail "the greeting's text changed size after the restart ($greeting_before, now $greeting_after dark pixels)"
echo "restart: the Shell window's text kept its size ($greeting_after dark pixels)"
xdotool windowfocus "$frame" 2>/dev/null
sleep 0.3
quit_with_key ctrl+q "Ctrl+Q after the restart"
echo "PASS: the settings were saved from the File menu and the next start opened the Shell window there"
