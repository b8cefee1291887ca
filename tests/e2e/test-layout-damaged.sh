#!/usr/bin/env bash
# A damaged Kestrin.dia is refused, never half taken. Windows > Store Layout writes the layout;
# with every 20th byte of the file flipped, Kestrin started again opens its dialog with its own
# layout (the dialog is drawn, not gone) and the Notebook names the file with its reason and
# "defaults used". Cut to half its size, Windows > Load Layout shows a note and the Notebook
# says the layout was not loaded; the file is left as it was.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
layout="$E2E_OUT/Kestrin.dia"
rm -f "$layout"
shot="$E2E_OUT/layout-damaged.png"
startup=$(windows_path "$E2E_OUT/")
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }

# The Notebook's lines, saved through Notebook > Save As... into $1, without CRs.
notebook_lines() {
  rm -f "$1"
  save_notebook_as "$1"
  tr -d '\r' <"$1"
}

open_kestrin "$exe" focus
dialog_units
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
choose_with_mouse 5 5
wait_until '[ -f "$layout" ] && [ $(($(stat -c %s "$layout") % 312)) -eq $((512 % 312)) ]' 100 ||
  fail "Windows > Store Layout wrote no whole Kestrin.dia"
size=$(stat -c %s "$layout")
quit_with_key ctrl+q "quitting after storing the layout"

python3 - "$layout" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for at in range(19, len(data), 20):
    data[at] ^= 0xFF
open(path, "wb").write(data)
PY
echo "damage: every 20th byte of Kestrin.dia ($size bytes) flipped"

open_kestrin "$exe" focus
dialog_units
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "with a damaged Kestrin.dia the dialog was not drawn at start"
expected="${startup}Kestrin.dia could not be used (damaged header): defaults used"
notebook_lines "$E2E_OUT/start.txt" | grep -qixF "$expected" ||
  fail "the Notebook does not say \"$expected\": $(grep -i 'dia' "$E2E_OUT/start.txt")"
echo "start: the dialog opened with its own layout; the Notebook says \"$expected\""

head -c $((size / 2)) "$layout" >"$layout.half" && mv "$layout.half" "$layout"
note_boxes
choose_with_mouse 5 6
answer_box "" "the note that Kestrin.dia cannot be loaded"
notebook_lines "$E2E_OUT/load.txt" | grep -qixF "Layout not loaded from ${startup}Kestrin.dia" ||
  fail "the Notebook does not say the layout was not loaded: $(grep -i layout "$E2E_OUT/load.txt")"
[ "$(stat -c %s "$layout")" -eq $((size / 2)) ] || fail "the refused Kestrin.dia was changed"
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "after the refused load the dialog is not drawn"
echo "load: a Kestrin.dia cut to half its size is refused with a note and a Notebook line"

quit_with_key ctrl+q "quitting"
echo "PASS: damaged layout files are refused with their reason, at start and from the menu; exit code 0"
