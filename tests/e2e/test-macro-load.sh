#!/usr/bin/env bash
# Macros > Load... of a text file that is not a macro file: the open dialog takes the file,
# Kestrin notes "Not a macro file: ..." in a box that Return answers, and then goes on:
# Windows > Macro Buttons shows the macro buttons. Ctrl+Q ends the program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
shot="$E2E_OUT/macro-load.png"
text_file="$E2E_OUT/notes.txt"
printf 'Some notes, not macros.\r\n' >"$text_file"

# The Macros menu is the eighth title; "Load..." is its first item.
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"
note_boxes
choose_at "$macros_x" 1
answer_file_dialog "Macros to LOAD:" "$text_file" "Macros > Load..."
answer_box "" "the note that notes.txt is not a macro file"
echo "note: Return answered \"Not a macro file\""

# The macro buttons have their client area at (556, 19) of the frame's client area.
dialog_units() {
  dx=$((fx + 556))
  dy=$((fy + bar + 19))
}
dialog_units
choose_with_mouse 5 2
until_shown '[ "$(dark_units "$shot" 5 "$(row 2)" 92 14)" -ge 20 ]' \
  "Windows > Macro Buttons did not show the Record button after the note"
echo "went on: Windows > Macro Buttons shows the macro buttons"

quit_with_key ctrl+q "quitting"
echo "PASS: a text file loaded as macros is noted, Return answers the note, Kestrin goes on"
