#!/usr/bin/env bash
# A recording of Kestrin's macros ends the way it is asked to. Lines typed into the Shell
# window put its cursor on line 2, column 5. Macros > Start Recording starts a recording (the
# Record button blinks red, the menu bar blinks) and a click on "Hold" is recorded; a click on
# a wait of 30 s typed into the Wait field runs, so that the Record button reads "STOP"; one
# click on it asks where to store the recording; a click on Cancel, then one on "Abort" (both
# lie over the Shell window) ends the recording: the button and the bar stop blinking, the Macros
# menu reads as before ("Start Recording", "Delete Last Entry" disabled) and the Shell's
# cursor has not moved. A second recording, again with a wait, asks on one click where to
# store the recording, which is stored as macro 1 "Pause": the blinking stops, the first macro button
# shows the name, the Macros menu's first entries read as before the recordings, and keys
# typed into the Shell window afterwards make nothing blink. Ctrl+Q ends the program with
# code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
wx=$((fx + 20))
wy=$((fy + bar + 46))

kx() { echo $((fx + 556 + $(scaled "$1"))); }
ky() { echo $((fy + bar + 365 + $(scaled "$1"))); }
mx() { echo $((fx + 556 + $(scaled "$1"))); }
my() { echo $((fy + bar + 19 + $(scaled "$1"))); }
dx=$((fx + 556))
dy=$((fy + bar + 19))

shot="$E2E_OUT/stop.png"
record_red() { red_units "$1" 5 "$(row 2)" 92 14; }
button_text() { dark_units "$1" 20 $(($(row 0) + 3)) 62 8; }
# The menu bar's pixels as a digest.
bar_sum() {
  crop_shot "$1" 500x$((bar - 4))+"$fx"+$((fy + 2)) "$1.bar.png" && image_sum "$1.bar.png"
}
# Neither the Record button nor the menu bar blinks: six screenshots over 1.5 s (the blink
# changes every 0.5 s) show no red on the button and one and the same bar.
still() {
  local k first=""
  for ((k = 0; k < 6; k++)); do
    screenshot "$shot"
    [ "$(record_red "$shot")" -eq 0 ] || return 1
    [ -z "$first" ] && first=$(bar_sum "$shot")
    [ "$(bar_sum "$shot")" = "$first" ] || return 1
    sleep 0.25
  done
}
blinking() { [ "$(record_red "$shot")" -ge 200 ]; }

# The Shell window: three lines typed, then a click on line 2, column 5.
xdotool type --clearmodifiers --delay 10 "first line of text"
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "second line of text"
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "third line of text"
xdotool mousemove $((wx + 5 + 4 * CellWidth + 3)) $((wy + 3 + LineHeight + 8)) click 1
status_band "$E2E_OUT/cursor.png"
sleep 0.5
status_band "$E2E_OUT/cursor.png"
echo "shell: the cursor stands on line 2, column 5"

macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"
choose_with_mouse 5 2
until_shown '[ "$(dark_units "$shot" 5 "$(row 2)" 92 14)" -ge 20 ]' \
  "Windows > Macro Buttons did not show the Record button"
empty_text=$(button_text "$shot")
indicator_empty=$(dark_units "$shot" 90 $(($(row 3) + 2)) 6 10)

# The Macros menu dropped: its entries as they stand while nothing is recorded.
menu_shot() {
  xdotool mousemove "$macros_x" $((fy + bar / 2)) click 1
  sleep 0.6
  screenshot "$shot"
  crop_shot "$shot" 170x290+$((macros_x - 25))+$((fy + bar + 1)) "$1"
  xdotool mousemove "$macros_x" $((fy + bar / 2)) click 1
  sleep 0.4
}
menu_shot "$E2E_OUT/menu-idle.png"

# A wait typed into the Wait field while recording runs: the Record button reads "STOP".
# A dialog behind the others takes the first click to come to the front: then once more.
type_wait() {
  local open='[ "$(red_units "$shot" 40 $(($(row 3) - 1)) 46 16)" -ge 20 ]'
  xdotool mousemove "$(mx 60)" "$(my $(($(row 3) + 7)))" click 1
  if ! wait_until "screenshot \"\$shot\" && { $open; }" 20; then
    xdotool mousemove "$(mx 60)" "$(my $(($(row 3) + 7)))" click 1
    until_shown "$open" "a click on Wait opened no field for typing"
  fi
  xdotool type --clearmodifiers --delay 20 "30"
  xdotool key --clearmodifiers Return
  until_shown '[ "$(indicator "$shot")" -ge $((indicator_empty + 30)) ]' \
    "the wait typed while recording did not run"
}
indicator() { dark_units "$1" 90 $(($(row 3) + 2)) 6 10; }

# The first recording: Hold and a wait, then one click on the Record button, Cancel and
# Abort.
choose_at "$macros_x" 4
until_shown 'blinking' "the Record button did not blink red while recording"
xdotool mousemove "$(kx 51)" "$(ky $(($(row 1) + 7)))" click 1
sleep 0.5
type_wait
note_boxes
xdotool mousemove "$(mx 50)" "$(my $(($(row 2) + 7)))" click 1
box=""
wait_until 'box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
  fail "one click on the Record button did not ask where to store the recording"
sleep 0.5
# The question's buttons, like the one after it, lie over the Shell window: "Cancel" at
# (299, 96) of its window, "Abort" at (171, 156) of the next one's.
box_corner() {
  read -r bx by <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
}
box_corner
note_boxes
xdotool mousemove $((bx + 299)) $((by + 96)) click 1
wait_until '! untitled_boxes | grep -qx "$box"' 100 || fail "Cancel did not close the store question"
wait_until 'box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
  fail "Cancel did not ask whether to go on recording"
sleep 0.5
box_corner
[ $((bx + 171)) -lt $((wx + 500)) ] && [ $((by + 156)) -lt $((wy + 400)) ] ||
  fail "the question's Abort button does not lie over the Shell window"
xdotool mousemove $((bx + 171)) $((by + 156)) click 1
wait_until '! untitled_boxes | grep -qx "$box"' 100 || fail "Abort did not close the question"
wait_until 'still' 20 || fail "after Abort the Record button or the menu bar still blinks"
status_band "$E2E_OUT/cursor-after.png"
[ "$(pixels_differ "$E2E_OUT/cursor.png" "$E2E_OUT/cursor-after.png")" -eq 0 ] ||
  fail "the clicks on Cancel and Abort moved the Shell window's cursor"
# "Start Recording" again, "Delete Last Entry" disabled: the menu as before the recording.
menu_shot "$E2E_OUT/menu-aborted.png"
[ "$(pixels_differ "$E2E_OUT/menu-idle.png" "$E2E_OUT/menu-aborted.png")" -eq 0 ] ||
  fail "after Abort the Macros menu still shows a recording"
echo "aborted: the recording stopped (menu, button and bar), the Shell's cursor did not move"

# The second recording: a wait of 30 s typed, then one click on the blinking "STOP".
choose_at "$macros_x" 4
until_shown 'blinking' "the second recording did not start"
type_wait
note_boxes
xdotool mousemove "$(mx 50)" "$(my $(($(row 2) + 7)))" click 1
answer_box "" "one click on the Record button: the store question"
answer_box Pause "the name question"
wait_until 'still' 20 || fail "after storing the Record button or the menu bar still blinks"
until_shown '[ "$(button_text "$shot")" -ge $((empty_text + 20)) ]' \
  "the stored macro's name did not show on its button"
echo "stored: one click on the Record button ended the recording, macro 1 is Pause"

# Keys typed now leave the Record button and the bar as they are.
xdotool mousemove $((wx + 200)) $((wy + 200)) click 1
sleep 0.3
xdotool type --clearmodifiers --delay 10 "xyz"
wait_until 'still' 20 || fail "typing after the recording made the Record button blink"
menu_shot "$E2E_OUT/menu-stored.png"
# Its first six entries, inside the menu's edges (what lies beside the menu may differ).
crop_shot "$E2E_OUT/menu-idle.png" 120x95+35+2 "$E2E_OUT/menu-idle-top.png"
crop_shot "$E2E_OUT/menu-stored.png" 120x95+35+2 "$E2E_OUT/menu-stored-top.png"
[ "$(pixels_differ "$E2E_OUT/menu-idle-top.png" "$E2E_OUT/menu-stored-top.png")" -eq 0 ] ||
  fail "after storing the Macros menu still shows a recording"

quit_with_key ctrl+q "quitting"
echo "PASS: an aborted recording and one stopped by one click on the Record button both end;" \
  "the Shell's cursor stays; exit code 0"
