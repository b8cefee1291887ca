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
load_text_as_macros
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
