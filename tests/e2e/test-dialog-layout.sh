#!/usr/bin/env bash
# Kestrin's dialog re-laid at run time: with caps lock on, a control-click on the label "Offset"
# opens the configuration editor "ModConfig" on it; its left edge, width and text are typed into
# the editor and Done applies them. Windows > Store Layout writes Kestrin.dia (the header and one
# record per item, the label's with its new text); Kestrin started again loads it and draws the
# label where it was moved, with its new text, and Windows > Load Layout puts it back there after
# another move. The editor's WMF button saves a picture of the dialog that ImageMagick renders
# with the dialog's items in it. The last screenshot is kept as dialog-layout.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"
dialog_units

shot="$E2E_OUT/dialog-layout.png"
layout="$E2E_OUT/Kestrin.dia"
rm -f "$layout"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
# The label "Offset" and the room left of the offset's number, where it is moved within.
label_area="0 $(row 7) 47 14"

until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
input_until 'xdotool mousemove "$(ux 20)" "$(uy $(($(row 7) + 7)))" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5
# shellcheck disable=SC2086
label_before=$(area_sum "$shot" $label_area)

open_editor
echo "editor: opened on the label by a control-click with caps lock"
# Rect l (item 8, left 104, top 8, 40 x 16) and w (item 12, left 246) and the text's position
# l (item 16, top 29) in pixels, values that stay whole pixels when stored in layout units;
# the text field (item 22, left 84, top 50, 110 x 16).
type_field 124 16 1
type_field 266 16 40
type_field 124 37 6
type_field 139 58 Moved
xdotool mousemove "$(mux 437)" "$(muy 151)" click 1
until_shown '[ "$(done_dark "$shot")" -lt 40 ]' "Done did not close the editor"
sleep 0.5
# shellcheck disable=SC2086
label_done=$(area_sum "$shot" $label_area)
[ "$label_done" != "$label_before" ] || fail "Done did not redraw the label moved and renamed"
echo "editor: Done moved the label and gave it the text Moved"

choose_with_mouse 5 5
wait_until '[ -f "$layout" ]' 100 || fail "Windows > Store Layout wrote no Kestrin.dia"
sleep 0.5
size=$(stat -c %s "$layout")
[ $(((size - 512) % 312)) -eq 0 ] && [ "$size" -gt 512 ] || fail "Kestrin.dia is $size bytes"
grep -q "offsetlabel" "$layout" && grep -q "Moved" "$layout" ||
  fail "Kestrin.dia holds no record of the label with its new text"
echo "store: Kestrin.dia of $size bytes holds the label's record with the text Moved"

quit_with_key ctrl+q "quitting after storing the layout"
open_kestrin "$exe"
dialog_units
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn after the restart"
sleep 1
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $label_area)" = "$label_done" ]' \
  "after the restart the label is not where it was moved, with its new text"
echo "restart: the label is drawn where it was moved, with its new text"

# Moved again, then Windows > Load Layout puts it back where the file has it.
input_until 'xdotool mousemove "$(ux 120)" "$(uy 165)" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5
open_editor
type_field 124 16 12
xdotool mousemove "$(mux 437)" "$(muy 151)" click 1
until_shown '[ "$(done_dark "$shot")" -lt 40 ]' "Done did not close the editor"
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $label_area)" != "$label_done" ]' "the label did not move again"
choose_with_mouse 5 6
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $label_area)" = "$label_done" ]' \
  "Windows > Load Layout did not put the label back where Kestrin.dia has it"
echo "load: Windows > Load Layout put the label back where the file has it"

# The WMF button: a picture of the dialog, read by ImageMagick.
input_until 'xdotool mousemove "$(ux 120)" "$(uy 165)" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5
open_editor
xdotool mousemove "$(mux 42)" "$(muy 151)" click 1
answer_file_dialog "Name of picture file:" "$E2E_OUT/dialog.wmf" "the WMF button"
wait_until '[ -f "$E2E_OUT/dialog.WMF" ]' 100 || fail "no picture dialog.WMF was written"
sleep 0.5
convert "$E2E_OUT/dialog.WMF" "$E2E_OUT/dialog-wmf.png" 2>"$E2E_OUT/convert.log" ||
  fail "ImageMagick cannot read the picture: $(cat "$E2E_OUT/convert.log")"
ink=$(count_dark "$E2E_OUT/dialog-wmf.png")
width=$(identify -format '%w' "$E2E_OUT/dialog-wmf.png")
[ "${ink:-0}" -ge 300 ] || fail "the picture shows no items ($ink dark pixels)"
echo "picture: dialog.WMF renders ${width} pixels wide with $ink dark pixels of items"
xdotool mousemove "$(mux 358)" "$(muy 151)" click 1
sleep 0.5

quit_with_key ctrl+q "quitting"
echo "PASS: an item re-laid with the configuration editor is stored in Kestrin.dia and loaded at the next start; the WMF button saves a picture of the dialog; exit code 0"
