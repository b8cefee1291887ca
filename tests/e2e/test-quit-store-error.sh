#!/usr/bin/env bash
# The quit's question after a failed store names the file and why it failed. Kestrin starts on
# "away/notes.txt"; a key is typed into it; the folder "away" is then removed from Linux. Ctrl+Q:
# the quit question answered Yes (y), the file's own question Yes (Return, its default), the
# question for a file gone since it was read Yes (y); the store fails, and "An error occurred while saving files. QUIT anyway ?" (its texts read by
# tests/e2e/tools/BoxText.cpp) names notes.txt and "directory not found". Its Yes (y) ends
# Kestrin with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
shot="$E2E_OUT/store-error.png"
away="$E2E_OUT/away"
notes="$away/notes.txt"
mkdir -p "$away"
printf 'alpha\r\n' >"$notes"

start_kestrin "$exe" "$(windows_path "$notes")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null

# The file opens in a window of its own, in front, right of the Shell window: the cell helpers
# read from the client area below the caption that shows the front window's colour.
box=""
wait_until 'screenshot "$shot"; box=$(convert "$shot" -crop 816x560+"$fx"+$((fy + bar)) +repage \
  -fill black +opaque "rgb($ActiveCaption)" -format "%@" info: 2>/dev/null)
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 100 ] &&
  [ "${BASH_REMATCH[3]}" -gt 20 ]' 100 || fail "the file's window did not come to the front"
wx=$((fx + BASH_REMATCH[3]))
wy=$((fy + bar + BASH_REMATCH[4] + BASH_REMATCH[2]))
cells_crop "$shot" 1 3 10 "$E2E_OUT/row.png"
before=$(image_sum "$E2E_OUT/row.png")
xdotool type --clearmodifiers --delay 30 "A"
until_shown 'cells_crop "$shot" 1 3 10 "$E2E_OUT/row.png" &&
  [ "$(image_sum "$E2E_OUT/row.png")" != "$before" ]' "the key typed did not reach notes.txt"
rm -rf "$away"
echo "typed into notes.txt; its folder removed"

note_boxes
xdotool key --clearmodifiers ctrl+q
# Each question is new against the boxes noted before Ctrl+Q: the one answered has closed.
press_in_box y "the quit question (to be answered Yes)"
press_in_box Return "the question for notes.txt (to be answered with its default, Yes)"
# The file is gone since it was read: the store asks before it writes it again.
box_says "changed on disk since it was opened; replace it?" "the store of the removed file"
press_in_box y "the question for the removed notes.txt (to be answered Yes)"
box_says "An error occurred while saving files. QUIT anyway ?" "the failed store"
[[ "$box_texts" == *'\away\notes.txt": directory not found'* ]] ||
  fail "the question after the failed store does not name notes.txt and the reason: $box_texts"
echo "asked: the question names notes.txt and \"directory not found\""
press_in_box y "the question after the failed store (to be answered Yes)"
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "the quit's Yes after the failed store: exit code $KESTRIN_STATUS"
echo "PASS: the quit's question after a failed store named the file and the reason; exit code 0"
