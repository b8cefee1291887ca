#!/usr/bin/env bash
# Kestrin's dialog is drawn with its items and answers the mouse and the keyboard: a click on
# "Log" moves the radio dot from "Linear" to it, a click on "Hold" turns the switch on, RETURN
# runs "Apply", whose status line then reads otherwise, and the key L chooses "Linear" again.
# Ctrl+Q ends the program with code 0. The last screenshot is kept as dialog.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
start_kestrin "$exe"
wait_for_frame
wait_for_terminal

# The dialog's client area lies at (556, 365) of the frame's client area; its items are laid
# out in units of 1.2 pixels, two columns 97 units apart and rows 16 apart, each 92 x 14.
dx=$((fx + 556))
dy=$((fy + bar + 365))
scaled() { echo $((($1 * 12 + 5) / 10)); }

# The screen x of unit $2 from the left of column $1's items; the screen y of unit $2 from
# the top of row $1's items.
item_x() { echo $((dx + $(scaled $((5 + $1 * 97 + $2))))); }
item_y() { echo $((dy + $(scaled $((8 + $1 * 16 + $2))))); }

# Dark pixels of the w x h units at ($3, $4) of item ($1, $2) in screenshot $5.
dark_in() {
  local x y w h
  x=$(item_x "$1" "$3") y=$(item_y "$2" "$4") w=$(scaled "$6") h=$(scaled "$7")
  crop_shot "$5" "${w}x${h}+$x+$y" "$5.part.png"
  count_dark "$5.part.png"
}

# The radio dots: the circle spans units 2 to 12 from the item's left.
dot() { dark_in 0 "$1" 4 4 "$2" 6 6; }
linear_dot() { dot 2 "$1"; }
log_dot() { dot 3 "$1"; }
# Pixels of the "Hold" switch that are not the white of an off switch.
switch_colour() {
  local x y
  x=$(item_x 0 10) y=$(item_y 1 3)
  crop_shot "$1" "$(scaled 70)x$(scaled 8)+$x+$y" "$1.switch.png"
  echo $(($(scaled 70) * $(scaled 8) - $(count_colour "$1.switch.png" "255,255,255")))
}
status_dark() { dark_in 0 6 2 2 "$1" 88 10; }

# Waits (at most 5 s) until the check $1 (a shell test on a fresh screenshot in $shot)
# holds; fails with $2 otherwise.
shot="$E2E_OUT/dialog.png"
until_shown() {
  wait_until "screenshot \"\$shot\" && { $1; }" || fail "$2"
}

until_shown '[ "$(linear_dot "$shot")" -ge 10 ] && [ "$(log_dot "$shot")" -le 2 ]' \
  "the dialog did not show Linear chosen"
status_before=$(status_dark "$shot")
switch_before=$(switch_colour "$shot")
echo "drawn: Linear's dot $(linear_dot "$shot") dark pixels, Log's $(log_dot "$shot")"

xdotool mousemove "$(item_x 0 7)" "$(item_y 3 7)" click 1
until_shown '[ "$(log_dot "$shot")" -ge 10 ] && [ "$(linear_dot "$shot")" -le 2 ]' \
  "a click on Log did not move the radio dot"
echo "click: Log chosen, Linear cleared"

xdotool mousemove "$(item_x 0 46)" "$(item_y 1 7)" click 1
until_shown '[ "$(switch_colour "$shot")" -ge $((switch_before + 200)) ]' \
  "a click on Hold did not turn the switch on"
echo "click: Hold on ($(switch_colour "$shot") coloured pixels, $switch_before before)"

xdotool key --clearmodifiers Return
until_shown '[ "$(status_dark "$shot")" -ne "$status_before" ]' \
  "RETURN did not apply (status line unchanged)"
echo "RETURN: the status line changed ($status_before to $(status_dark "$shot") dark pixels)"

xdotool key --clearmodifiers l
until_shown '[ "$(linear_dot "$shot")" -ge 10 ] && [ "$(log_dot "$shot")" -le 2 ]' \
  "the key L did not choose Linear"
echo "key L: Linear chosen again"

quit_with_key ctrl+q "quitting"
echo "PASS: the dialog answers clicks and keys; exit code 0"
