#!/usr/bin/env bash
# Kestrin's Notebook on real files: Notebook > Save As... asks for the name in the save
# dialog, where a name is typed, and the Notebook's text (its start line "Kestrin started ...")
# is written there with CR LF. Notebook > Merge... takes a prepared file in the open dialog
# and appends its lines below "Merged file: " and the name; Notebook > Save then writes them to
# the name chosen before, which shows them on disk after the start line. Ctrl+Q ends the
# program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# A file's path as Wine's programs see it: the Unix root is drive Z:.
windows_path() { echo "Z:$1" | tr / '\\'; }
saved="$E2E_OUT/saved notes.txt"
merged="$E2E_OUT/merge me.txt"
printf 'merged line one\r\nmerged line two\r\n' >"$merged"

# The dialog titled $1 once it shows; sets dialog.
wait_dialog() {
  title=$1
  dialog=""
  wait_until 'dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100
}

# Types the path $1 into the name field of the dialog found last (over the name it proposes)
# and confirms it.
answer_dialog() {
  xdotool windowfocus "$dialog" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers End shift+Home
  xdotool type --clearmodifiers --delay 10 "$(windows_path "$1")"
  xdotool key --clearmodifiers Return
  wait_until '! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1' 100 ||
    fail "the dialog \"$title\" did not close after the name was typed"
}

# Notebook is the seventh menu title: Save is its first item, Save As... its second, Merge...
# its third.
choose_with_mouse 7 2
wait_dialog "SAVE Notebook AS:" || fail "Save As... showed no save dialog"
answer_dialog "$saved"
wait_until '[ -f "$saved" ]' || fail "Save As... wrote no file"
head -c 16 "$saved" | grep -qx "Kestrin started " || fail "the saved file does not begin with the start line"
[ "$(tail -c 2 "$saved" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the saved file does not end with CR LF"
echo "save as: the Notebook's text was written to the name typed into the save dialog"

choose_with_mouse 7 3
wait_dialog "Merge to Notebook:" || fail "Merge... showed no open dialog"
answer_dialog "$merged"
sleep 0.5
choose_with_mouse 7 1
expected="Merged file: $(windows_path "$merged")"
wait_until 'tr -d "\r" <"$saved" | grep -qxF "merged line two"' 100 ||
  fail "Save after Merge... did not write the merged lines"
tr -d '\r' <"$saved" >"$E2E_OUT/saved-lines.txt"
head -n 1 "$E2E_OUT/saved-lines.txt" | grep -q "^Kestrin started " || fail "the start line is no longer first"
grep -n -A2 -F "$expected" "$E2E_OUT/saved-lines.txt" | sed 's/^[0-9]*[-:]//' >"$E2E_OUT/merged-part.txt"
printf '%s\nmerged line one\nmerged line two\n' "$expected" | cmp -s - "$E2E_OUT/merged-part.txt" ||
  fail "the merged lines do not follow their heading in the saved file"
echo "merge: the prepared file's lines were appended below their heading and saved again"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: the Notebook saved through the save dialog and merged through the open dialog; exit code 0"
