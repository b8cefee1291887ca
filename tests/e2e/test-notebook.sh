#!/usr/bin/env bash
# Kestrin's Notebook: it opens below the Shell window with Kestrin's start line while the Shell
# window stays in front. A click on it brings it forward; a key typed then goes to it once and
# not to the Shell window, and F5 does nothing there. A click on the Shell window brings that
# back, and its keys and Clear Screen (Ctrl+L) work on Kestrin's text again. Clear Screen logs a
# line, which appears in the Notebook, and so does the name answered to Trace > Name....
# The Notebook's close box hides it; Notebook > Open Notebook, chosen with the keyboard, brings
# it back with its text; behind the Shell window again it shows the line logged last. Ctrl+Q
# ends the program with code 0. The last screenshot is kept as notebook.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# The Notebook's client area begins at (20, 498) of the frame's client area; its cells are the
# Shell window's (10 x 18 pixels from (5, 3)).
nx=$((fx + 20))
ny=$((fy + bar + 498))
terminal_caption="$((fx + 300)) $((wy - 10))"
notebook_caption="$((fx + 300)) $((ny - 10))"
notebook_close="$((fx + 536 - 11)) $((ny - 10))"
# The point of cell (row $1, column $2) of the Notebook.
cell_point() { echo "$((nx + 5 + ($2 - 1) * CellWidth + 5)) $((ny + 3 + ($1 - 1) * LineHeight + 9))"; }
# The Notebook's cells in columns $3 to $4 of row $2 of screenshot $1, written to $5.
notebook_cells() {
  crop_shot "$1" $((($4 - $3 + 1) * CellWidth))x$LineHeight+$((nx + 5 + ($3 - 1) * CellWidth))+$((ny + 3 + ($2 - 1) * LineHeight)) "$5"
}
notebook_dark() {
  notebook_cells "$1" "$2" "$3" "$4" "$E2E_OUT/notebook-cells.png"
  count_dark "$E2E_OUT/notebook-cells.png"
}
# How many of the columns $3 to $4 of row $2 hold dark pixels.
inked_cells() {
  local column n=0
  for ((column = $3; column <= $4; column++)); do
    [ "$(notebook_dark "$1" "$2" "$column" "$column")" -gt 0 ] && n=$((n + 1))
  done
  echo "$n"
}

shot="$E2E_OUT/notebook.png"
fresh() { screenshot "$shot"; }

# The start line "Kestrin started dd-Mon-yyyy hh:mm:ss" (36 characters) on the first row.
caption_active $terminal_caption || fail "the Shell window is not in front at start"
wait_until 'fresh && [ "$(notebook_dark "$shot" 1 1 36)" -ge 300 ] && [ "$(notebook_dark "$shot" 2 1 40)" -eq 0 ]' ||
  fail "the Notebook does not show the start line alone"
echo "start: the Notebook shows the start line, the Shell window is in front"

# A click behind the start line brings the Notebook forward with its cursor at the line's end;
# an x typed then moves it (and its caret) on to column 38, the x shows there once, and the
# Shell window's lines stay as they were.
shell_before=$(darkest_lines shell-before 6)
xdotool mousemove $(cell_point 1 45) click 1
wait_until "caption_active $notebook_caption" || fail "a click on the Notebook did not bring it forward"
caption_active $terminal_caption && fail "the Shell window still shows in front with the Notebook"
xdotool type --clearmodifiers x
wait_until 'fresh && [ "$(notebook_dark "$shot" 1 38 38)" -ge 100 ]' ||
  fail "the x typed into the Notebook did not move its cursor"
# F5 is the Notebook's to ignore: the keypad editor would report it on the status line.
band="300x14+$((nx + 2))+$((ny + 76 - 15))"
crop_shot "$shot" "$band" "$E2E_OUT/band-before.png"
xdotool key --clearmodifiers F5
sleep 0.5
fresh
crop_shot "$shot" "$band" "$E2E_OUT/band-after.png"
[ "$(pixels_differ "$E2E_OUT/band-before.png" "$E2E_OUT/band-after.png")" -eq 0 ] ||
  fail "F5 typed into the Notebook changed its status line"
xdotool mousemove $terminal_caption click 1
wait_until "caption_active $terminal_caption" || fail "a click on the Shell window did not bring it back"
sleep 0.5
fresh
[ "$(inked_cells "$shot" 1 37 50)" -eq 1 ] ||
  fail "the x typed into the Notebook shows in $(inked_cells "$shot" 1 37 50) cells, not one"
shell_after=$(darkest_lines shell-after 6)
[ "$shell_after" -le $((shell_before + 30)) ] ||
  fail "the key typed into the Notebook reached the Shell window ($shell_before, $shell_after)"
echo "front: the Notebook came forward and took the key once; the Shell window came back"

# Back in front, the Shell window edits Kestrin's text again: typed keys show there, and Clear
# Screen (Ctrl+L) empties it and logs "Screen cleared" (14 characters) on the Notebook's second
# row.
typed=0
wait_until 'xdotool type --clearmodifiers --delay 20 xxxxxxxxxx; typed=$(darkest_lines typed 4); [ $((typed - shell_after)) -ge 100 ]' 5 ||
  fail "keys typed into the Shell window after the Notebook did not show there ($shell_after, $typed)"
fresh
[ "$(inked_cells "$shot" 1 37 50)" -eq 1 ] || fail "keys typed into the Shell window reached the Notebook"
xdotool key --clearmodifiers ctrl+l
wait_until 'fresh && [ "$(notebook_dark "$shot" 2 1 14)" -ge 100 ]' || fail "Clear Screen logged no line"
cleared=0
wait_until 'cleared=$(darkest_lines cleared 3); [ "$cleared" -le $((shell_before - 100)) ]' 10 ||
  fail "Clear Screen did not clear the Shell window (dark pixels $cleared, $shell_before at start)"
echo "log: the Shell window took keys again; Clear Screen cleared it and wrote its line into the Notebook"

# Trace > Name... asks for the trace's name (a box without a title): typed over the name
# offered and confirmed with Return, it is logged as "Trace named Probe" (17 characters) on the
# third row.
untitled() { xdotool search --onlyvisible --name '^$' 2>/dev/null | wc -l; }
boxes=$(untitled)
choose_with_mouse 6 1
wait_until '[ "$(untitled)" -gt "$boxes" ]' || fail "Trace > Name... asked nothing"
sleep 0.3
xdotool type --clearmodifiers --delay 20 Probe
xdotool key --clearmodifiers Return
wait_until 'fresh && [ "$(notebook_dark "$shot" 3 1 17)" -ge 100 ]' || fail "the name answered was not logged"
cp "$shot" "$E2E_OUT/logged.png"
echo "question: Trace > Name... took the name typed and logged it"

# The close box hides the Notebook: the frame's grey shows where it was. Notebook > Open
# Notebook (its last item: Alt+N, Up, Return) shows it again in front, with its three lines.
notebook_area="500x70+$((nx + 2))+$((ny + 2))"
grey=0
xdotool mousemove $(cell_point 3 30) click 1
wait_until "caption_active $notebook_caption" || fail "the Notebook did not come forward to be closed"
xdotool mousemove $notebook_close click 1
wait_until 'grey=$(shot_colour hidden "$notebook_area" "128,128,128"); [ "${grey:-0}" -ge 30000 ]' ||
  fail "the close box did not hide the Notebook (grey $grey)"
echo "close box: the Notebook is hidden"
xdotool key --clearmodifiers alt+n
sleep 0.5
xdotool key --clearmodifiers Up Return
wait_until "caption_active $notebook_caption" || fail "Open Notebook did not bring the Notebook back in front"
# Row $1 of the Notebook now shows what it showed once the name was logged.
row_kept() {
  notebook_cells "$shot" "$1" 1 49 "$E2E_OUT/now.png"
  notebook_cells "$E2E_OUT/logged.png" "$1" 1 49 "$E2E_OUT/then.png"
  [ "$(pixels_differ "$E2E_OUT/now.png" "$E2E_OUT/then.png")" -eq 0 ]
}
wait_until 'fresh; row_kept 1 && row_kept 2 && row_kept 3' || fail "the Notebook came back without its lines"
echo "open: Open Notebook brought the Notebook back with its lines"

xdotool mousemove $terminal_caption click 1
wait_until "caption_active $terminal_caption" || fail "the Shell window did not come back in front"

# Behind the Shell window the Notebook follows its end: Windows > Plot logs a fourth line, the
# lines move up one row and "Plot shown" takes the last.
choose_with_mouse 5 1
moved() {
  notebook_cells "$shot" 2 1 49 "$E2E_OUT/now.png"
  notebook_cells "$E2E_OUT/logged.png" 3 1 49 "$E2E_OUT/then.png"
  [ "$(pixels_differ "$E2E_OUT/now.png" "$E2E_OUT/then.png")" -eq 0 ]
}
wait_until 'fresh && moved && [ "$(notebook_dark "$shot" 3 1 10)" -ge 100 ]' ||
  fail "the Notebook behind the Shell window did not show the line logged last"
echo "end: the Notebook behind the Shell window shows the line logged last"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: the Notebook shows Kestrin's log, comes forward, hides and opens again; exit code 0"
