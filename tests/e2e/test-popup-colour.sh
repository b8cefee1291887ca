#!/usr/bin/env bash
# Kestrin's "Source" list pops up through the real pop-up: an arrow key moves onto "Input B",
# which the status line shows while the menu is still open, and RETURN chooses it; ESC after a
# move leaves without a choice and puts it back; clicks on the marks "Filter" and "Invert" tick
# both while the input stays; the keys A and T choose without a menu. A click on the trace's colour box opens the host's colour chooser (the display has 24 bits
# per pixel), where red typed in and OK draw the scope's trace red. The Notebook, saved through
# Notebook > Save As..., holds each choice and none of the previews.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"
dialog_units
shot="$E2E_OUT/popup-colour.png"

# The row below the list, which the open menu covers (it ends above the status line); the
# scope.
below="148 $(row 4) 44 14"
scope="104 $(row 8) 70 14"
colour_box="176 $(row 8) 16 14"
source_x=$(ux 170)
source_y=$(uy $(($(row 3) + 7)))

status_sum() { area_sum "$shot" $status_area; }
# Presses the key $1 until the status line differs from $2 (Wine's menu may let the first
# arrow key after the pop-up pass); fails with $3.
key_until_status() {
  local i
  for ((i = 0; i < 4; i++)); do
    xdotool key --clearmodifiers "$1"
    sleep 0.5
    screenshot "$shot"
    [ "$(status_sum)" != "$2" ] && return 0
  done
  fail "$3"
}
# Clicks the list and waits until its menu covers the row below (the current entry under the
# pointer); menu_closed holds once that row looks as before again.
open_source() {
  screenshot "$shot"
  # shellcheck disable=SC2086
  below_before=$(area_sum "$shot" $below)
  xdotool mousemove "$source_x" "$source_y" click 1
  until_shown '! menu_closed' "a click on Source did not open its menu"
}
# shellcheck disable=SC2086
menu_closed() { [ "$(area_sum "$shot" $below)" = "$below_before" ]; }

until_shown '[ "$(dark_units "$shot" $status_area)" -ge 20 ]' "the status line shows nothing"
ready=$(status_sum)

# A preview, then RETURN.
open_source
key_until_status Down "$ready" "moving onto Input B previewed nothing in the status line"
menu_closed && fail "the menu closed at the preview"
preview=$(status_sum)
echo "preview: the status line shows Input B while the menu is open"
xdotool key --clearmodifiers Return
until_shown 'menu_closed' "RETURN did not close the menu"
[ "$(status_sum)" = "$preview" ] || fail "the chosen Input B does not read as its preview did"
echo "choice: RETURN chose Input B"

# ESC after a move: the status line reads Input B again.
open_source
key_until_status Up "$preview" "moving onto Input A previewed nothing"
xdotool key --clearmodifiers Escape
until_shown 'menu_closed && [ "$(status_sum)" = "$preview" ]' \
  "ESC did not put Input B back in the status line"
echo "escape: leaving without a choice put Input B back"

# The marks: "Filter" 40 pixels below the current entry (Input C and the separator between),
# "Invert" 16 below that.
open_source
xdotool mousemove "$source_x" $((source_y + 40)) click 1
until_shown 'menu_closed && [ "$(status_sum)" != "$preview" ]' "a click on Filter did not tick it"
filtered=$(status_sum)
open_source
xdotool mousemove "$source_x" $((source_y + 56)) click 1
until_shown 'menu_closed && [ "$(status_sum)" != "$filtered" ]' "a click on Invert did not tick it"
echo "marks: Filter and Invert ticked"

# Keys without the menu.
xdotool key --clearmodifiers a
sleep 0.5
xdotool key --clearmodifiers t
sleep 0.5

# The trace's colour: red typed into the host's chooser.
screenshot "$shot"
# shellcheck disable=SC2086
[ "$(red_units "$shot" $scope)" -eq 0 ] || fail "the trace is red before a colour was chosen"
# shellcheck disable=SC2086
[ "$(dark_units "$shot" $colour_box)" -ge 100 ] || fail "the colour box does not show the trace's black"
xdotool mousemove "$(ux 184)" "$(uy $(($(row 8) + 7)))" click 1
wait_until 'chooser=$(xdotool search --onlyvisible --name "^Colou?r$" 2>/dev/null | head -n 1); [ -n "$chooser" ]' 100 ||
  fail "a click on the colour box showed no colour chooser"
xdotool windowfocus "$chooser" 2>/dev/null
sleep 0.3
# The chooser opens with the focus in its Red field, the black trace's 0 selected.
xdotool type --clearmodifiers --delay 20 "255"
xdotool key --clearmodifiers Tab Return
wait_until '! xdotool search --onlyvisible --name "^Colou?r$" >/dev/null 2>&1' 100 ||
  fail "the colour chooser did not close"
# shellcheck disable=SC2086
until_shown '[ "$(red_units "$shot" $scope)" -ge 30 ] && [ "$(red_units "$shot" $colour_box)" -ge 100 ]' \
  "the trace and its colour box are not drawn red after the choice"
# shellcheck disable=SC2086
echo "colour: the trace is drawn red ($(red_units "$shot" $scope) red pixels)"

saved="$E2E_OUT/notes.txt"
save_notebook_as "$saved"
tr -d '\r' <"$saved" >"$E2E_OUT/notes-lines.txt"
expect_line() { grep -qxF "$1" "$E2E_OUT/notes-lines.txt" || fail "no line \"$1\" in the Notebook"; }
expect_line "Source Input B"
expect_line "Source Input B, filtered"
expect_line "Source Input B, filtered, inverted"
expect_line "Source Input A, filtered, inverted"
expect_line "Coupled TRUE"
expect_line "Colour 255, 0, 0"
[ "$(grep -c '^Source Input B$' "$E2E_OUT/notes-lines.txt")" -eq 2 ] ||
  fail "Input B was not said once chosen and once put back"
! grep -q '^Source Input A$\|^Source Invert' "$E2E_OUT/notes-lines.txt" ||
  fail "a preview was written to the Notebook"
echo "notebook: every choice once, no preview"

quit_with_key ctrl+q "quitting"
echo "PASS: the source list previews, chooses, restores and ticks its marks; keys choose without a menu; the chosen colour draws the trace; exit code 0"
