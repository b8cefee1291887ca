#!/usr/bin/env bash
# Kestrin's dialog re-laid at run time: with caps lock on, a control-click on the label "Offset"
# The configuration editor's Cancel undoes what Update showed: with caps lock, a control-click
# on the label "Offset" opens the editor; its left edge is typed and Update moves the label;
# Esc (Cancel) puts it back where it was, and Windows > Store Layout writes the same file as
# before the editor opened.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"
dialog_units
shot="$E2E_OUT/config-cancel.png"
layout="$E2E_OUT/Kestrin.dia"
rm -f "$layout"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
label_area="0 $(row 7) 47 14"

store_layout() {
  rm -f "$layout"
  choose_with_mouse 5 5
  wait_until '[ -f "$layout" ] && [ $((($(stat -c %s "$layout") - 512) % 312)) -eq 0 ]' 100 ||
    fail "Windows > Store Layout wrote no whole Kestrin.dia ($1)"
}

until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
store_layout "before the editor"
cp "$layout" "$E2E_OUT/before.dia"
input_until 'xdotool mousemove "$(ux 20)" "$(uy $(($(row 7) + 7)))" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
sleep 0.5
# shellcheck disable=SC2086
label_before=$(area_sum "$shot" $label_area)

open_editor
echo "editor: opened on the label by a control-click with caps lock"
# Rect l (item 8, left 104, top 8); Update (item 3, left 249, top 142, 68 x 18).
type_field 124 16 1
xdotool mousemove "$(mux 283)" "$(muy 151)" click 1
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $label_area)" != "$label_before" ]' "Update did not move the label"
echo "editor: Update moved the label"
xdotool key --clearmodifiers Escape
until_shown '[ "$(done_dark "$shot")" -lt 40 ]' "Esc did not close the editor"
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $label_area)" = "$label_before" ]' \
  "after Cancel the label is not back where it was"
echo "cancel: the label is back where it was"

store_layout "after Cancel"
cmp -s "$layout" "$E2E_OUT/before.dia" || fail "after Cancel Store Layout wrote another layout than before the editor"
echo "store: the layout is the one stored before the editor opened"

quit_with_key ctrl+q "quitting"
echo "PASS: the configuration editor's Cancel undoes what Update showed; exit code 0"
