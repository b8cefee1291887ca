#!/usr/bin/env bash
# Kestrin's Shell window shows its text buffer in the editor view. Backspace takes back a typed
# character, and in column 1 joins the line to the one above; 28 typed lines, more than the
# window's 22 rows, scroll the view, so that every row shows one of them and the greeting is
# gone. The position on the status line follows the cursor: Up changes it and Down gives back
# the same text, and a click on a cell changes it and puts the caret there. Shift+Right and
# Shift+Down select in inverse video (a dark background), and a move without shift ends the
# selection at its end. The window with its lines, the position and the selection is kept as
# editor-view.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

steady_caret

Rows=22
band="$E2E_OUT/band"
shot="$E2E_OUT/view.png"
# Waits until the status band differs from the band kept in $1.png by more than 20 pixels
# (with $2 "same": until it equals it); fails with $3.
until_band() {
  local kept=$1.png changed=0
  if [ "$2" = same ]; then
    wait_until 'status_band "$band-now.png"; changed=$(pixels_differ "$kept" "$band-now.png"); [ "${changed:-1}" -eq 0 ]' ||
      fail "$3 ($changed pixels differ)"
  else
    wait_until 'status_band "$band-now.png"; changed=$(pixels_differ "$kept" "$band-now.png"); [ "${changed:-0}" -gt 20 ]' ||
      fail "$3 ($changed pixels differ)"
  fi
}
# Waits until the cell at row $1, column $2 shows the caret (a dark cell); fails with $3.
until_caret() {
  wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" $1 $2 $2)\" -ge 100 ]" ||
    fail "$3"
}

# The cursor waits in column 1 of line 2. An x there moves it on; Backspace takes the x back
# and the position is the one before it.
status_band "$band-start.png"
x_shown() { screenshot "$shot" && [ "$(cells_dark "$shot" 2 1 1)" -ge 10 ] && [ "$(cells_dark "$shot" 2 2 2)" -ge 100 ]; }
input_until 'xdotool type --clearmodifiers x' 'wait_until x_shown 20'
until_band "$band-start" changed "typing x did not move the cursor"
xdotool key --clearmodifiers BackSpace
until_band "$band-start" same "Backspace did not bring the cursor back to column 1"
until_caret 2 1 "no caret in column 1 after Backspace"
[ "$(cells_dark "$shot" 2 2 3)" -eq 0 ] || fail "Backspace left the x on the screen"
echo "backspace: the x came and went, the position is the one before it"

# Lines 2 to 29 of the buffer: "Line 01: view" to "Line 28: view", the cursor behind the last.
# The view shows lines 8 to 29 then, each in a row of its own.
for ((k = 1; k <= 28; k++)); do
  [ "$k" -eq 1 ] || xdotool key --clearmodifiers Return
  xdotool type --clearmodifiers --delay 10 "$(printf 'Line %02d: view' "$k")"
done
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" $Rows 1 13)" -ge 150 ] && [ "$(cells_dark "$shot" $Rows 14 14)" -ge 100 ]' 100 ||
  fail "the last typed line did not show in the bottom row with the caret behind it"
for ((row = 1; row <= Rows; row++)); do
  dark=$(cells_dark "$shot" "$row" 1 13)
  [ "${dark:-0}" -ge 150 ] || fail "row $row shows no typed line ($dark dark pixels)"
  dark=$(cells_dark "$shot" "$row" 15 40)
  [ "${dark:-1}" -eq 0 ] || fail "row $row shows more than a typed line (the greeting?) ($dark dark pixels)"
done
echo "lines: the view scrolled, its $Rows rows show typed lines"

# Up moves the cursor and its position; Down gives the same position back.
status_band "$band-end.png"
xdotool key --clearmodifiers Up
until_band "$band-end" changed "Up did not change the position"
until_caret $((Rows - 1)) 14 "Up did not put the caret on the row above"
xdotool key --clearmodifiers Down
until_band "$band-end" same "Down did not give back the position of the last line"
echo "position: Up changed it, Down gave it back"

# A click on column 4 of row 5 (line 12, "Line 11: view"): the position changes and the caret
# stands in that cell.
xdotool mousemove $((wx + 5 + 3 * CellWidth + 5)) $((wy + 3 + 4 * LineHeight + LineHeight / 2)) click 1
until_band "$band-end" changed "the click did not change the position"
until_caret 5 4 "the click did not put the caret on the clicked cell"
echo "click: the position changed, the caret is on the clicked cell"

# Shift+Right three times and Shift+Down: from column 4 of row 5 to column 7 of row 6. The
# selected cells of row 6 (columns 1 to 6) show light text on a dark background, the rest of
# the row does not.
selected() { [ "$(cells_dark "$1" 6 1 6)" -ge 600 ]; }
plain() { [ "$(cells_dark "$1" 6 8 13)" -le 300 ]; }
xdotool key --clearmodifiers shift+Right shift+Right shift+Right shift+Down
wait_until 'screenshot "$shot" && selected "$shot"' ||
  fail "Shift+Right and Shift+Down showed no selection ($(cells_dark "$shot" 6 1 6) dark pixels)"
plain "$shot" || fail "the selection reaches past the cursor ($(cells_dark "$shot" 6 8 13) dark pixels)"
[ "$(cells_dark "$shot" 5 4 13)" -ge 1000 ] || fail "the selection does not cover row 5 from column 4"
[ "$(cells_dark "$shot" 5 1 3)" -le 150 ] || fail "the selection starts before the anchor"
until_caret 6 7 "the caret is not at the selection's end"
artifact="$E2E_OUT/editor-view.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"
echo "selection: inverse from the anchor to the cursor; screenshot: $artifact"

# Right without shift ends the selection, its one step going to the range's end, where the
# cursor stands: row 6 shows plain text again, the caret stays; a second Right moves it on.
xdotool key --clearmodifiers Right
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 6 1 6)" -le 300 ] && [ "$(cells_dark "$shot" 5 4 13)" -le 500 ]' ||
  fail "a move without shift did not end the selection ($(cells_dark "$shot" 6 1 6) dark pixels)"
until_caret 6 7 "ending the selection moved the caret off the range's end"
xdotool key --clearmodifiers Right
until_caret 6 8 "Right did not move the caret on"
echo "selection: a move without shift ended it"

# Backspace in column 1 of row 6 joins line 13 to line 12: one row (row 5, or row 6 when the
# view takes a line from above) then shows both texts.
xdotool mousemove $((wx + 5 + 5)) $((wy + 3 + 5 * LineHeight + LineHeight / 2)) click 1
until_caret 6 1 "the click did not put the caret in column 1 of row 6"
xdotool key --clearmodifiers BackSpace
joined() { [ "$(cells_dark "$shot" "$1" 15 26)" -ge 150 ]; }
wait_until 'screenshot "$shot" && { joined 5 || joined 6; }' ||
  fail "Backspace in column 1 did not join the line to the one above"
echo "backspace: in column 1 it joined the line to the one above"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: lines, scrolling, position, click, selection; screenshot $artifact"
