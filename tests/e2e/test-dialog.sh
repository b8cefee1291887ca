#!/usr/bin/env bash
# Kestrin's dialog is drawn with its items and answers the mouse and the keyboard: every box
# and field carries a label, the "Settings" pane and its frame lie wholly inside the window, a
# click on "Log" moves the radio dot from "Linear" to it, a click on "Hold" turns the switch on,
# RETURN runs "Apply", whose status line then reads otherwise, and the key L chooses "Linear"
# again. Then every item that takes clicks is clicked once and must change what it shows (and
# the status line where it reports there; a pop-up list's click opens its menu, where a second
# click picks the next entry); the pane hides its items and shows them again. The offset, which
# is dragged, has its own test (test-dialog-drag.sh).
# Ctrl+Q ends the program with code 0. The last screenshot is kept as dialog.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"

# The dialog's client area lies at (556, 365) of the frame's client area; its items are laid
# out in units of 1.2 pixels: the left column from x 5, the right one (the pane) from x 104,
# rows 16 units apart from y 8, each 14 high.
dialog_units

shot="$E2E_OUT/dialog.png"

# The radio dots: the circle spans units 2 to 12 from the item's left.
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
log_dot() { dark_units "$1" 9 $(($(row 3) + 4)) 6 6; }
# Pixels of the "Hold" switch that are not the white of an off switch.
switch_colour() {
  echo $(($(scaled 70) * $(scaled 8) - $(white_units "$1" 15 $(($(row 1) + 3)) 70 8)))
}

until_shown '[ "$(linear_dot "$shot")" -ge 10 ] && [ "$(log_dot "$shot")" -le 2 ]' \
  "the dialog did not show Linear chosen"
echo "drawn: Linear's dot $(linear_dot "$shot") dark pixels, Log's $(log_dot "$shot")"

# Every label shows text: the texts left of the pane's lists and field and of the offset, the
# multicheck's label right of its four boxes, and the names inside the array, the preview and
# the scope (their frames left out).
labels=(
  "Coupled:104 $(row 1) 40 14" "Range:104 $(row 2) 40 14" "Source:104 $(row 3) 40 14"
  "Name:104 $(row 4) 40 14" "Offset:5 $(row 7) 40 14" "channels:58 $(row 4) 38 14"
  "zeroline:20 $(row 8) 60 14"
  "samples:107 $(($(row 6) + 2)) 60 10" "preview:107 $(($(row 7) + 2)) 30 10"
  "scope:107 $(($(row 8) + 2)) 30 10"
)
for entry in "${labels[@]}"; do
  name=${entry%%:*}
  # shellcheck disable=SC2086
  dark=$(dark_units "$shot" ${entry#*:})
  [ "${dark:-0}" -ge 12 ] || fail "the label of $name is not drawn ($dark dark pixels)"
done
echo "labels: all ${#labels[@]} drawn"

# The pane's frame closes below the scope, and blank rows follow below it, above the status
# line: the frame is cut neither by the window's edge nor by the status line. The tab
# "Settings" on top is closed at its top edge.
pane_inside() {
  local line blank tab
  line=$(dark_units "$1" 110 152 60 3)
  blank=$(white_units "$1" 101 154 70 2)
  tab=$(dark_units "$1" 110 8 40 2)
  [ "${line:-0}" -ge 60 ] && [ "${blank:-0}" -eq $(($(scaled 70) * $(scaled 2))) ] &&
    [ "${tab:-0}" -ge 40 ]
}
until_shown 'pane_inside "$shot"' "the Settings pane is not drawn whole inside the window"
echo "pane: the Settings tab and its frame lie inside the window"

status_before=$(area_sum "$shot" $status_area)
switch_before=$(switch_colour "$shot")

xdotool mousemove "$(ux 12)" "$(uy $(($(row 3) + 7)))" click 1
until_shown '[ "$(log_dot "$shot")" -ge 10 ] && [ "$(linear_dot "$shot")" -le 2 ]' \
  "a click on Log did not move the radio dot"
echo "click: Log chosen, Linear cleared"

xdotool mousemove "$(ux 51)" "$(uy $(($(row 1) + 7)))" click 1
until_shown '[ "$(switch_colour "$shot")" -ge $((switch_before + 200)) ]' \
  "a click on Hold did not turn the switch on"
echo "click: Hold on ($(switch_colour "$shot") coloured pixels, $switch_before before)"

xdotool key --clearmodifiers Return
until_shown '[ "$(area_sum "$shot" $status_area)" != "$status_before" ]' \
  "RETURN did not apply (status line unchanged)"
echo "RETURN: the status line changed"

xdotool key --clearmodifiers l
until_shown '[ "$(linear_dot "$shot")" -ge 10 ] && [ "$(log_dot "$shot")" -le 2 ]' \
  "the key L did not choose Linear"
echo "key L: Linear chosen again"

# Clicks the item $1 at unit ($2, $3) and waits until each area given after it ("x y w h" in
# units) shows something else than before.
areas=()
before=()
click_changes() {
  local name=$1 x=$2 y=$3 area
  shift 3
  areas=("$@")
  before=()
  screenshot "$shot"
  for area in "${areas[@]}"; do
    # shellcheck disable=SC2086
    before+=("$(area_sum "$shot" $area)")
  done
  xdotool mousemove "$(ux "$x")" "$(uy "$y")" click 1
  until_shown 'areas_changed' "a click on $name did not change what the dialog shows"
  echo "click: $name changed what it shows"
}
areas_changed() {
  local i
  for i in "${!areas[@]}"; do
    # shellcheck disable=SC2086
    [ "$(area_sum "$shot" ${areas[$i]})" != "${before[$i]}" ] || return 1
  done
}

click_changes Apply 50 "$(($(row 0) + 7))" "$status_area"
click_changes "the second channel box" 23 "$(($(row 4) + 7))" "5 $(row 4) 50 14"
# A click on the gain or the name starts typing into it: test-dialog-edit.sh.
click_changes Armed 50 "$(($(row 6) + 7))" "5 $(row 6) 92 14" "$status_area"
click_changes "Zero line" 12 "$(($(row 8) + 7))" "5 $(row 8) 20 14" "104 $(row 8) 70 14"
# A click on the pop-up list in row $2 opens its menu with the current entry under the
# pointer, over the row below; a click 20 pixels lower picks the next entry. Then the menu has
# gone (the row below looks as before) and the item shows the value chosen.
popup_changes() {
  local name=$1 item below x y item_before below_before
  item="148 $(row "$2") 44 14"
  below="148 $(row $(($2 + 1))) 44 14"
  x=$(ux 170)
  y=$(uy $(($(row "$2") + 7)))
  screenshot "$shot"
  # shellcheck disable=SC2086
  item_before=$(area_sum "$shot" $item)
  # shellcheck disable=SC2086
  below_before=$(area_sum "$shot" $below)
  xdotool mousemove "$x" "$y" click 1
  until_shown '[ "$(area_sum "$shot" $below)" != "$below_before" ]' \
    "a click on $name did not open its menu"
  xdotool mousemove "$x" $((y + 20)) click 1
  until_shown '[ "$(area_sum "$shot" $below)" = "$below_before" ] &&
    [ "$(area_sum "$shot" $item)" != "$item_before" ]' \
    "choosing the next entry of $name did not change what it shows"
  echo "pop-up: $name shows the next entry"
}
popup_changes Coupled 1
popup_changes Range 2
popup_changes Source 3
click_changes "Settings (hiding)" 130 "$(($(row 0) + 7))" "104 $(row 1) 88 80" "$status_area"
[ "$(dark_units "$shot" 104 "$(row 1)" 88 80)" -le 2 ] || fail "the hidden pane still shows items"
click_changes "Settings (showing)" 130 "$(($(row 0) + 7))" "104 $(row 1) 88 80" "$status_area"
until_shown 'pane_inside "$shot"' "the Settings pane shown again is not drawn whole"

quit_with_key ctrl+q "quitting"
echo "PASS: the dialog's labels show, its items answer clicks and keys; exit code 0"
