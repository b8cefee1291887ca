#!/usr/bin/env bash
# Lines longer than the editor's 256 characters, read from files, keep every character.
# A file of one 2,000-character line is opened from the command line, "ab" is pasted at its
# start with Ctrl+V and stored with Ctrl+S: the file read back from Linux is "ab" and the whole
# line. Then a file whose 400-character line holds "needle" near its end gets Tools > Replace
# All... of "needle" by "thread" and File > Save All Modified: every character of the line is
# still there, with the replacement.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
long="$E2E_OUT/long.txt"
line=$(head -c 2000 /dev/zero | tr '\0' 'x')
printf '%s\r\n' "$line" >"$long"
start_kestrin "$exe" "$(windows_path "$long")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null

# Wine takes the X clipboard over in its own time: a Ctrl+V before that pastes nothing (the
# clipboard was empty), and the file stays as it was; the paste is tried again.
serve_clipboard "ab"
stored=0
for ((round = 0; round < 10; round++)); do
  xdotool key --clearmodifiers ctrl+v
  xdotool key --clearmodifiers ctrl+s
  if wait_until 'printf "ab%s\r\n" "$line" | cmp -s - "$long"' 30; then
    stored=1
    break
  fi
  cmp -s <(printf '%s\r\n' "$line") "$long" ||
    fail "the file became $(wc -c <"$long") bytes: $(head -c 80 "$long")..."
  xdotool windowfocus "$frame" 2>/dev/null
done
[ "$stored" = 1 ] || fail "Ctrl+V and Ctrl+S did not store \"ab\" and the 2,000 characters"
echo "paste: \"ab\" at the start of a 2,000-character line, stored whole ($(wc -c <"$long") bytes)"
quit_with_key ctrl+q Ctrl+Q

replaced="$E2E_OUT/replace.txt"
head400=$(head -c 390 /dev/zero | tr '\0' 'y')
printf 'first\r\n%sneedle%s\r\n' "$head400" "zzzz" >"$replaced"
start_kestrin "$exe" "$(windows_path "$replaced")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
# Tools is the eleventh menu title, Replace All... its twelfth item, below four separators;
# the search text first, Tab, then the replacement.
note_boxes
choose_with_mouse 11 12 4
answer_box "thread" "Replace All's \"Replace All:\" and \"by:\"" "n e e d l e Tab"
# File > Save All Modified (the sixteenth item, below two separators) asks once.
note_boxes
choose_with_mouse 2 16 2
answer_box "" "\"SAVE all modified modules ?\""
wait_until 'printf "first\r\n%sthread%s\r\n" "$head400" "zzzz" | cmp -s - "$replaced"' 100 ||
  fail "the 400-character line after Replace All and saving: $(wc -c <"$replaced") bytes, ends $(tail -c 20 "$replaced" | od -An -c)"
echo "replace all: the 400-character line kept every character, with the replacement"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: a paste into a 2,000-character line and Replace All on a 400-character line keep every character"
