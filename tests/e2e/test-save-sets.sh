#!/usr/bin/env bash
# The File menu's save sets by extension and the per-buffer save question's keys. Five files of
# mixed extensions with LF line ends are loaded through File > Open All in Folder...; File >
# Save DE Modules stores a.DEF and g.de1 only (with CR LF, read back from Linux), and leaves
# b.mod, c.MODX and d.txt as they were. Then d.txt and b.mod are typed into, and Ctrl+Q with
# Yes asks for each: N answers the first question and Alt+N the second, neither file is
# stored, and Kestrin ends with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
mods="$E2E_OUT/mods"
mkdir -p "$mods"
names="a.DEF b.mod c.MODX d.txt g.de1"
for name in $names; do
  printf 'old %s\n' "$name" >"$mods/$name"
done
# $1 holds "old $1" with the line end $2 ("\n" or "\r\n").
holds() { printf "old %s$2" "$1" | cmp -s - "$mods/$1"; }

start_kestrin "$exe" "$(windows_path "$mods/d.txt")"
wait_for_frame
wait_for_terminal

# File > Open All in Folder... is the File menu's fourth item; its folder dialog takes a name
# in the chosen folder.
choose_with_mouse 2 4
answer_file_dialog "Directory from which to load:" "$mods/Select a path" "File > Open All in Folder..."

# File > Save DE Modules: the eleventh item, below two separators; its question is answered
# with Return (Yes). The buffers are stored in name order, g.de1 last.
note_boxes
choose_with_mouse 2 11 2
answer_box "" "\"SAVE all DE?-modules ?\""
wait_until 'holds g.de1 "\r\n"' 100 || fail "Save DE Modules did not store g.de1 (it holds: $(od -An -c "$mods/g.de1"))"
holds a.DEF '\r\n' || fail "Save DE Modules did not store a.DEF (it holds: $(od -An -c "$mods/a.DEF"))"
for name in b.mod c.MODX d.txt; do
  holds "$name" '\n' || fail "Save DE Modules stored $name (it holds: $(od -An -c "$mods/$name"))"
done
echo "save DE modules: a.DEF and g.de1 stored, b.mod, c.MODX and d.txt left as they were"

# d.txt, named on the command line, is still edited: typed into; then b.mod, shown again by
# Ctrl+O (its buffer exists), too.
xdotool type --clearmodifiers --delay 30 "x"
xdotool key --clearmodifiers ctrl+o
answer_file_dialog "Open File:" "$mods/b.mod" "Ctrl+O"
xdotool type --clearmodifiers --delay 30 "y"

# Waits for the next untitled box that was not there before nor answered already, presses the
# keys $1 in it until it closes (the box may take the focus late on a busy machine); fails with
# $2 when it does not show or never closes.
answered=""
answer_with_key() {
  local box="" round
  wait_until 'box=$(comm -13 <(printf "%s\n" "$boxes_before" $answered | sort -u) <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
    fail "$2 was not asked"
  answered="$answered $box"
  for ((round = 0; round < 5; round++)); do
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key --clearmodifiers "$1"
    wait_until '! untitled_boxes | grep -qx "$box"' 20 && return 0
  done
  fail "$2 did not close on $1"
}

note_boxes
xdotool key --clearmodifiers ctrl+q
answer_with_key y "the quit question \"Save Modified Text ?\" (the typed text did not reach d.txt?)"
answer_with_key n "the question whether to store b.mod"
answer_with_key alt+n "the question whether to store d.txt (No went on to the next buffer?)"
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "quitting after No for each buffer: exit code $KESTRIN_STATUS"
for name in b.mod d.txt; do
  holds "$name" '\n' || fail "No stored $name (it holds: $(od -An -c "$mods/$name"))"
done
echo "quit, Yes, then N and Alt+N: neither typed-into file was stored, Kestrin ended with code 0"
echo "PASS: Save DE Modules stores the DE? files only; N and Alt+N answer the per-buffer save question"
