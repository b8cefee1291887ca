#!/usr/bin/env bash
# Find All and Replace All across two opened files: one named on the command line, one opened
# with Ctrl+O. Tools > Find All... lists the hits of both in the List (the Notebook, saved to
# a file and read back), Tools > Replace All... changes both, File > Save All Modified stores
# them, and the files read from Linux hold the replacement byte for byte with CR LF line ends.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
first="$E2E_OUT/a.txt"
second="$E2E_OUT/b.txt"
printf 'one needle\r\nplain\r\nneedle and needle\r\n' >"$first"
printf 'no hits\r\nthe needle here\r\n' >"$second"
start_kestrin "$exe" "$(windows_path "$first")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
sleep 1
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$second" "Ctrl+O"
sleep 0.5

# Tools is the eleventh menu title; Find All... its eleventh item and Replace All... its
# twelfth, below four separators.
note_boxes
choose_with_mouse 11 11 4
answer_box "needle" "Find All's \"Search for:\""
sleep 1
listed="$E2E_OUT/list.txt"
save_notebook_as "$listed"
found=$(tr -d '\r' <"$listed" | sed -n "/^Find All 'needle':\$/,/^Search string found/p")
expected="Find All 'needle':
/User/a.txt
   line: 1
   line: 3
   line: 3
/User/b.txt
   line: 2
Search string found in 2 module(s)."
[ "$found" = "$expected" ] || fail "Find All listed: [$found] (the List: $(cat "$listed"))"
echo "find all: the List names both files with each hit's line"

# The search text stays from Find All; Tab goes to the replacement.
note_boxes
choose_with_mouse 11 12 4
answer_box "thread" "Replace All's \"Replace All:\" and \"by:\"" Tab
sleep 1
# File > Save All Modified (the sixteenth item, below two separators) asks once.
note_boxes
choose_with_mouse 2 16 2
answer_box "" "\"SAVE all modified modules ?\""
wait_until 'printf "one thread\r\nplain\r\nthread and thread\r\n" | cmp -s - "$first"' 100 ||
  fail "a.txt after Replace All and saving: $(od -An -c "$first")"
wait_until 'printf "no hits\r\nthe thread here\r\n" | cmp -s - "$second"' 100 ||
  fail "b.txt after Replace All and saving: $(od -An -c "$second")"
echo "replace all: both files changed and stored, read back byte for byte"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: Find All lists the hits of two opened files, Replace All changes both, and saving stores them"
