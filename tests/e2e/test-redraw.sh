#!/usr/bin/env bash
# Kestrin's windows draw again whatever they showed: the typed lines and the position on the
# status line survive the about box closing over the Shell window; maximising the plot fills
# the frame with the plot, and restoring it gives back the Shell window's lines with no piece
# of the plot in them; after Clear Screen the Shell window stays clear through a redraw.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# Colour counts in the area WxH+X+Y ($1) of a new screenshot: "yellow blue red".
plot_colours() {
  screenshot "$E2E_OUT/colours.png"
  crop_shot "$E2E_OUT/colours.png" "$1" "$E2E_OUT/colours-area.png"
  echo "$(count_colour "$E2E_OUT/colours-area.png" "255,255,0")" \
    "$(count_colour "$E2E_OUT/colours-area.png" "0,0,255")" \
    "$(count_colour "$E2E_OUT/colours-area.png" "255,0,0")"
}

# Opens the about box over the Shell window and closes it with a key: the window is drawn again.
about_and_back() {
  local red=0
  choose_with_mouse 1 1
  wait_until 'red=$(about_red); [ "${red:-0}" -ge 50 ]' 60 || fail "$1: no about box (red: $red)"
  xdotool key --clearmodifiers space
  wait_until 'red=$(about_red); [ "${red:-0}" -eq 0 ]' 60 || fail "$1: the about box stayed"
}

# Two lines of twenty x, each ended by RETURN: the greeting and both lines fill the three lines
# that darkest_lines looks at, and the caret waits on the fourth.
greeting=$(darkest_lines greeting 6)
input_until 'xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx
  xdotool key --clearmodifiers Return
  xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx
  xdotool key --clearmodifiers Return' \
  'typed=$(darkest_lines typed 4); [ $((typed - greeting)) -ge 400 ]' ||
  fail "the typed lines did not show ($greeting, $typed)"

# Every line typed comes back. The caret blinks in the last line looked at, so the count is
# read again until the caret shows as it did when the lines were typed.
lines_back() {
  local now=0 shot=$1
  wait_until 'now=$(darkest_lines "$shot" 4); [ "$now" -ge $((typed - 40)) ]' 30 ||
    fail "$2: the typed lines were lost ($typed dark pixels, now $now)"
}

status_band "$E2E_OUT/band-typed.png"
about_and_back "typed lines"
lines_back after-about "the about box closed over the terminal"
changed=0
wait_until 'status_band "$E2E_OUT/band-after-about.png"; changed=$(pixels_differ "$E2E_OUT/band-typed.png" "$E2E_OUT/band-after-about.png"); [ "${changed:-1}" -eq 0 ]' ||
  fail "the status line's position did not come back after the about box ($changed pixels differ)"
[ "$(count_dark "$E2E_OUT/band-after-about.png")" -ge 40 ] || fail "the status line shows no position"
echo "redraw: the typed lines and the position came back after the about box ($typed dark pixels)"

# Maximising the plot: a click on its caption brings it to the front, a double click there
# maximises it. The picture fills the frame.
xdotool mousemove $((fx + 656)) $((fy + bar + 10)) click 1
wait_until 'caption_active $((fx + 700)) $((fy + bar + 10))' || fail "the plot did not come forward"
xdotool mousemove $((fx + 656)) $((fy + bar + 10)) click --repeat 2 --delay 80 1
whole="800x560+$((fx + 2))+$((fy + bar + 2))"
read -r yellow blue red <<<"$(plot_colours "$whole")"
wait_until 'read -r yellow blue red <<<"$(plot_colours "$whole")"; [ "${yellow:-0}" -ge 40000 ]' 60 ||
  fail "the maximised plot does not fill the frame (yellow $yellow, blue $blue, red $red)"
[ "${blue:-0}" -ge 1000 ] && [ "${red:-0}" -ge 1000 ] ||
  fail "the maximised plot lacks its curves (blue $blue, red $red)"
echo "maximise: the plot fills the frame (yellow $yellow, blue $blue, red $red)"

# Restoring it: a double click on the maximised caption at the top of the frame's client area.
xdotool mousemove $((fx + 300)) $((fy + bar + 8)) click --repeat 2 --delay 80 1
plot="240x320+$((fx + 556))+$((fy + bar + 20))"
wait_until 'read -r yellow blue red <<<"$(plot_colours "$plot")"; [ "${yellow:-0}" -ge 8000 ]' 60 ||
  fail "the restored plot is not back in place (yellow $yellow)"
read -r yellow blue red <<<"$(plot_colours "516x426+$wx+$wy")"
[ "$yellow" -eq 0 ] && [ "$blue" -eq 0 ] && [ "$red" -eq 0 ] ||
  fail "pieces of the plot stay in the terminal (yellow $yellow, blue $blue, red $red)"
lines_back after-restore "the plot was restored"
echo "restore: the plot is back in place, the terminal shows its lines and nothing of the plot"

# Clear Screen: nothing of the lines comes back with the next redraw.
xdotool key --clearmodifiers ctrl+l
# Only the caret (at most 250 dark pixels) may stay in the cleared lines.
cleared=0
wait_until 'cleared=$(darkest_lines cleared 4); [ "$cleared" -le 250 ]' 10 ||
  fail "Ctrl+L did not clear the terminal ($cleared dark pixels)"
about_and_back "cleared screen"
cleared=$(darkest_lines after-clear 6)
[ "$cleared" -le 250 ] || fail "the old lines came back after Clear Screen ($cleared dark pixels)"
echo "clear: the Shell window stays clear through a redraw"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: typed lines, the maximised and restored plot and the cleared screen are drawn again"
