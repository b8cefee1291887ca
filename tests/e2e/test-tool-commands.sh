#!/usr/bin/env bash
# The Shell's tool commands through Tools > Tool Command...: the Hello.obj Kestrin ships is read
# into a buffer by bload and loaded into the system library by libload; Tools > List Modules
# shows it Ready beside Kestrin's External module Out; execute runs its body, which writes
# "Hello" through Out; ldir /Shell lists the Shell's buffers; an unknown word is named in the
# List. The List is then stored to a file by the store command and read back from Linux.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
cp "$(dirname "$exe")/Hello.obj" "$E2E_OUT/Hello.obj" || fail "Kestrin's Hello.obj is missing"
open_kestrin "$exe" focus

# Tools is the eleventh title; Tool Command... its eighteenth item, below seven separators.
tool_line() {
  note_boxes
  choose_with_mouse 11 18 7
  local box=""
  wait_until 'box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
    fail "Tool Command... asked nothing for '$1'"
  sleep 0.3
  xdotool type --clearmodifiers --delay 20 "$1"
  xdotool key --clearmodifiers Return
  wait_until '! untitled_boxes | grep -qx "$box"' 100 || fail "the tool command box stayed open for '$1'"
  sleep 0.5
}

tool_line "bload Hello.obj"
tool_line "libload Hello.obj"
# List Modules is the Tools menu's fourth item, below one separator.
choose_with_mouse 11 4 1
sleep 0.5
tool_line "execute Hello"
tool_line "ldir /Shell"
tool_line "frobnicate now"
tool_line "sdir /Shell"
tool_line "store List"

list="$E2E_OUT/List"
wait_until '[ -s "$list" ]' 100 || fail "store List wrote no file"
tr -d '\r' <"$list" >"$E2E_OUT/list.txt"
has() { grep -Eq "$1" "$E2E_OUT/list.txt" || fail "$2 (the List holds: $(cat "$E2E_OUT/list.txt"))"; }
has '^Module list:$' "Tools > List Modules wrote no module list"
has '^  Ready     [ 0-9A-F]{8} {0,6}[0-9]+  Hello$' "Hello was not listed Ready with its address and size"
has '^  External  [ 0-9A-F]{8} {7}  Out$' "Out was not listed External"
echo "module list: Hello loaded from its file and Ready, Out External"
has '^Hello$' "execute Hello wrote no \"Hello\""
echo "execute: the body ran and wrote Hello through the module it imports"
has 'Lines     Text  /Shell/List$' "ldir /Shell did not list the List"
has 'Lines     Text  /Shell/Command$' "ldir /Shell did not list the command buffer"
echo "ldir: /Shell's buffers are listed"
has '^Unknown tool command: frobnicate$' "an unknown word got no message"
echo "unknown word: named in the List"
grep -q "bload\|libload\|execute -" "$E2E_OUT/list.txt" && fail "a command failed: $(cat "$E2E_OUT/list.txt")"
kestrin_running || fail "Kestrin ended"
echo "PASS"
