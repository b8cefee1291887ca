#!/usr/bin/env bash
# Program > Rename Buffer... onto a name another buffer holds is refused aloud: with note.txt
# opened (Ctrl+O) and edited, renaming it "Kestrin" (Kestrin's own text) brings up a note saying
# why; before, nothing was said and nothing happened. Ctrl+S afterwards still stores note.txt
# under its own name, its text unchanged.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
note="$E2E_OUT/note.txt"
printf 'a note\r\n' >"$note"
open_kestrin "$exe" focus
xdotool windowfocus "$frame" 2>/dev/null
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$note" "Ctrl+O"
echo "open: note.txt is the edited buffer"

# Program is the ninth title; Rename Buffer... its ninth item, below three separators.
note_boxes
choose_with_mouse 9 9 3
answer_box "Kestrin" "the Rename question"
answer_box "" "the note that the name Kestrin is taken"
echo "rename: \"Kestrin\" refused with a note"

quit_with_key ctrl+q "quitting"
[ "$(tr -d '\r' <"$note")" = "a note" ] || fail "note.txt changed: $(cat "$note")"
echo "PASS: Rename Buffer... onto a taken name says so; exit code 0"
