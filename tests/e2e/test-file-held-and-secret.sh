#!/usr/bin/env bash
# The file "Kestrin" held by another program (a Windows program that shares nothing) at start is
# not taken as absent: the Notebook names it with its reason, and Ctrl+S refuses to replace it
# with text it never showed, with an alert, until File > Revert... has read it. Text read with
# File > Open Encrypted... is stored only encrypted: Ctrl+S asks for the key again and writes the
# encrypted file, and so does the quit's Yes; "Kestrin" stays as it was. So is text stored with
# File > Save Encrypted...: its next Ctrl+S asks for the key and writes that file.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1
holder="$(dirname "$exe")/../tests/hold_file.exe"
[ -f "$holder" ] || fail "no $holder (build the hold_file target)"

e2e_begin
stored="$E2E_OUT/Kestrin"
marker="$E2E_OUT/held.marker"
secret="$E2E_OUT/secret.kes"
key="k3y-Phrase!"
shot="$E2E_OUT/now.png"
before="$E2E_OUT/before.png"
printf 'Stored by the last run\r\n' >"$stored"
cp "$stored" "$E2E_OUT/Kestrin.orig"

"$WINE64" "$holder" "$(windows_path "$stored")" "$(windows_path "$marker")" \
  >"$E2E_OUT/holder.log" 2>&1 &
holder_pid=$!
wait_until '[ -f "$marker" ]' 300 || fail "the holder did not take the file ($(cat "$E2E_OUT/holder.log"))"

open_kestrin "$exe" focus
keys_shown() {
  screenshot "$before"
  xdotool type --clearmodifiers --delay 20 "$1"
  wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$before")" -gt 0 ]' 100 ||
    fail "$2 did not show"
}
keys_shown "typed " "the words typed over the greeting"
note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "" "the alert that \"Kestrin\" was never read"
rm -f "$marker"
wait "$holder_pid"
cmp -s "$E2E_OUT/Kestrin.orig" "$stored" ||
  fail "Ctrl+S replaced the held file (it holds: $(od -An -c "$stored"))"
notebook="$E2E_OUT/notebook.txt"
save_notebook_as "$notebook"
grep -qF "Not read: $(windows_path "$stored") - file in use by another program" "$notebook" ||
  fail "the Notebook does not name the held file with its reason (it holds: $(cat "$notebook"))"
# Let go by the other program, it is still not replaced before it was read.
xdotool windowfocus "$frame" 2>/dev/null
note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "" "the alert that \"Kestrin\" was never read, once let go"
cmp -s "$E2E_OUT/Kestrin.orig" "$stored" || fail "Ctrl+S replaced the unread file"
echo "held \"Kestrin\": named in the Notebook, Ctrl+S refused with an alert, the file as it was"

# File > Revert... (the second title's ninth item, below one separator) reads it.
screenshot "$before"
note_boxes
choose_with_mouse 2 9 1
answer_file_dialog "Revert To File:" "$stored" "File > Revert..."
press_in_box y "the question before reverting the typed text (to be answered Yes)"
wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$before")" -gt 0 ]' 100 ||
  fail "File > Revert... did not show the file's text"
# The cursor stays where it stood (column 7), a place the file's line has.
keys_shown "Read: " "the words typed after the revert"
xdotool key --clearmodifiers ctrl+s
wait_until 'printf "StoredRead:  by the last run\r\n" | cmp -s - "$stored"' 100 ||
  fail "Ctrl+S after the revert did not store (the file holds: $(od -An -c "$stored"))"
cp "$stored" "$E2E_OUT/Kestrin.orig"
echo "revert read it: Ctrl+S stores the text shown"

# File > Save Encrypted... (the 25th item, below five separators), then Open Encrypted... (the
# 26th) of that file.
note_boxes
choose_with_mouse 2 25 5
answer_file_dialog "Save Encrypted:" "$secret" "File > Save Encrypted..."
answer_box "$key" "the key for Save Encrypted..."
wait_until '[ -s "$secret" ]' 100 || fail "Save Encrypted... wrote no file"
# From then on the text is stored only encrypted, into that file.
saved=$(stat -c %s "$secret")
cp "$secret" "$E2E_OUT/secret.saved"
keys_shown "also " "the words typed after Save Encrypted..."
note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "$key" "the key for Ctrl+S of the text saved encrypted"
wait_until '[ "$(stat -c %s "$secret")" -eq $((saved + 5)) ]' 100 ||
  fail "Ctrl+S after Save Encrypted... did not store the text encrypted ($(stat -c %s "$secret") bytes, not $((saved + 5)))"
cmp -s "$E2E_OUT/secret.saved" "$secret" && fail "Ctrl+S left the encrypted file as it was"
grep -qF "also" "$secret" && fail "the encrypted file holds the new text in clear"
cmp -s "$E2E_OUT/Kestrin.orig" "$stored" ||
  fail "Ctrl+S stored the text saved encrypted in clear (\"Kestrin\" holds: $(od -An -c "$stored"))"
echo "text saved encrypted, Ctrl+S: the key asked again, stored encrypted, \"Kestrin\" as it was"
note_boxes
choose_with_mouse 2 26 5
answer_file_dialog "Open Encrypted:" "$secret" "File > Open Encrypted..."
answer_box "$key" "the key for Open Encrypted..."
size=$(stat -c %s "$secret")

keys_shown "more " "the words typed into the encrypted file's text"
note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "$key" "the key for Ctrl+S of the encrypted file's text"
wait_until '[ "$(stat -c %s "$secret")" -eq $((size + 5)) ]' 100 ||
  fail "Ctrl+S did not store the text encrypted ($(stat -c %s "$secret") bytes, not $((size + 5)))"
grep -qF "Stored by" "$secret" && fail "the encrypted file holds the plain text"
cmp -s "$E2E_OUT/Kestrin.orig" "$stored" ||
  fail "Ctrl+S stored the encrypted file's text in clear (\"Kestrin\" holds: $(od -An -c "$stored"))"
echo "encrypted text, Ctrl+S: the key asked again, stored encrypted, \"Kestrin\" as it was"

keys_shown "!" "the ! typed before the quit"
note_boxes
xdotool key --clearmodifiers ctrl+q
# Each box comes up as the one before closes: the boxes from before the quit stay the ones noted.
press_in_box y "\"Save Modified Text ?\" at the quit (to be answered Yes)"
press_in_box y "\"Save modified file :\" for Kestrin's text at the quit (to be answered Yes)"
answer_box "$key" "the key for the quit's store of the encrypted file's text"
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "the quit: exit code $KESTRIN_STATUS"
[ "$(stat -c %s "$secret")" -eq $((size + 6)) ] ||
  fail "the quit's Yes did not store the text encrypted ($(stat -c %s "$secret") bytes)"
grep -qF "Stored by" "$secret" && fail "the encrypted file holds the plain text"
cmp -s "$E2E_OUT/Kestrin.orig" "$stored" ||
  fail "the quit stored the encrypted file's text in clear (\"Kestrin\" holds: $(od -An -c "$stored"))"
echo "encrypted text, the quit's Yes: the key asked again, stored encrypted, \"Kestrin\" as it was"
echo "PASS: a held \"Kestrin\" is named and kept until read, encrypted text is stored encrypted"
