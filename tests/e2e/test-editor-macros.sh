#!/usr/bin/env bash
# A stored editor macro lasts: Editor Macros > Learn, three typed letters, Stop Learning, Store
# Macro... as macro 3 named "xyz" writes the key-macro file; after a restart, Editor Macros >
# xyz (the menu's seventh item, named by the stored name) types the letters again, which
# File > Save (Ctrl+S) then stores in the file "Kestrin" of the start-up folder.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
# Editor Macros is the tenth menu title: Learn is its first item, Stop Learning its second,
# Store Macro... its fifteenth below two separators.
choose_with_mouse 10 1
sleep 0.5
xdotool type --clearmodifiers --delay 50 "xyz"
sleep 0.3
choose_with_mouse 10 2
sleep 0.5
note_boxes
choose_with_mouse 10 15 2
answer_box "3" "the stored macro's number"
answer_box "xyz" "the stored macro's name"
wait_until '[ -f "$E2E_OUT/Kestrin.mac" ] && [ "$(stat -c %s "$E2E_OUT/Kestrin.mac")" -eq 14160 ]' 100 ||
  fail "Store Macro... wrote no key-macro file"
echo "store: the learned macro was stored as macro 3"
quit_with_key ctrl+q Ctrl+Q

open_kestrin "$exe" focus
# Macro 3 is the seventh item, below one separator.
choose_with_mouse 10 7 1
sleep 1
xdotool key --clearmodifiers ctrl+s
saved="$E2E_OUT/Kestrin"
wait_until '[ -f "$saved" ]' 100 || fail "Ctrl+S wrote no file \"Kestrin\""
printf 'Kestrin: type into this window.\r\nxyz\r\n' | cmp -s - "$saved" ||
  fail "the stored macro did not type its letters after the restart (the file holds: $(od -An -c "$saved"))"
echo "run: after a restart the stored macro typed its letters again"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: an editor macro stored from the Editor Macros menu runs from it after a restart"
