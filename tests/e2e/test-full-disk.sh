#!/usr/bin/env bash
# A store onto a disk with less room than the text: on a small tmpfs holding the file, one
# typed "X" and Ctrl+S fail with an alert; from Linux the file is the old one byte for byte and
# no temporary file is left; the text stays modified, so the quit asks about it. The tmpfs is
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
