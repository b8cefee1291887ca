#!/usr/bin/env bash
# Kestrin's Shell window is a keypad editor. A paragraph of three lines is typed, then edited
# with the keypad: its middle line selected (keypad . and keypad 2, eol) and cut (keypad 6),
# then pasted (Insert, keypad 6: GOLD PASTE) below the last line; the first line deleted
# (keypad -: del l) and brought back (GOLD keypad -: UND L); that undeleting undone (GOLD !) and
# the undo undone (GOLD ! again), which leaves the line selected; a macro learned (GOLD L ...
# GOLD S) and executed three times (GOLD 3 GOLD X). The text is read back from the screen:
# each edited row must show exactly the pixels of a row typed at the start that holds the text
# the row must hold (the same font draws the same text the same way), and an emptied row no
# pixel of text. The window is kept as keypad.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

steady_caret

typed="$E2E_OUT/typed.png"
shot="$E2E_OUT/now.png"
# Row $1 of the screen shows what row $2 showed after typing, in columns $3 to $4.
shows() { cells_same "$shot" "$1" "$typed" "$2" "$3" "$4"; }

# Lines 2 to 4: "The quick brown fox" (19 characters), "jumps over the lazy dog" (23) and
# "and runs away." (14), the cursor behind the last.
input_until 'xdotool type --clearmodifiers --delay 10 "The quick brown fox"' \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 19)\" -ge 150 ]" 20'
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "jumps over the lazy dog"
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "and runs away."
wait_until 'screenshot "$shot" && caret_at 4 15 && [ "$(cells_dark "$shot" 4 1 14)" -ge 150 ]' ||
  fail "the typed paragraph did not show with the cursor behind it"
cp "$shot" "$typed"
for row in 2 3 4; do
  [ "$(cells_dark "$typed" "$row" 1 14)" -ge 150 ] || fail "row $row shows no typed text"
done
echo "typing: three lines"

# BACKUP, line (column 1 of line 4), ADVANCE, Up: column 1 of line 3. Select, eol: the line is
# in inverse video; cut: the row is empty, its neighbours unchanged.
keys_until "KP_5 KP_0 KP_4 Up" 'caret_at 3 1' "keypad 5, 0, 4 and Up did not reach column 1 of line 3"
keys_until "KP_Decimal KP_2" '[ "$(cells_dark "$shot" 3 1 23)" -ge 2500 ] && caret_at 3 24' \
  "select and eol did not select line 3 ($(cells_dark "$shot" 3 1 23) dark pixels)"
keys_until "KP_6" 'caret_at 3 1 && empty_from 3 2' "cut did not empty line 3"
shows 2 2 1 30 && shows 4 4 1 14 || fail "cut changed the lines around the selection"
echo "select, cut: line 3 is empty"

# Keypad 6 without a range shows its refusal on the status band in inverse video.
status_band "$E2E_OUT/band-before.png"
xdotool key --clearmodifiers KP_6
wait_until 'status_band "$E2E_OUT/band.png"; [ "$(count_dark "$E2E_OUT/band.png")" -ge 1000 ]' ||
  fail "cut without a range showed no message"
echo "cut without a range: a message"

# Down, eol, RETURN: an empty line 5; GOLD PASTE puts the cut text there.
keys_until "Down KP_2 Return" 'caret_at 5 1' "Down, eol and RETURN did not open line 5"
keys_until "Insert KP_6" 'shows 5 3 1 23' "GOLD PASTE did not put the cut text on line 5"
caret_at 5 24 || fail "the cursor is not behind the pasted text"
echo "paste: the cut text is on line 5"

# TOP, Down: column 1 of line 2. del l takes the whole line: its row shows the empty line 3,
# the rows below move up by one.
keys_until "Home Down" 'caret_at 2 1' "Home and Down did not reach column 1 of line 2"
keys_until "KP_Subtract" 'empty_from 2 2 && shows 3 4 1 14 && shows 4 3 1 23' \
  "del l did not delete line 2 and move the lines below up"
echo "del l: line 2 deleted"

# UND L: the line and its line end are back.
keys_until "Insert KP_Subtract" 'shows 2 2 2 30 && shows 4 4 1 14 && shows 5 3 1 30' \
  "UND L did not bring line 2 back"
echo "UND L: line 2 is back"

# GOLD !: the undeleting is undone; GOLD ! again brings the line back, selected.
keys_until "Insert exclam" 'empty_from 2 2 && shows 3 4 1 14' "GOLD ! did not undo UND L"
keys_until "Insert exclam" '[ "$(cells_dark "$shot" 2 1 19)" -ge 2500 ] && shows 4 4 1 14' \
  "a second GOLD ! did not bring line 2 back selected"
echo "undo: undone, and undone again with the line selected"

# GOLD keypad . ends the range: the text is the paragraph with its middle line moved to the end.
keys_until "Insert KP_Decimal" 'shows 2 2 1 19' "RESET did not draw line 2 normally again"
shows 1 1 1 40 || fail "the greeting changed"
empty_from 3 2 || fail "line 3 is not empty"
shows 4 4 1 14 && shows 5 3 1 30 || fail "lines 4 and 5 are not the last typed line and the cut one"
empty_from 6 1 || fail "something follows line 5"
echo "text: the greeting, line 2, an empty line 3, the last typed line and the cut one"

# End (BOTTOM): behind "dog" on line 5. GOLD L, "ab", GOLD S learns a macro that types ab;
# GOLD 3 GOLD X runs it three times: "ab" four times behind "dog", the cursor behind them.
pair() { cells_dark "$shot" 5 "$1" $(($1 + 1)); }
keys_until "End" 'caret_at 5 24' "End did not reach the end of line 5"
xdotool key --clearmodifiers --delay 150 Insert l
xdotool type --clearmodifiers ab
keys_until "Insert s" 'caret_at 5 26 && [ "$(pair 24)" -ge 20 ]' "learning did not type ab"
keys_until "Insert 3 Insert x" 'caret_at 5 32' "GOLD 3 GOLD X did not run the macro three times"
first=$(pair 24)
for column in 26 28 30; do
  [ "$(pair $column)" -eq "$first" ] || fail "columns $column and $((column + 1)) do not show ab"
done
empty_from 5 33 || fail "the macro typed more than three times"
echo "macro: learned and executed three times"

artifact="$E2E_OUT/keypad.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: typed, selected, cut, pasted, deleted, undeleted, undone and replayed with keypad keys; screenshot $artifact"
