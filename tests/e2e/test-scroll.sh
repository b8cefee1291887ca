#!/usr/bin/env bash
# Kestrin's Shell window carries the editor's scroll bars: a vertical bar along its right edge
# and a horizontal one in the right part of its bottom edge, next to the status band. With 45
# typed lines, more than the window's 22 rows, the vertical bar shows its thumb; a click on its
# page area above the thumb scrolls the text back by most of a page, and a click on its down
# arrow scrolls it on by exactly one line (every row then shows what the row below it showed);
# while the cursor's line is out of view no caret shows. Dragging the thumb moves the view while
# the button is held, and the view stays where the thumb was released. With the cursor in view,
# a click on the down arrow takes the caret up one row with its line. The window with its bars
# is kept as scroll.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

steady_caret

Rows=22
Bar=16
shot="$E2E_OUT/now.png"
# The bars in the window's client area of 516 x 426: the vertical one from x 501, the
# horizontal one from x 377 (a quarter of the width left of the vertical bar) at y 411.
vertical="$((Bar - 4))x380+$((wx + 501 + 2))+$((wy + 20))"
horizontal="100x$((Bar - 4))+$((wx + 390))+$((wy + 411 + 2))"
# Non-white pixels of the area $2 in a new screenshot named $1.
ink() {
  local white
  white=$(shot_colour "$1" "$2" "255,255,255")
  local size=${2%%+*}
  echo $((${size%x*} * ${size#*x} - ${white:-0}))
}

# The bars show where the window's white background would be (their tracks are dithered, half
# of their pixels grey): the vertical bar, still without a thumb while every line fits, and the
# horizontal one.
wait_until '[ "$(ink bars "$vertical")" -ge 1500 ] && [ "$(ink bars "$horizontal")" -ge 300 ]' ||
  fail "the Shell window shows no scroll bars ($(ink bars "$vertical"), $(ink bars "$horizontal") non-white pixels)"
crop_shot "$E2E_OUT/bars.png" "$vertical" "$E2E_OUT/vertical-fits.png"
echo "bars: both show along the window's edges"

# Lines 2 to 46: "Line 01" to "Line 45", typed; the view follows the cursor to the end.
input_until 'xdotool type --clearmodifiers --delay 10 "Line 01"' \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 7)\" -ge 100 ]" 20'
for ((k = 2; k <= 45; k++)); do
  xdotool key --clearmodifiers Return
  xdotool type --clearmodifiers --delay 10 "$(printf 'Line %02d' "$k")"
done
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" $Rows 1 7)" -ge 100 ] && [ "$(cells_dark "$shot" $Rows 8 8)" -ge 100 ]' 150 ||
  fail "the last typed line did not show in the bottom row with the caret behind it"
sleep 0.3
screenshot "$E2E_OUT/typed.png"
crop_shot "$E2E_OUT/typed.png" "$vertical" "$E2E_OUT/vertical-typed.png"
differ=$(pixels_differ "$E2E_OUT/vertical-fits.png" "$E2E_OUT/vertical-typed.png")
[ "${differ:-0}" -ge 100 ] || fail "the vertical bar shows no thumb with more lines than rows ($differ pixels differ)"
echo "typed: 45 lines, the view at their end, the vertical bar with its thumb"

# A click on the page area above the thumb (at the bottom now): the text moves back by most of
# a page (the cursor stays on the last line), and the first row shows a typed line again.
xdotool mousemove $((wx + 501 + Bar / 2)) $((wy + 100)) click 1
paged() {
  screenshot "$shot" && ! cells_same "$shot" 1 "$E2E_OUT/typed.png" 1 1 7 &&
    [ "$(cells_dark "$shot" 1 1 7)" -ge 100 ]
}
wait_until paged || fail "a click on the page area did not scroll the text back"
sleep 0.3
screenshot "$E2E_OUT/paged.png"
echo "page: the click scrolled the text back"

# Every row shows a typed line of 7 characters and nothing right of it: no caret anywhere
# (the cursor's line is out of view).
no_caret() {
  local row
  for ((row = 1; row <= Rows; row++)); do
    empty_from "$row" 8 || return 1
  done
}
shot="$E2E_OUT/paged.png"
no_caret || fail "a caret shows in the view while the cursor's line is out of it"
shot="$E2E_OUT/now.png"
echo "page: no caret in the view"

# A click on the down arrow at the bottom of the vertical bar: one line on.
xdotool mousemove $((wx + 501 + Bar / 2)) $((wy + 412 - Bar / 2)) click 1
one_line() {
  local row
  screenshot "$shot" || return 1
  for ((row = 1; row < Rows - 1; row++)); do
    cells_same "$shot" "$row" "$E2E_OUT/paged.png" $((row + 1)) 1 7 || return 1
  done
}
wait_until one_line || fail "a click on the down arrow did not scroll the text by one line"
artifact="$E2E_OUT/scroll.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"
sleep 0.3
screenshot "$shot"
no_caret || fail "after the arrow click a caret shows while the cursor's line is out of view"
echo "arrow: the click scrolled the text on by one line, no caret in the view"

# A click on the page area right below the up arrow takes the view to the top (the greeting in
# row 1) and the thumb to the top of its track, just below the up arrow.
xdotool mousemove $((wx + 501 + Bar / 2)) $((wy + Bar + 24)) click 1
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 1 8 20)" -ge 100 ]' ||
  fail "a click on the page area did not scroll the view to the top"
sleep 0.3
screenshot "$E2E_OUT/top.png"
# The thumb dragged down by 180 pixels, the button held: the view follows before the release.
thumb_y=$((wy + Bar + 7))
xdotool mousemove $((wx + 501 + Bar / 2)) $thumb_y mousedown 1
for ((step = 1; step <= 6; step++)); do
  sleep 0.1
  xdotool mousemove $((wx + 501 + Bar / 2)) $((thumb_y + 30 * step))
done
dragged() {
  screenshot "$shot" && [ "$(cells_dark "$shot" 1 8 20)" -eq 0 ] &&
    [ "$(cells_dark "$shot" 1 1 7)" -ge 100 ]
}
wait_until dragged
held=$?
sleep 0.3
screenshot "$E2E_OUT/dragged.png"
xdotool mouseup 1
[ "$held" -eq 0 ] || fail "the view did not follow the thumb while it was dragged"
sleep 0.5
screenshot "$shot"
cells_same "$shot" 1 "$E2E_OUT/dragged.png" 1 1 7 ||
  fail "the view moved on when the dragged thumb was released"
no_caret || fail "after the thumb drag a caret shows while the cursor's line is out of view"
echo "thumb: the view followed the dragged thumb; no caret in the view"

# The cursor clicked into row 5 behind its text: the caret shows there. A click on the down
# arrow takes the line, and the caret with it, up to row 4.
xdotool mousemove $((wx + 5 + 7 * CellWidth + CellWidth / 2)) $((wy + 3 + 4 * LineHeight + LineHeight / 2)) click 1
wait_until 'screenshot "$shot" && caret_at 5 8' || fail "a click into the text did not put the caret there"
xdotool mousemove $((wx + 501 + Bar / 2)) $((wy + 412 - Bar / 2)) click 1
wait_until 'screenshot "$shot" && caret_at 4 8 && empty_from 5 8' ||
  fail "after a click on the down arrow the caret is not on the cursor's line, one row up"
echo "caret: it moved up a row with its line"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: scroll bars shown, thumb, page and arrow clicks, thumb drag, caret; screenshot $artifact"
