#!/usr/bin/env bash
# Kestrin's function keys: F4 copies the cursor line and F2 pastes it below as a line of its
# own; F5 shows the Shell's command buffer (its template, the cursor in the body) and F8 goes
# back to Kestrin's buffer as it was, in the Shell window once GOLD M has turned multiple
# windows off (with them on, F8 gives the buffer a window of its own). Rows are compared by
# their pixels: the same font draws the same text the same way. The last screenshot is kept as
# function-keys.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

steady_caret

shot="$E2E_OUT/now.png"
typed="$E2E_OUT/typed.png"
inked() { [ "$(cells_dark "$shot" "$1" "$2" "$3")" -ge 50 ]; }

# Line 2: "copy me" (7 characters); RETURN: the cursor on the empty line 3.
input_until 'xdotool type --clearmodifiers --delay 10 "copy me"' \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 7)\" -ge 100 ]" 20' ||
  fail "the typed text did not show"
keys_until "Return" 'caret_at 3 1 && empty_from 3 2' "RETURN did not open line 3"
cp "$shot" "$typed"
echo "typing: line 2 holds the text, the cursor is on line 3"

# Up, F4: line 2 copied, the cursor on column 1 of line 3; F2 puts the copy there as a line.
keys_until "Up" 'caret_at 2 1' "Up did not reach column 1 of line 2"
keys_until "F4" 'caret_at 3 1' "F4 did not move the cursor to the next line"
cells_same "$shot" 2 "$typed" 2 1 30 || fail "F4 changed line 2"
keys_until "F2" 'caret_at 4 1 && cells_same "$shot" 3 "$typed" 2 1 30' \
  "F2 did not paste the copied line on line 3"
cells_same "$shot" 2 "$typed" 2 1 30 && cells_same "$shot" 1 "$typed" 1 1 40 ||
  fail "F2 changed the lines above"
empty_from 4 2 || fail "line 4 is not empty after the paste"
cp "$shot" "$E2E_OUT/pasted.png"
echo "F4, F2: line 2 copied onto line 3"

# F5: the command template: its module line, the path line's 16 blanks and text, an empty line,
# the import, and the cursor in the body (line count - 2 = row 8); line 3's copy is gone.
keys_until "F5" 'caret_at 8 1' "F5 did not put the cursor on row 8"
inked 1 1 14 || fail "F5 shows no module line"
[ "$(cells_dark "$shot" 2 1 16)" -eq 0 ] && inked 2 17 24 || fail "F5 shows no path line"
empty_from 3 1 || fail "row 3 of the template is not empty"
inked 4 1 9 || fail "F5 shows no import line"
cells_same "$shot" 1 "$typed" 1 1 30 && fail "F5 still shows Kestrin's greeting"
echo "F5: the command template, the cursor in its body"

# GOLD M: one window; F8: Kestrin's buffer again, as it was, with the cursor where it stood.
xdotool key --clearmodifiers --delay 150 Insert m
keys_until "F8" 'caret_at 4 1 && cells_same "$shot" 3 "$E2E_OUT/pasted.png" 3 1 30' \
  "F8 did not bring Kestrin's buffer back"
for row in 1 2 3; do
  cells_same "$shot" "$row" "$E2E_OUT/pasted.png" "$row" 1 40 || fail "row $row changed after F8"
done
echo "F8: Kestrin's buffer is back"

artifact="$E2E_OUT/function-keys.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: F4 and F2 copied a line, F5 showed the command buffer and F8 went back; screenshot $artifact"
