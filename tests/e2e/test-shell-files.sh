#!/usr/bin/env bash
# Kestrin as an editor of real files: a file named on the command line opens in front, edited;
# typed text is stored by Ctrl+S (File > Save) and read back from Linux byte for byte with CR LF
# line ends; File > Save As... stores it under a new name typed into the save dialog. With two
# files modified, Ctrl+Q asks whether to save: Cancel keeps Kestrin running with the files as
# they were, Yes stores both and ends Kestrin with code 0.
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

# A second file through Ctrl+O (File > Open...), typed into as well: two modified buffers.
other="$E2E_OUT/other.txt"
printf 'gamma\r\n' >"$other"
xdotool type --clearmodifiers --delay 30 "A"
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$other" "Ctrl+O"
sleep 0.5
xdotool type --clearmodifiers --delay 30 "B"
sleep 0.5

note_boxes
xdotool key --clearmodifiers ctrl+q
press_in_box Escape "the quit question (to be answered Cancel)"
sleep 1
kestrin_running || fail "Cancel in the quit question ended Kestrin"
printf 'gamma\r\n' | cmp -s - "$other" || fail "Cancel in the quit question stored other.txt"
echo "quit, Cancel: Kestrin goes on and the files are as they were"

note_boxes
xdotool key --clearmodifiers ctrl+q
press_in_box y "the quit question (to be answered Yes)"
# A modified file offered for storing on its own is answered with Return, its default Yes.
for ((k = 0; k < 100; k++)); do
  kestrin_running || break
  box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1)
  if [ -n "$box" ]; then
    sleep 0.3
    xdotool key --clearmodifiers Return
    wait_until '! untitled_boxes | grep -qx "$box"' 100
  fi
  sleep 0.2
done
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "quitting after Yes: exit code $KESTRIN_STATUS"
printf 'Bgamma\r\n' | cmp -s - "$other" || fail "Yes did not store other.txt (it holds: $(od -An -c "$other"))"
printf 'new Aalpha\r\nbeta\r\n' | cmp -s - "$copy" ||
  fail "Yes did not store the file saved as a new name (it holds: $(od -An -c "$copy"))"
echo "quit, Yes: both modified files were stored, Kestrin ended with code 0"
echo "PASS: a file opened from the command line, saved with Ctrl+S and under a new name; the quit question stores both files or keeps Kestrin running"
