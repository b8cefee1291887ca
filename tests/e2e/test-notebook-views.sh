#!/usr/bin/env bash
# What Kestrin's Notebook shows. At start its menu's Line Numbers item is ticked, as the line
# numbers are shown (Buffered Output is ticked, Clear when Saved not), and so is Tools > Show
# Cursor Position, which switches the same display: choosing either item sets both ticks.
# Tools > List Buffers and
# the tool command "ldir /Shell" write their listings into it and bring it to the front: each
# time, the last with the Notebook in front already, it shows the listing's last lines from column 1 (their kilobytes in columns 5 to 8), not
# an empty window nor a view scrolled to the right. A file named on the command line, whose
# buffer lists last with its long file path, makes the listing's last line wider than the
# window. At each size the Font Size dialog offers, the status line stays in the bottom band,
# drawn as at 12 points. Ctrl+Q ends Kestrin with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
file="$E2E_OUT/zz-listed-last.txt"
printf 'listed last\r\n' >"$file"
start_kestrin "$exe" "$(windows_path "$file")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null

# The Notebook's client area begins at (20, 498) of the frame's client area; its cells are the
# Shell window's (10 x 18 pixels from (5, 3)), three rows above its status band.
nx=$((fx + 20))
ny=$((fy + bar + 498))
shot="$E2E_OUT/views.png"
# The dark pixels of the Notebook's cells in columns $2 to $3 of row $1, in a new screenshot.
notebook_dark() {
  screenshot "$shot"
  crop_shot "$shot" $((($3 - $2 + 1) * CellWidth))x$LineHeight+$((nx + 5 + ($2 - 1) * CellWidth))+$((ny + 3 + ($1 - 1) * LineHeight)) \
    "$E2E_OUT/notebook-cells.png"
  count_dark "$E2E_OUT/notebook-cells.png"
}

# Notebook is the seventh title. Its items are 16 pixels high from 3 below the bar, separators
# 8; a tick stands 14 to 26 pixels left of the title's middle.
notebook_x=$(title_x 7)
[ -n "$notebook_x" ] || fail "no Notebook menu on the bar"
# The dark pixels of the tick place of item $1, below $2 separators, in screenshot $shot; the
# place begins $3 pixels left of the title's middle (26 for the Notebook menu).
tick_dark() {
  local y
  y=$(menu_item_y "$1" "$2")
  crop_shot "$shot" 12x10+$((${4:-$notebook_x} - ${3:-26}))+$((y - 5)) "$E2E_OUT/tick.png"
  count_dark "$E2E_OUT/tick.png"
}
menu_open() { screenshot "$shot" && [ "$(tick_dark 10 1)" -ge 10 ]; }
input_until 'xdotool mousemove "$notebook_x" $((fy + bar / 2)) click 1' 'wait_until menu_open 20' ||
  fail "the Notebook menu did not open with Buffered Output ticked"
[ "$(tick_dark 6 1)" -eq 0 ] || fail "Clear when Saved is ticked at start"
[ "$(tick_dark 9 1)" -ge 10 ] || fail "Line Numbers is not ticked at start, though the line numbers show"
# The first Escape closes the menu, the second leaves the menu bar.
xdotool key --clearmodifiers Escape Escape
wait_until '! menu_open' 50 || fail "Escape did not close the Notebook menu"
echo "start: Line Numbers ticked, as Buffered Output; Clear when Saved not"

# Tools > Show Cursor Position (its tenth item, below four separators) switches the same
# display: ticked at start as well; choosing it takes the Notebook's tick away, and Notebook >
# Line Numbers brings both back.
tools_x=$(title_x 11)
[ -n "$tools_x" ] || fail "no Tools menu on the bar"
position_ticked() { screenshot "$shot" && [ "$(tick_dark 10 4 16 "$tools_x")" -ge 10 ]; }
input_until 'xdotool mousemove "$tools_x" $((fy + bar / 2)) click 1' 'wait_until position_ticked 20' ||
  fail "the Tools menu did not open with Show Cursor Position ticked, though the line numbers show"
xdotool mousemove $((tools_x + 10)) "$(menu_item_y 10 4)" click 1
wait_until '! position_ticked' 50 || fail "choosing Show Cursor Position did not close the Tools menu"
input_until 'xdotool mousemove "$notebook_x" $((fy + bar / 2)) click 1' 'wait_until menu_open 20' ||
  fail "the Notebook menu did not open after Show Cursor Position"
[ "$(tick_dark 9 1)" -eq 0 ] || fail "Line Numbers is still ticked after Show Cursor Position switched them off"
xdotool mousemove $((notebook_x + 10)) "$(menu_item_y 9 1)" click 1
wait_until '! menu_open' 50 || fail "choosing Line Numbers did not close the Notebook menu"
input_until 'xdotool mousemove "$tools_x" $((fy + bar / 2)) click 1' 'wait_until position_ticked 20' ||
  fail "Show Cursor Position is not ticked after Line Numbers switched them on"
xdotool key --clearmodifiers Escape Escape
wait_until '! position_ticked' 50 || fail "Escape did not close the Tools menu"
echo "Show Cursor Position and Line Numbers tick together, whichever is chosen"

# A listing's last rows, each holding text, and in row $1 an entry whose kilobytes stand in
# columns 5 to 8 ("  NNkb").
listing_shown() {
  [ "$(notebook_dark "$1" 5 8)" -ge 40 ] && [ "$(notebook_dark 1 1 40)" -ge 100 ] &&
    [ "$(notebook_dark 2 1 40)" -ge 100 ] && [ "$(notebook_dark 3 1 40)" -ge 100 ]
}
rows_seen() { echo "rows: $(notebook_dark 1 1 40) $(notebook_dark 2 1 40) $(notebook_dark 3 1 40), row $1's kilobytes: $(notebook_dark "$1" 5 8)"; }

# Tools is the eleventh title: List Buffers its third item, below one separator.
choose_with_mouse 11 3 1
wait_until 'listing_shown 3' 100 ||
  fail "after Tools > List Buffers the Notebook does not show the listing from column 1 ($(rows_seen 3))"
cp "$shot" "$E2E_OUT/list-buffers.png"
echo "Tools > List Buffers: the Notebook shows the listing's end from column 1"

# Tool Command... is the eighteenth item, below seven separators.
tool_line() {
  note_boxes
  choose_with_mouse 11 18 7
  answer_box "$1" "Tool Command... for '$1'"
}
tool_line "ldir /Shell"
# Its last row is "/Shell/ScratchHeap", whose zone has no blocks; the List's row above it has.
wait_until 'listing_shown 2' 100 ||
  fail "after the tool command ldir /Shell the Notebook does not show the listing from column 1 ($(rows_seen 2))"
echo "Tool Command... ldir /Shell: the Notebook shows the listing's end from column 1"

# Once more with the Notebook in front already: nothing activates it anew.
choose_with_mouse 11 3 1
wait_until 'listing_shown 3' 100 ||
  fail "after Tools > List Buffers with the Notebook in front it does not show the listing from column 1 ($(rows_seen 3))"
echo "Tools > List Buffers, the Notebook in front: the listing's end from column 1"

# At every size the font dialog offers, the status band at the Notebook's bottom shows the
# position: in the window's font below 15 points, above in the band's own, pixel for pixel as
# at the start's 12 points. The
# window grows to keep three rows, so its bottom strip is found anew: its top line is the first
# pixel, 2 pixels inside the client area's left edge, that is not white, from 30 pixels below
# the client area's top (the file's window covers its top rows; it only grows).
strip_top() {
  convert "$shot" -crop 1x$((738 - ny))+$((nx + 2))+$((ny + 30)) +repage txt:- 2>/dev/null |
    awk -F'[:,]' '/^[0-9]/ && !/#FFFFFF/ {print $2 + 30; exit}'
}
# The strip's first 200 pixels below its line, where the band lies, of screenshot $shot into the
# file $1.
band_crop() {
  local top
  top=$(strip_top)
  [ -n "$top" ] || return 1
  crop_shot "$shot" 200x15+$((nx + 2))+$((ny + top + 1)) "$1"
}
# Where the Notebook lies, whichever way it grew, into the file $1.
first_row() { crop_shot "$shot" 400x$((768 - fy - bar))+$((nx + 5))+$((fy + bar)) "$1"; }
screenshot "$shot"
band_crop "$E2E_OUT/band-12.png" || fail "the Notebook's bottom was not found"
[ "$(count_dark "$E2E_OUT/band-12.png")" -ge 30 ] || fail "the Notebook's status band shows no position at start"
first_row "$E2E_OUT/row-before.png"
# Each size far enough from the one before that the text is drawn otherwise.
for size in 8 14 9 16 10 18 11 20 22 24 26 28 48 36 72 12; do
  # Font Size... is the twelfth item, below two separators; the size is typed into the font
  # dialog's Size field (Alt+S).
  choose_with_mouse 7 12 2
  dialog=""
  wait_until 'dialog=$(xdotool search --onlyvisible --name "^Font$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100 ||
    fail "Notebook > Font Size... showed no font dialog"
  xdotool windowfocus "$dialog" 2>/dev/null
  wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]' 50
  xdotool key --clearmodifiers alt+s
  xdotool type --clearmodifiers --delay 20 "$size"
  xdotool key --clearmodifiers Return
  wait_until '! xdotool search --onlyvisible --name "^Font$" >/dev/null 2>&1' 100 ||
    fail "the font dialog did not close at $size points"
  # The Notebook drawn anew at the size, then the band as at 12 points.
  wait_until 'screenshot "$shot" && first_row "$E2E_OUT/row-now.png" && [ "$(pixels_differ "$E2E_OUT/row-before.png" "$E2E_OUT/row-now.png")" -gt 0 ]' 100 ||
    fail "the Notebook was not drawn anew at $size points"
  cp "$E2E_OUT/row-now.png" "$E2E_OUT/row-before.png"
  if [ "$size" -lt 15 ]; then
    wait_until 'screenshot "$shot" && band_crop "$E2E_OUT/band-$size.png" && [ "$(count_dark "$E2E_OUT/band-$size.png")" -ge 20 ]' 50 ||
      fail "at $size points the status band shows no position"
  else
    wait_until 'screenshot "$shot" && band_crop "$E2E_OUT/band-$size.png" && [ "$(pixels_differ "$E2E_OUT/band-12.png" "$E2E_OUT/band-$size.png")" -eq 0 ]' 50 ||
      fail "at $size points the status band does not show the position as at 12 points"
  fi
done
echo "font sizes 8 to 72: the status line in the band at each, from 16 points on as at 12"

quit_with_key ctrl+q Ctrl+Q
echo "PASS"
