#!/usr/bin/env bash
# A store onto a disk with less room than the text: on a small tmpfs holding the file, one
# typed "X" and Ctrl+S fail with an alert; from Linux the file is the old one byte for byte and
# no temporary file is left; the text stays modified, so the quit asks about it. Save As... over
# an existing file fails the same way and keeps the buffer's name; the quit's Yes fails and asks
# "QUIT anyway ?", whose No keeps Kestrin running. The tmpfs is
# mounted by the test, which needs root: skipped with a message otherwise.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: mounting the small tmpfs needs root"
  exit 77
fi
umount -l "$E2E_OUT/disk" 2>/dev/null
e2e_begin
disk="$E2E_OUT/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=2m tmpfs "$disk" || {
  echo "SKIP: mount -t tmpfs failed"
  exit 77
}
trap 'e2e_end; umount -l "$disk"' EXIT

# 1.2 MB of text on a 2 MB disk: the new text does not fit beside the old.
old="$E2E_OUT/old.txt"
for ((i = 1; i <= 20000; i++)); do printf 'line %05d of the text that fills the small disk....\r\n' "$i"; done >"$old"
cp "$old" "$disk/big.txt"
[ "$(df --output=avail -B1 "$disk" | tail -n 1)" -lt "$(stat -c %s "$old")" ] ||
  fail "the small disk has room for the text"

open_kestrin "$exe" focus
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$disk/big.txt" "Ctrl+O"
# Its window of its own comes to the front, over the Shell window's.
wait_until '! caption_active $((fx + 300)) $((wy - 10))' 100 || fail "Ctrl+O did not show big.txt"
shot="$E2E_OUT/now.png"
screenshot "$E2E_OUT/opened.png"
input_until 'xdotool type --clearmodifiers --delay 10 "X"' \
  'wait_until "screenshot \"\$shot\" && [ \"\$(pixels_differ \"\$shot\" \"$E2E_OUT/opened.png\")\" -gt 0 ]" 20' ||
  fail "the typed X did not show"

note_boxes
xdotool key --clearmodifiers ctrl+s
answer_box "" "the alert that Ctrl+S onto the full disk failed"
cmp -s "$old" "$disk/big.txt" ||
  fail "Ctrl+S on the full disk changed the file (now $(stat -c %s "$disk/big.txt") bytes, was $(stat -c %s "$old"))"
leftover=$(find "$disk" -name '*.tmp')
[ -z "$leftover" ] || fail "the failed store left $leftover"
echo "full disk, Ctrl+S: an alert, the file is the old one byte for byte, no temporary file"

# File > Save As... (the second title, its eighth item, below one separator) over an existing
# file of the full disk: Windows' file dialog asks whether to replace it (Yes), the store fails
# with an alert, the file is the old one byte for byte, and the buffer keeps its name.
other="$disk/other.txt"
printf 'the other file\r\nstays as it was\r\n' >"$other"
cp "$other" "$E2E_OUT/other-old.txt"
title="SAVE 'big.txt' AS:"
note_boxes
choose_with_mouse 2 8 1
dialog=""
wait_until 'dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100 ||
  fail "File > Save As... showed no file dialog"
xdotool windowfocus "$dialog" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers End shift+Home
xdotool type --clearmodifiers --delay 10 "$(windows_path "$other")"
windows_before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
xdotool key --clearmodifiers Return
# The dialog's question whether to replace the existing file: a window that was not there.
wait_until '[ -n "$(comm -13 <(echo "$windows_before") <(xdotool search --onlyvisible --name "" 2>/dev/null | sort))" ]' 100 ||
  fail "the file dialog did not ask whether to replace other.txt"
sleep 0.3
xdotool key --clearmodifiers y
wait_until '! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1' 100 ||
  fail "the file dialog of Save As... did not close"
answer_box "" "the alert that Save As... onto the full disk failed"
cmp -s "$E2E_OUT/other-old.txt" "$other" ||
  fail "Save As... on the full disk changed other.txt (it holds $(stat -c %s "$other") bytes)"
leftover=$(find "$disk" -name '*.tmp')
[ -z "$leftover" ] || fail "the failed Save As... left $leftover"
# Tools > List Buffers (the eleventh title, its third item, below one separator) still lists
# big.txt, and no buffer other.txt.
choose_with_mouse 11 3 1
notebook="$E2E_OUT/notebook.txt"
save_notebook_as "$notebook"
listing=$(tr -d '\r' <"$notebook" | sed -n '/^Current Buffer listing:$/,$p')
grep -q ' Text  /User/big\.txt ' <<<"$listing" ||
  fail "after the failed Save As... the buffers do not list big.txt: $listing"
grep -q 'other\.txt' <<<"$listing" && fail "after the failed Save As... a buffer is named other.txt: $listing"
echo "full disk, Save As... over other.txt: an alert, other.txt byte for byte, big.txt keeps its name"

# The quit's Yes stores the text, which fails: the question after it names big.txt and "disk
# full" and asks "QUIT anyway ?"; No keeps Kestrin running, so the next Ctrl+Q asks again.
note_boxes
xdotool key --clearmodifiers ctrl+q
press_in_box y "the quit question (to be answered Yes)"
press_in_box Return "the question for big.txt (to be answered with its default, Yes)"
box_says "QUIT anyway ?" "the quit's store onto the full disk"
[[ "$box_texts" == *'big.txt": disk full'* ]] ||
  fail "the question after the quit's failed store does not name big.txt and \"disk full\": $box_texts"
press_in_box n "\"QUIT anyway ?\" (to be answered No)"
kestrin_running || fail "No to \"QUIT anyway ?\" ended Kestrin"
cmp -s "$old" "$disk/big.txt" || fail "the quit's failed store changed big.txt"
echo "full disk, the quit's Yes: \"QUIT anyway ?\" names big.txt and disk full; No keeps Kestrin"

# The text was not stored: the quit asks about it (No ends without storing).
note_boxes
xdotool key --clearmodifiers ctrl+q
press_in_box n "the quit's question about the text that was not stored"
quit_answers=0
while kestrin_running && [ "$quit_answers" -lt 2 ]; do
  box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1)
  if [ -n "$box" ]; then
    xdotool key --clearmodifiers n
    quit_answers=$((quit_answers + 1))
    wait_until '! untitled_boxes | grep -qx "$box"' 100
  fi
  sleep 0.2
done
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "the quit ended with code $KESTRIN_STATUS"
cmp -s "$old" "$disk/big.txt" || fail "the quit changed the file"
echo "PASS: a store that does not fit fails aloud and keeps the old file; the quit still asks"
