#!/usr/bin/env bash
# Edit > Replace...'s Replace All on a file opened from the command line, with the cursor on
# line 2: it replaces from the cursor to the end, asks whether to go on from the top, and Yes
# (Return) replaces the hit on line 1 too. Ctrl+S stores it; the file read back from Linux has
# every "needle" replaced by "thread", and nothing else changed.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
file="$E2E_OUT/r.txt"
printf 'needle one\r\nneedle two\r\nthree needle needle\r\n' >"$file"
start_kestrin "$exe" "$(windows_path "$file")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
xdotool key --clearmodifiers Down

# Edit is the third menu title, Replace... its twelfth item, below two separators. The search
# field has the focus; Tab goes to the replacement, then past Search Backwards and Replace to
# Replace All, which space presses.
choose_with_mouse 3 12 2
box=""
wait_until 'box=$(xdotool search --onlyvisible --name "^Replace$" 2>/dev/null | head -n 1); [ -n "$box" ]' 100 ||
  fail "Edit > Replace... did not show its dialog"
sleep 0.3
note_boxes
xdotool type --clearmodifiers --delay 20 "needle"
xdotool key --clearmodifiers Tab
xdotool type --clearmodifiers --delay 20 "thread"
xdotool key --clearmodifiers Tab Tab Tab space
answer_box "" "\"Replace All reached the end of the text. Go on from the top ?\""
wait_until '! xdotool search --onlyvisible --name "^Replace$" >/dev/null 2>&1' 100 ||
  fail "the Replace dialog did not close"
xdotool key --clearmodifiers ctrl+s
wait_until 'printf "thread one\r\nthread two\r\nthree thread thread\r\n" | cmp -s - "$file"' 100 ||
  fail "after Replace All and Ctrl+S the file holds: $(od -An -c "$file")"
echo "replace all: from line 2 to the end, then on from the top, stored"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: Edit > Replace...'s Replace All asks to go on from the top and replaces every hit"
