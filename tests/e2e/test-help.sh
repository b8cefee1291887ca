#!/usr/bin/env bash
# Help > Tool Tips (Ctrl+Y) switches the tool tips on: the mouse resting on the dialog's Apply
# button brings up the Help window below and right of it, white with dark text; with Control
# held the window shows the item's name and the mouse position instead; moved off the items,
# the tip goes. Kestrin found its help file beside Kestrin.exe. The program ends with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
dialog_units

# The middle of the Apply button (units 5 to 97 across, 8 to 22 down) and the tip's place.
mx=$(ux 50)
my=$(uy 15)
tip="$(scaled 80)x$(scaled 20)+$((mx + 20))+$((my + 6))"
tip_shot() {
  screenshot "$E2E_OUT/help.png"
  crop_shot "$E2E_OUT/help.png" "$tip" "$E2E_OUT/tip.png"
}
tip_white() { tip_shot && count_colour "$E2E_OUT/tip.png" "255,255,255"; }
area=$(($(scaled 80) * $(scaled 20)))

xdotool mousemove "$mx" "$my"
sleep 0.5
tip_shot
before=$(image_sum "$E2E_OUT/tip.png")

# Ctrl+Y once (a second press would switch the tips off again); then the mouse moves by a
# pixel and back until the tip shows.
xdotool key --clearmodifiers ctrl+y
sleep 0.3
tip_up() {
  xdotool mousemove "$mx" $((my + 1))
  sleep 0.2
  xdotool mousemove "$mx" "$my"
  wait_until 'white=$(tip_white); [ "${white:-0}" -ge $((area * 6 / 10)) ] &&
    [ "$(image_sum "$E2E_OUT/tip.png")" != "$before" ]' 10
}
wait_until tip_up 5 || fail "no tip showed over Apply (white pixels: $white of $area)"
dark=$(count_dark "$E2E_OUT/tip.png")
[ "${dark:-0}" -ge 20 ] || fail "the tip shows no text ($dark dark pixels)"
shown=$(image_sum "$E2E_OUT/tip.png")
[ "$shown" != "$before" ] || fail "the tip's place looks as it did before"
echo "tip over Apply: $white white and $dark dark pixels"

# Control held: the item finder's title and position replace the tip's texts.
xdotool keydown ctrl
xdotool mousemove "$mx" $((my + 1))
wait_until 'tip_shot; s=$(image_sum "$E2E_OUT/tip.png"); [ "$s" != "$shown" ] && [ "$s" != "$before" ]' 30
found=$?
xdotool keyup ctrl
[ "$found" -eq 0 ] || fail "holding Control did not change the tip"
echo "with Control the Help window shows the item under the mouse"

# Off the items the tip goes, and the dialog shows there again.
xdotool mousemove $((fx + 300)) $((fy + bar + 200))
wait_until 'tip_shot; [ "$(image_sum "$E2E_OUT/tip.png")" = "$before" ]' 50 ||
  fail "the tip stayed when the mouse left the items"
echo "the tip went when the mouse left the items"

quit_with_key ctrl+q "quitting"
echo "PASS: tool tips show over the dialog's items, exit code 0"
