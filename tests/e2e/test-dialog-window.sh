#!/usr/bin/env bash
# Kestrin's dialog as a window, and the boxes it asks through. A recording stored through the
# store question goes where the index typed into it says: Macros > Start Recording, a click on
# "Hold", Macros > Stop Recording, "2" typed over the offered index and RETURN, a name: the
# second macro button shows the name, the first stays empty. The dialog's minimise box
# minimises it at one click and its close box hides it; Windows > Dialog shows it again each
# time. Text that xclip put on the X clipboard pastes into the "Name" field with Ctrl+V. The
# Notebook, saved through Notebook > Save As..., holds "Dialog hidden", "Dialog shown" and the
# pasted name. Ctrl+Q ends the program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

XCLIP_PID=""
stop_xclip() { [ -n "$XCLIP_PID" ] && kill "$XCLIP_PID" 2>/dev/null; }

e2e_begin
trap 'stop_xclip; e2e_end' EXIT
open_kestrin "$exe" focus
dialog_units

shot="$E2E_OUT/dialog-window.png"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"

# The macro buttons, at (556, 19) of the frame's client area: the first two buttons' texts.
mx() { echo $((fx + 556 + $(scaled "$1"))); }
my() { echo $((fy + bar + 19 + $(scaled "$1"))); }
button_text() {
  crop_shot "$1" "$(scaled 62)x$(scaled 8)+$(mx "$2")+$(my $(($(row 0) + 3)))" "$1.button.png"
  count_dark "$1.button.png"
}
record_button() {
  crop_shot "$1" "$(scaled 92)x$(scaled 14)+$(mx 5)+$(my "$(row 2)")" "$1.record.png"
  count_dark "$1.record.png"
}
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"
choose_with_mouse 5 2
until_shown '[ "$(record_button "$shot")" -ge 20 ]' "Windows > Macro Buttons did not show the buttons"
sleep 0.5
screenshot "$shot"
first_empty=$(button_text "$shot" 20)
second_empty=$(button_text "$shot" 119)

# Recorded: one click on "Hold"; stored as macro 2, typed over the offered 1.
choose_at "$macros_x" 4
sleep 0.5
xdotool mousemove "$(ux 51)" "$(uy $(($(row 1) + 7)))" click 1
sleep 0.5
note_boxes
choose_at "$macros_x" 4
answer_box 2 "the store question"
answer_box Two "the name question"
until_shown '[ "$(button_text "$shot" 119)" -ge $((second_empty + 20)) ]' \
  "the recording typed to index 2 did not show on the second macro button"
[ "$(button_text "$shot" 20)" -le $((first_empty + 5)) ] || fail "the first macro button changed"
echo "macro index: 2 typed into the store question stored the recording as macro 2"

# The dialog's caption boxes, right in its caption above the client area's top right corner:
# close, maximise, minimise, 11, 29 and 45 pixels left of the corner.
caption_y=$((dy - 11))
minimise_x=$(($(ux 200) - 45))
close_x=$(($(ux 200) - 11))
gone() { [ "$(linear_dot "$shot")" -le 1 ] && [ "$(dark_units "$shot" 5 "$(row 0)" 92 14)" -le 1 ]; }

xdotool mousemove "$minimise_x" "$caption_y" click 1
until_shown 'gone' "one click on the minimise box did not minimise the dialog" 30
echo "minimise: one click minimised the dialog"
choose_with_mouse 5 4
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "Windows > Dialog did not show the minimised dialog again"
echo "Windows > Dialog: the dialog shows again"
sleep 0.5

xdotool mousemove "$close_x" "$caption_y" click 1
until_shown 'gone' "the close box did not hide the dialog" 30
echo "close box: the dialog was hidden"
choose_with_mouse 5 4
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "Windows > Dialog did not show the hidden dialog again"
echo "Windows > Dialog: the dialog shows again"
sleep 0.5

# Text from the X clipboard pasted into the name's field with Ctrl+V, then RETURN.
pasted="Pasted"
printf '%s' "$pasted" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
XCLIP_PID=$!
wait_until '[ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$pasted" ]' ||
  fail "xclip did not take the X clipboard"
# A click on the label "Offset" brings the dialog to the front first.
input_until 'xdotool mousemove "$(ux 20)" "$(uy $(($(row 7) + 7)))" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5
name_area="147 $(($(row 4) - 1)) 46 16"
# shellcheck disable=SC2086
{
  xdotool mousemove "$(ux 170)" "$(uy $(($(row 4) + 7)))" click 1
  until_shown '[ "$(red_units "$shot" $name_area)" -ge 20 ]' "a click on the name opened no field for typing"
  xdotool key --clearmodifiers ctrl+v
  sleep 0.5
  xdotool key --clearmodifiers Return
  until_shown '[ "$(red_units "$shot" $name_area)" -eq 0 ]' "RETURN did not end the name's edit"
}

saved="$E2E_OUT/notes.txt"
save_notebook_as "$saved"
tr -d '\r' <"$saved" >"$E2E_OUT/notes-lines.txt"
grep -qxF "Dialog hidden" "$E2E_OUT/notes-lines.txt" || fail "no line \"Dialog hidden\" in the Notebook"
grep -qxF "Dialog shown" "$E2E_OUT/notes-lines.txt" || fail "no line \"Dialog shown\" in the Notebook"
grep -qxF "Name $pasted" "$E2E_OUT/notes-lines.txt" ||
  fail "the name was not \"$pasted\" after Ctrl+V: $(grep '^Name ' "$E2E_OUT/notes-lines.txt")"
echo "paste: Ctrl+V put the X clipboard's \"$pasted\" into the name"

quit_with_key ctrl+q "quitting"
echo "PASS: a typed macro index, one-click minimise, the close box and a paste from the X clipboard; exit code 0"
