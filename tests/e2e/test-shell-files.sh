#!/usr/bin/env bash
# Kestrin as an editor of real files: a file named on the command line opens in front, edited;
# typed text is stored by Ctrl+S (File > Save) and read back from Linux byte for byte with CR LF
# line ends; File > Save As... stores it under a new name typed into the save dialog.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
story="$E2E_OUT/story.txt"
copy="$E2E_OUT/story copy.txt"
printf 'alpha\r\nbeta\r\n' >"$story"
start_kestrin "$exe" "$(windows_path "$story")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
sleep 1
xdotool type --clearmodifiers --delay 30 "new "
sleep 0.3
xdotool key --clearmodifiers ctrl+s
wait_until '[ "$(od -An -c "$story" | tr -s " ")" = "$(printf "new alpha\r\nbeta\r\n" | od -An -c | tr -s " ")" ]' 100 ||
  fail "Ctrl+S did not store the typed text with CR LF (the file holds: $(od -An -c "$story"))"
echo "save: the typed text was stored into the file named on the command line"

# Save As... is the File menu's eighth item, below one separator.
choose_with_mouse 2 8 1
answer_file_dialog "SAVE 'story.txt' AS:" "$copy" "File > Save As..."
wait_until '[ -f "$copy" ]' 100 || fail "Save As... wrote no file"
cmp -s "$story" "$copy" || fail "the file saved as a new name differs from the buffer's text"
echo "save as: the text was stored under the name typed into the save dialog"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: a file opened from the command line, saved with Ctrl+S and saved under a new name"
