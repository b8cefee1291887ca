#!/usr/bin/env bash
# What File > Save Settings stores comes back at the next start: Notebook > Font Size... at 20
# points and the frame made larger are saved ("Kestrin.Settings": the List bounds' size at 08A,
# the frame's rectangle in the second bounds record at 08C); after a restart the frame has the
# saved size and the Notebook its saved text size, which a second Save Settings, right after
# the restart, writes back unchanged.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
settings="$E2E_OUT/Kestrin.Settings"

frame_size() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  echo "$WIDTH $HEIGHT"
}
read -r width height <<<"$(frame_size)"
new_width=$((width + 60))
new_height=$((height + 40))
xdotool windowsize "$frame" "$new_width" "$new_height"
wait_until '[ "$(frame_size)" = "$new_width $new_height" ]' 100 ||
  fail "the frame did not take the size $new_width x $new_height (it is $(frame_size))"
wait_for_frame
echo "frame: $width x $height made $new_width x $new_height"

# Notebook is the seventh title, Font Size... its twelfth item below two separators; the size
# is typed into the font dialog's Size field (Alt+S).
xdotool windowfocus "$frame" 2>/dev/null
choose_with_mouse 7 12 2
wait_until 'dialog=$(xdotool search --onlyvisible --name "^Font$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100 ||
  fail "Notebook > Font Size... showed no font dialog"
xdotool windowfocus "$dialog" 2>/dev/null
wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]' 50 || fail "the font dialog took no focus"
xdotool key --clearmodifiers alt+s
xdotool type --clearmodifiers --delay 20 "20"
xdotool key --clearmodifiers Return
wait_until '! xdotool search --onlyvisible --name "^Font$" >/dev/null 2>&1' 100 ||
  fail "the font dialog did not close"

# Save Settings is the File menu's 24th item, below five separators. The file is removed
# first, so that the save is waited for by the file's coming back.
save_settings() {
  rm -f "$settings"
  xdotool windowfocus "$frame" 2>/dev/null
  choose_with_mouse 2 24 5
  wait_until '[ -f "$settings" ] && [ "$(stat -c %s "$settings")" -eq 11848 ]' 100 ||
    fail "File > Save Settings wrote no settings file of 11848 bytes ($1)"
}
list_size() { od -An -t d2 -j $((0x8A)) -N 2 "$settings" | tr -d ' '; }
frame_record() { od -An -t d4 -j $((0x8C)) -N 16 "$settings" | tr -s ' ' | sed 's/^ //'; }
frame_marks() { od -An -t d2 -j $((0x9C)) -N 4 "$settings" | tr -s ' ' | sed 's/^ //'; }

save_settings "before the restart"
[ "$(list_size)" = 20 ] || fail "the saved Notebook text size is $(list_size), not 20"
read -r left top right bottom <<<"$(frame_record)"
[ $((right - left)) -gt "$width" ] && [ $((bottom - top)) -gt "$height" ] ||
  fail "the saved frame rectangle $left $top $right $bottom is not the larger frame's"
[ "$(frame_marks)" = "0 0" ] || fail "the frame's record has font and size $(frame_marks), not 0 0"
saved_frame=$(frame_record)
echo "save: Notebook size 20, frame $saved_frame"

quit_with_key ctrl+q Ctrl+Q

start_kestrin "$exe"
wait_for_frame
wait_for_terminal
wait_until '[ "$(frame_size)" = "$new_width $new_height" ]' 100 ||
  fail "after the restart the frame is $(frame_size), not the saved $new_width x $new_height"
echo "restart: the frame is $new_width x $new_height again"

# The live windows as the restart made them, saved again: the same Notebook size and frame.
save_settings "after the restart"
[ "$(list_size)" = 20 ] || fail "after the restart the Notebook's text size is $(list_size), not 20"
[ "$(frame_record)" = "$saved_frame" ] ||
  fail "after the restart the frame's rectangle is $(frame_record), not $saved_frame"
echo "restart: the Notebook's text size is 20 and the frame $saved_frame"

quit_with_key ctrl+q "Ctrl+Q after the restart"
echo "PASS: the Notebook's font size and the frame's size came back after Save Settings and a restart"
