#!/usr/bin/env bash
# Kestrin's encrypted files: a line typed into the Shell window is saved with File > Save
# Encrypted... under a name typed into the save dialog and a key typed into a box that shows
# no typed character. On disk the file has the plain text's length, holds no line of it, and
# only its last length MOD 8 bytes are the plain ones. Terminal > Clear Screen empties the
# window; File > Open Encrypted..., answered No to "Save Modified Text ?", with the same key
# shows the saved text again, pixel for pixel; with a wrong key it shows other text and Kestrin
# goes on. Terminal > Play Tone plays a tone (the system beep under Wine without a synthesizer)
# and notes it in the log. Ctrl+Q ends the program with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
steady_caret

typed="$E2E_OUT/typed.png"
shot="$E2E_OUT/now.png"
file="$E2E_OUT/secret.kes"
greeting="Kestrin: type into this window."
phrase="Meet at the old mill at nine"
key="k3y-Phrase!"

# Line 2 (the cursor starts there): the phrase, 28 characters.
input_until 'xdotool type --clearmodifiers --delay 10 "$phrase"' \
  'wait_until "screenshot \"\$shot\" && caret_at 2 29 && [ \"\$(cells_dark \"\$shot\" 2 1 28)\" -ge 150 ]" 20' ||
  fail "the typed line did not show"
cp "$shot" "$typed"
echo "typed: \"$phrase\" on line 2"

# File is the second title: Save Encrypted... its 25th item and Open Encrypted... its 26th,
# below five separators.
# The key box shows a star for each typed character and never the key.
note_boxes
choose_with_mouse 2 25 5
answer_file_dialog "Save Encrypted:" "$file" "File > Save Encrypted..."
answer_box "$key" "the key for Save Encrypted..."
wait_until '[ -f "$file" ] && [ -s "$file" ]' 100 || fail "Save Encrypted... wrote no file"
plain="$E2E_OUT/plain.txt"
printf '%s\r\n%s\r\n' "$greeting" "$phrase" >"$plain"
size=$(stat -c %s "$plain")
[ "$(stat -c %s "$file")" -eq "$size" ] ||
  fail "the encrypted file has $(stat -c %s "$file") bytes, the plain text $size"
grep -qF "Meet at" "$file" && fail "the encrypted file holds the plain text"
grep -qF "Kestrin:" "$file" && fail "the encrypted file holds the greeting"
tail_bytes=$((size % 8))
cmp -s <(tail -c "$tail_bytes" "$file") <(tail -c "$tail_bytes" "$plain") ||
  fail "the last $tail_bytes bytes are not the plain ones"
cmp -s <(head -c $((size - tail_bytes)) "$file") <(head -c $((size - tail_bytes)) "$plain") &&
  fail "the whole groups are stored plain"
echo "saved: $size bytes, as long as the plain text, none of it readable but the last $tail_bytes bytes"

# Terminal is the fourth title; Clear Screen its first item. The caret stands at line 1,
# column 1 from now on: rows are compared beside it.
choose_with_mouse 4 1
wait_until 'screenshot "$shot" && empty_from 2 1 && empty_from 1 2' 100 ||
  fail "Terminal > Clear Screen did not empty the window"

# The cleared text is modified: Open Encrypted... asks first, and No gives it up.
note_boxes
choose_with_mouse 2 26 5
press_in_box n "\"Save Modified Text ?\" over the cleared text (to be answered No)"
answer_file_dialog "Open Encrypted:" "$file" "File > Open Encrypted..."
answer_box "$key" "the key for Open Encrypted..."
wait_until 'screenshot "$shot" && cells_same "$shot" 1 "$typed" 1 2 40 && cells_same "$shot" 2 "$typed" 2 1 28' 100 ||
  fail "Open Encrypted... with the key did not show the saved text"
echo "opened with the key: the saved text shows again"

note_boxes
choose_with_mouse 2 26 5
answer_file_dialog "Open Encrypted:" "$file" "File > Open Encrypted... with a wrong key"
answer_box "wrong key" "the wrong key for Open Encrypted..."
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 1 2 40)" -gt 0 ] && ! cells_same "$shot" 2 "$typed" 2 1 28 && ! cells_same "$shot" 1 "$typed" 1 2 40' 100 ||
  fail "Open Encrypted... with a wrong key still shows the saved text"
kestrin_running || fail "Kestrin ended after a wrong key"
[ "$(stat -c %s "$file")" -eq "$size" ] || fail "opening changed the file"
echo "opened with a wrong key: other text, Kestrin goes on"

# The log is the Notebook below the Shell window, at (20, 498) of the frame's client area.
log_area() { screenshot "$shot" && crop_shot "$shot" 516x76+$((fx + 20))+$((fy + bar + 498)) "$1"; }
log_area "$E2E_OUT/log-before.png"
# Terminal > Play Tone: the fourth item, below one separator.
choose_with_mouse 4 4 1
wait_until 'log_area "$E2E_OUT/log-after.png" && [ "$(pixels_differ "$E2E_OUT/log-before.png" "$E2E_OUT/log-after.png")" -gt 0 ]' 100 ||
  fail "Terminal > Play Tone wrote nothing into the log"
sleep 1
kestrin_running || fail "Kestrin ended after the tone"
echo "tone: played and noted in the log"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: saved encrypted with a typed key, opened with it and with a wrong one, a tone played"
