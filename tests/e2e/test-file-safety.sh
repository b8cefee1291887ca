#!/usr/bin/env bash
# No text or file is lost without a word. File > Open Encrypted... over modified text first asks
# "Save Modified Text ?": Cancel keeps the text, Yes stores it (saved encrypted before, it goes
# encrypted into that file, its key asked again, never in clear into "Kestrin") and then opens,
# No opens without storing. A file that Windows reports read-only (chmod 444) is not
# stored over: Ctrl+S reports the failure in an alert, and from Linux the file holds what it
# held, with mode 444. A file named on the command line that does not exist is named in the
# Notebook. After a restart the Shell window shows the text of the file "Kestrin" that the last
# run stored, so the first Ctrl+S writes that text back with what was typed; a temporary file
# of "Kestrin" that a killed store left is named in the Notebook by that store and kept. A
# file whose name is too long for a buffer is opened into a buffer of its name cut to 31.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
missing="$E2E_OUT/missing.txt"
stored="$E2E_OUT/Kestrin"
secret="$E2E_OUT/secret.kes"
key="k3y"
start_kestrin "$exe" "$(windows_path "$missing")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
sleep 0.3
steady_caret

typed="$E2E_OUT/typed.png"
shot="$E2E_OUT/now.png"
# Line 2 (the cursor starts there): 11 characters, the caret after them.
input_until 'xdotool type --clearmodifiers --delay 10 "first words"' \
  'wait_until "screenshot \"\$shot\" && caret_at 2 12 && [ \"\$(cells_dark \"\$shot\" 2 1 11)\" -ge 100 ]" 20' ||
  fail "the typed words did not show"
cp "$shot" "$typed"

# File is the second title: Save Encrypted... its 25th item and Open Encrypted... its 26th,
# below five separators. Saving clears the text's modified flag.
note_boxes
choose_with_mouse 2 25 5
answer_file_dialog "Save Encrypted:" "$secret" "File > Save Encrypted..."
answer_box "$key" "the key for Save Encrypted..."
wait_until '[ -s "$secret" ]' 100 || fail "Save Encrypted... wrote no file"

# Modified again: Open Encrypted... asks before anything else; Cancel keeps the text.
xdotool type --clearmodifiers --delay 10 " second"
wait_until 'screenshot "$shot" && caret_at 2 19' 100 || fail "the second words did not show"
note_boxes
choose_with_mouse 2 26 5
press_in_box Escape "\"Save Modified Text ?\" before Open Encrypted... (to be answered Cancel)"
# Typed after Cancel: the text is still there, and modified.
xdotool type --clearmodifiers --delay 10 "!"
wait_until 'screenshot "$shot" && caret_at 2 20 && [ "$(cells_dark "$shot" 2 13 19)" -ge 100 ]' 100 ||
  fail "Cancel in the question did not keep the typed text"
[ -e "$stored" ] && fail "Cancel in the question stored the text"
echo "open encrypted over modified text, Cancel: the question came first, the text stays"

# Yes stores the text where it was saved, encrypted into secret.kes (its key asked again), never
# in clear into "Kestrin"; then the file dialog and the key open the encrypted file.
before=$(md5sum <"$secret")
note_boxes
choose_with_mouse 2 26 5
press_in_box y "\"Save Modified Text ?\" before Open Encrypted... (to be answered Yes)"
answer_box "$key" "the key for storing the text back into secret.kes"
answer_file_dialog "Open Encrypted:" "$secret" "File > Open Encrypted... after Yes"
answer_box "$key" "the key for Open Encrypted..."
[ -e "$stored" ] && fail "Yes stored the text saved encrypted in clear into \"Kestrin\""
[ "$(md5sum <"$secret")" != "$before" ] || fail "Yes did not store the modified text into secret.kes"
grep -q "second" "$secret" && fail "secret.kes holds the text in clear"
wait_until 'screenshot "$shot" && cells_same "$shot" 2 "$typed" 2 1 11 &&
  [ "$(cells_dark "$shot" 2 13 19)" -ge 100 ] && empty_from 2 20' 100 ||
  fail "Open Encrypted... after Yes did not show the text stored encrypted"
echo "open encrypted over modified text, Yes: the text was stored encrypted into secret.kes, then read"

# No gives the typed text up without storing it. The caret stands at line 1, column 1 now.
xdotool type --clearmodifiers --delay 10 "third "
wait_until 'screenshot "$shot" && caret_at 1 7' 100 || fail "the third words did not show"
note_boxes
choose_with_mouse 2 26 5
press_in_box n "\"Save Modified Text ?\" before Open Encrypted... (to be answered No)"
answer_file_dialog "Open Encrypted:" "$secret" "File > Open Encrypted... after No"
answer_box "$key" "the key for Open Encrypted..."
wait_until 'screenshot "$shot" && cells_same "$shot" 1 "$typed" 1 2 40 && cells_same "$shot" 2 "$typed" 2 1 11' 100 ||
  fail "Open Encrypted... after No did not show the encrypted file's text"
[ -e "$stored" ] && fail "No stored the text into \"Kestrin\" (it holds: $(od -An -c "$stored"))"
echo "open encrypted over modified text, No: replaced, nothing stored"

# A read-only file, opened with Ctrl+O and typed into: Ctrl+S fails with an alert.
locked="$E2E_OUT/locked.txt"
printf 'read only\r\n' >"$locked"
chmod 444 "$locked"
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$locked" "Ctrl+O"
# Its window of its own comes to the front, over the Shell window's.
wait_until '! caption_active $((fx + 300)) $((wy - 10))' 100 || fail "Ctrl+O did not show locked.txt"
screenshot "$E2E_OUT/opened.png"
xdotool type --clearmodifiers --delay 10 "x"
wait_until 'screenshot "$shot" && [ "$(pixels_differ "$shot" "$E2E_OUT/opened.png")" -gt 0 ]' 100 ||
  fail "the x typed into locked.txt did not show"
note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "" "the alert that the store onto a read-only file failed"
[ "$(stat -c %a "$locked")" = 444 ] || fail "the read-only file's mode became $(stat -c %a "$locked")"
printf 'read only\r\n' | cmp -s - "$locked" ||
  fail "the read-only file was stored over (it holds: $(od -An -c "$locked"))"
leftover=$(find "$E2E_OUT" -maxdepth 1 -name '*.tmp')
[ -z "$leftover" ] || fail "the failed store left $leftover"
echo "read-only file: Ctrl+S failed with an alert, the file and its mode 444 are as they were"

# The missing file of the command line is named in the Notebook.
notebook="$E2E_OUT/notebook.txt"
save_notebook_as "$notebook"
grep -qF "Not opened: $(windows_path "$missing") - file not found" "$notebook" ||
  fail "the Notebook does not name the missing command-line file (it holds: $(cat "$notebook"))"
echo "missing command-line file: named in the Notebook"
quit_with_key ctrl+q Ctrl+Q

# The next start shows the text of "Kestrin", the cursor at its start; Ctrl+S keeps it.
printf 'Stored by the last run\r\nits second line\r\n' >"$stored"
open_kestrin "$exe" focus
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 2 2 15)" -ge 100 ] && empty_from 2 16' 100 ||
  fail "after the restart the Shell window does not show the last run's text"
input_until 'xdotool type --clearmodifiers --delay 10 "Kept: "' \
  'wait_until "screenshot \"\$shot\" && caret_at 1 7" 20' ||
  fail "the typed words did not show after the restart"
# A temporary file of "Kestrin" that a killed store left (its program, 99999999, runs no more)
# is named in the Notebook by the next store of "Kestrin", and kept.
leftover="$E2E_OUT/~Kestrin.99999999-1.tmp"
printf 'Kept: Stored by the last' >"$leftover"
xdotool key --clearmodifiers ctrl+s
wait_until 'printf "Kept: Stored by the last run\r\nits second line\r\n" | cmp -s - "$stored"' 100 ||
  fail "the first Ctrl+S after a restart did not keep the last run's text (the file holds: $(od -An -c "$stored"))"
echo "restart: the Shell window showed the last run's text, Ctrl+S stored it with the typed words"
notebook="$E2E_OUT/notebook-2.txt"
save_notebook_as "$notebook"
grep -qF "\"$(windows_path "$leftover")\" was left by an unfinished store of \"$(windows_path "$stored")\"" "$notebook" ||
  fail "the Notebook does not name the leftover temporary file (it holds: $(cat "$notebook"))"
printf 'Kept: Stored by the last' | cmp -s - "$leftover" || fail "the leftover temporary file was changed or removed"
echo "leftover of an unfinished store: named in the Notebook, kept"

# A file whose name is too long for a buffer: Ctrl+O asks "Too long: max 31 chars. New name:"
# with the name's first 31 characters, and OK loads that file (one line) into a buffer of the
# cut name, which Tools > List Buffers (the eleventh title, third item) lists.
long_name="$(printf 'L%.0s' {1..200}).txt"
printf 'long named\r\n' >"$E2E_OUT/$long_name"
xdotool key --clearmodifiers ctrl+o
note_boxes
answer_file_dialog "Open File:" "$E2E_OUT/$long_name" "Ctrl+O of the long name"
box_says "Too long: max 31 chars." "Ctrl+O of a name too long for a buffer"
answer_box "" "the question for a shorter buffer name"
choose_with_mouse 11 3 1
notebook="$E2E_OUT/notebook-3.txt"
save_notebook_as "$notebook"
listing=$(tr -d '\r' <"$notebook" | sed -n '/^Current Buffer listing:$/,$p')
grep -q " 1 Lines     Text  /User/$(printf 'L%.0s' {1..31}) " <<<"$listing" ||
  fail "the file of the long name was not loaded into a buffer of its first 31 characters: $listing"
echo "a name too long for a buffer: loaded into a buffer of the cut name"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: Open Encrypted asks about modified text, a read-only file stays, a missing command-line file is named, the last run's text comes back, a leftover is named, a long name opens"
