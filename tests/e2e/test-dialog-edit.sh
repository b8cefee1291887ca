#!/usr/bin/env bash
# Values typed into Kestrin's dialog: a click on the gain opens its field for typing (framed in
# red), a number typed there and RETURN store it, and the field and the status line show
# something new; the same for the trace's name in the "Name" field. A gain typed and then
# cancelled with ESC leaves the field and the status line as they were. The Notebook, saved
# through Notebook > Save As..., holds the status lines "Gain 30 dB" and "Name Probe" and
# nothing of the cancelled value. Ctrl+Q ends the program with code 0. The last screenshot is
# kept as dialog-edit.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"

dialog_units

shot="$E2E_OUT/dialog-edit.png"

# The gain's field, the name's field (in the "Settings" pane, shown at start) and the status
# line; each field with the frame around it.
gain_area="4 $(($(row 5) - 1)) 58 16"
name_area="147 $(($(row 4) - 1)) 46 16"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }

until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
# A click on the label "Offset" brings the dialog to the front first: the window events of
# that would end an edit at once.
input_until 'xdotool mousemove "$(ux 20)" "$(uy $(($(row 7) + 7)))" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5

# Clicks the field at unit ($1, $2) and waits until its area ($3, "x y w h") shows the red
# frame of a field being edited.
start_typing() {
  local x=$1 y=$2 area=$3
  xdotool mousemove "$(ux "$x")" "$(uy "$y")" click 1
  # shellcheck disable=SC2086
  until_shown '[ "$(red_units "$shot" $area)" -ge 20 ]' "a click at ($x, $y) opened no field for typing"
}

# shellcheck disable=SC2086
{
  gain_before=$(area_sum "$shot" $gain_area)
  name_before=$(area_sum "$shot" $name_area)
  status_before=$(area_sum "$shot" $status_area)

  start_typing 30 "$(($(row 5) + 7))" "$gain_area"
  xdotool type --clearmodifiers --delay 20 "30"
  xdotool key --clearmodifiers Return
  until_shown '[ "$(red_units "$shot" $gain_area)" -eq 0 ] &&
    [ "$(area_sum "$shot" $gain_area)" != "$gain_before" ] &&
    [ "$(area_sum "$shot" $status_area)" != "$status_before" ]' \
    "the typed gain did not show in its field and the status line"
  echo "gain: 30 typed and accepted with RETURN; the field and the status line changed"
  status_gain=$(area_sum "$shot" $status_area)

  start_typing 170 "$(($(row 4) + 7))" "$name_area"
  xdotool type --clearmodifiers --delay 20 "Probe"
  xdotool key --clearmodifiers Return
  until_shown '[ "$(red_units "$shot" $name_area)" -eq 0 ] &&
    [ "$(area_sum "$shot" $name_area)" != "$name_before" ] &&
    [ "$(area_sum "$shot" $status_area)" != "$status_gain" ]' \
    "the typed name did not show in its field and the status line"
  echo "name: Probe typed and accepted with RETURN; the field and the status line changed"
  status_name=$(area_sum "$shot" $status_area)
  # The gain's field as its edit left it, from a screenshot taken after the click on the name
  # was handled: right after RETURN the status line may already show the new gain while the
  # field still shows the typed "30" without its unit.
  gain_typed=$(area_sum "$shot" $gain_area)

  start_typing 30 "$(($(row 5) + 7))" "$gain_area"
  xdotool type --clearmodifiers --delay 20 "5"
  xdotool key --clearmodifiers Escape
  until_shown '[ "$(red_units "$shot" $gain_area)" -eq 0 ] &&
    [ "$(area_sum "$shot" $gain_area)" = "$gain_typed" ]' \
    "ESC did not bring the gain's field back to 30"
  [ "$(area_sum "$shot" $status_area)" = "$status_name" ] || fail "ESC changed the status line"
  echo "ESC: the gain's field shows 30 again and the status line is unchanged"
}

# The status lines, seen in the Notebook saved through Notebook > Save As...
saved="$E2E_OUT/notes.txt"
save_notebook_as "$saved"
tr -d '\r' <"$saved" >"$E2E_OUT/notes-lines.txt"
grep -qxF "Gain 30 dB" "$E2E_OUT/notes-lines.txt" || fail "no status line \"Gain 30 dB\" in the Notebook"
grep -qxF "Name Probe" "$E2E_OUT/notes-lines.txt" || fail "no status line \"Name Probe\" in the Notebook"
[ "$(grep -c '^Gain ' "$E2E_OUT/notes-lines.txt")" -eq 1 ] || fail "the cancelled gain was reported"
echo "notebook: the status lines of both typed values, none of the cancelled one"

quit_with_key ctrl+q "quitting"
echo "PASS: a number and a text typed into the dialog were stored and reported; ESC kept the old value; exit code 0"
