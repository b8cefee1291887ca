#!/usr/bin/env bash
# Kestrin's Edit menu exchanges text with the X clipboard through Wine's clipboard. Two lines
# are typed, "Copied from Kestrin" and "Pasted from X"; the first is selected (keypad . and
# keypad 0 backwards) and copied with Ctrl+C: `xclip -selection clipboard -o` must give it.
# Then xclip puts "Pasted from X" on the clipboard and Ctrl+V pastes it on a new line 4, which
# must show exactly the pixels of line 3, typed with that text. Wine takes the X clipboard over
# in its own time: a paste that brought the former text is undone (GOLD !) and tried again.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

steady_caret

shot="$E2E_OUT/now.png"
typed="$E2E_OUT/typed.png"
copied="Copied from Kestrin"
pasted="Pasted from X"

input_until "xdotool type --clearmodifiers --delay 10 \"$copied\"" \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 19)\" -ge 150 ]" 20'
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "$pasted"
wait_until 'screenshot "$shot" && caret_at 3 14 && [ "$(cells_dark "$shot" 3 1 13)" -ge 150 ]' ||
  fail "the typed lines did not show with the cursor behind them"
cp "$shot" "$typed"
echo "typing: two lines"

# Up, End of line 2 (eol), select, BACKUP, line: line 2 selected from its end to column 1.
keys_until "Up KP_2" 'caret_at 2 20' "Up and eol did not reach the end of line 2"
keys_until "KP_Decimal KP_5 KP_0" '[ "$(cells_dark "$shot" 2 1 19)" -ge 2500 ]' \
  "select, BACKUP and line did not select line 2"
xdotool key --clearmodifiers ctrl+c
got=""
wait_until 'got=$(timeout 5 xclip -selection clipboard -o 2>/dev/null); [ "$got" = "$copied" ]' ||
  fail "the X clipboard holds \"$got\" after Ctrl+C, not \"$copied\""
echo "copy: the X clipboard holds \"$got\""

# RESET, ADVANCE, Down, eol, RETURN: an empty line 4.
serve_clipboard "$pasted"
keys_until "Insert KP_Decimal KP_4 Down KP_2 Return" 'caret_at 4 1 && empty_from 4 2' \
  "RESET, ADVANCE, Down, eol and RETURN did not open line 4"

pasted_right() { cells_same "$shot" 4 "$typed" 3 1 30; }
for ((round = 0; round < 10; round++)); do
  xdotool key --clearmodifiers ctrl+v
  wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 4 1 19)" -ge 150 ]' ||
    fail "Ctrl+V pasted nothing on line 4"
  wait_until 'screenshot "$shot" && pasted_right' 10 && break
  # Wine had not taken the X clipboard over yet: the former text is taken out again.
  keys_until "Insert exclam" 'caret_at 4 1 && empty_from 4 2' "GOLD ! did not undo the paste"
  sleep 0.3
done
pasted_right || fail "line 4 does not show \"$pasted\" after Ctrl+V"
caret_at 4 14 || fail "the cursor is not behind the pasted text"
cells_same "$shot" 2 "$typed" 2 1 30 && cells_same "$shot" 3 "$typed" 3 1 13 ||
  fail "pasting changed the typed lines"
echo "paste: line 4 shows \"$pasted\" (Ctrl+V pressed $((round + 1)) times)"

artifact="$E2E_OUT/clipboard.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: copied to and pasted from the X clipboard with Ctrl+C and Ctrl+V; screenshot $artifact"
