#!/usr/bin/env bash
# A store never replaces what another program or the reading changed without asking. A file
# opened with Ctrl+O, typed into, then rewritten from Linux: Ctrl+S asks, No keeps the other
# program's bytes, Yes stores the text. A file holding NUL bytes is named in the Notebook when
# read, and Ctrl+S asks before storing it without them: No keeps every byte. File > Revert... of
# modified text asks first; after it, a typed Z and two Ctrl+Z change nothing but the Z.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
shot="$E2E_OUT/now.png"
before="$E2E_OUT/before.png"

# Opens the file with Ctrl+O: its window of its own comes to the front.
open_file() {
  screenshot "$before"
  xdotool key --clearmodifiers ctrl+o
  answer_file_dialog "Open File:" "$1" "Ctrl+O of $1"
  wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$before")" -gt 0 ]' 100 ||
    fail "Ctrl+O did not show $1"
  sleep 0.3
}
# Types the keys (xdotool key names) and waits until the window shows a change.
keys_shown() {
  screenshot "$before"
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers --delay 30 $1
  wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$before")" -gt 0 ]' 100 ||
    fail "$2 did not show"
}
inode() { stat -c %i "$1"; }

# Changed on disk since it was opened.
changed="$E2E_OUT/changed.txt"
printf 'one\r\ntwo\r\n' >"$changed"
open_file "$changed"
keys_shown x "the x typed into changed.txt"
printf 'written by another program\r\n' >"$changed"
note_boxes
xdotool key --clearmodifiers ctrl+s
press_in_box n "\"changed on disk since it was opened; replace it?\" (to be answered No)"
printf 'written by another program\r\n' | cmp -s - "$changed" ||
  fail "No replaced the changed file (it holds: $(od -An -c "$changed"))"
note_boxes
xdotool key --clearmodifiers ctrl+s
press_in_box y "\"changed on disk since it was opened; replace it?\" (to be answered Yes)"
wait_until 'printf "xone\r\ntwo\r\n" | cmp -s - "$changed"' 100 ||
  fail "Yes did not store the text (the file holds: $(od -An -c "$changed"))"
echo "changed on disk: Ctrl+S asked, No kept the other program's bytes, Yes stored the text"

# NUL bytes.
zeros="$E2E_OUT/zeros.bin"
printf 'ab\0\0cd\r\nef\0\r\n' >"$zeros"
cp "$zeros" "$E2E_OUT/zeros.orig"
open_file "$zeros"
keys_shown x "the x typed into zeros.bin"
note_boxes
xdotool key --clearmodifiers ctrl+s
press_in_box n "the question before storing zeros.bin without its NUL bytes (to be answered No)"
cmp -s "$E2E_OUT/zeros.orig" "$zeros" || fail "No changed zeros.bin (it holds: $(od -An -c "$zeros"))"
echo "NUL bytes: Ctrl+S asked, No kept every byte"

# Revert.
rev="$E2E_OUT/rev.txt"
printf 'one\r\ntwo\r\nthree\r\n' >"$rev"
open_file "$rev"
# Down, Down, end of line (keypad 2), then MORE at the end of line 3.
keys_shown "Down Down KP_2 M O R E" "MORE typed at the end of line 3"
screenshot "$before"
note_boxes
# File is the second title; Revert... its ninth item, below one separator.
choose_with_mouse 2 9 1
answer_file_dialog "Revert To File:" "$rev" "File > Revert..."
press_in_box y "\"is modified: revert it to the file and lose the changes?\" (to be answered Yes)"
wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$before")" -gt 0 ]' 100 ||
  fail "File > Revert... did not show the file's text again"
keys_shown "Z" "Z typed after the revert"
keys_shown "ctrl+z" "the first Ctrl+Z"
# Keys are taken in order: the Ctrl+S below comes after this one.
xdotool key --clearmodifiers ctrl+z
old=$(inode "$rev")
xdotool key --clearmodifiers ctrl+s
wait_until '[ "$(inode "$rev")" != "$old" ]' 100 || fail "Ctrl+S after the revert stored nothing"
# The cursor stayed at the end of line 3, a place the file's text has; the first Ctrl+Z takes
# the Z away, the second (undo of the undo) gives it back, and nothing else changes.
printf 'one\r\ntwo\r\nthreeZ\r\n' | cmp -s - "$rev" ||
  fail "after Revert, Z and two Ctrl+Z the file is not its text with the Z (it holds: $(od -An -c "$rev"))"
echo "revert: asked first; Z and two Ctrl+Z changed nothing but the Z"

notebook="$E2E_OUT/notebook.txt"
save_notebook_as "$notebook"
grep -qF "\"$(windows_path "$zeros")\": 3 NUL bytes left out (Kestrin cannot keep them)" "$notebook" ||
  fail "the Notebook does not name zeros.bin's NUL bytes (it holds: $(cat "$notebook"))"
echo "NUL bytes: the Notebook names the file and their count"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: a changed file and one with NUL bytes are asked about, Revert asks and ends the undo"
