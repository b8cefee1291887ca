#!/usr/bin/env bash
# The status-line prompts of Kestrin's keypad editor keep their answers to themselves. Four
# lines are typed; with a select range active, GOLD F with "beta" finds the next beta, GOLD W
# writes the two selected lines into a buffer "saved" (read back below the text with GOLD R),
# and GOLD E answered with a bare RETURN edits the same buffer again: the text stays as typed,
# and every row shows it right after each prompt (read back from screenshots, each row exactly
# the pixels of a row typed at the start). UND L with a range replaces the range, as any text
# put in does, and GOLD ! gives the range back. Control+H goes to the start of the line, and
# Control+Backspace undeletes a word. A macro executed with the largest repeat count stops at
# ESC. The window is kept as prompts.png.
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
# Row $1 shows typed row $1 in columns $2 to $3, but for the caret's cell ($cr, $cc).
row_typed() {
  if [ "$1" -ne "$cr" ] || [ "$cc" -lt "$2" ] || [ "$cc" -gt "$3" ]; then
    shows "$1" "$1" "$2" "$3"
    return
  fi
  { [ "$cc" -eq "$2" ] || shows "$1" "$1" "$2" $((cc - 1)); } &&
    { [ "$cc" -eq "$3" ] || shows "$1" "$1" $((cc + 1)) "$3"; }
}
# Rows 2 to 5 show the typed lines, the caret standing in row $1, column $2 (the typed picture
# has it behind "Line B", in column 7 of row 5).
as_typed() {
  cr=$1 cc=$2
  row_typed 2 1 20 && row_typed 3 1 20 && row_typed 4 1 10 && row_typed 5 1 6
}
# GOLD and a letter, then the answer typed and RETURN.
prompt() {
  xdotool key --clearmodifiers --delay 150 Insert "$1"
  sleep 0.3
  [ -n "$2" ] && xdotool type --clearmodifiers --delay 30 "$2"
  xdotool key --clearmodifiers Return
}

# Lines 2 to 5: "alpha beta gamma", "delta beta omega" (16 characters each), "Line A", "Line B".
input_until 'xdotool type --clearmodifiers --delay 10 "alpha beta gamma"' \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 16)\" -ge 150 ]" 20' ||
  fail "the typed text did not show"
for line in "delta beta omega" "Line A" "Line B"; do
  xdotool key --clearmodifiers Return
  xdotool type --clearmodifiers --delay 10 "$line"
done
wait_until 'screenshot "$shot" && caret_at 5 7 && [ "$(cells_dark "$shot" 5 1 6)" -ge 100 ]' ||
  fail "the typed lines did not show with the cursor behind the last"
cp "$shot" "$typed"
echo "typing: four lines"

# TOP, Down: column 1 of line 2; select, word: "alpha " selected. GOLD F beta RETURN: the next
# beta after the cursor is on line 3. RESET draws the rows normally: the text is as typed.
keys_until "Home Down" 'caret_at 2 1' "Home and Down did not reach column 1 of line 2"
keys_until "KP_Decimal KP_1" '[ "$(cells_dark "$shot" 2 1 6)" -ge 600 ]' "select and word did not select alpha"
prompt f beta
wait_until 'screenshot "$shot" && caret_at 3 7' || fail "GOLD F beta did not find the beta on line 3"
keys_until "Insert KP_Decimal" 'as_typed 3 7' "GOLD F changed the text or left rows undrawn"
echo "FIND with a range: found on line 3, the text as typed"

# Lines 2 and 3 selected (select, line twice: the cursor on column 1 of line 4); GOLD W saved RETURN: the range
# ends and every row shows the text again.
keys_until "Home Down KP_Decimal KP_0 KP_0" 'caret_at 4 1 && [ "$(cells_dark "$shot" 2 1 16)" -ge 1500 ]' \
  "select and line twice did not select lines 2 and 3"
prompt w saved
wait_until 'screenshot "$shot" && as_typed 4 1 && caret_at 4 1' ||
  fail "GOLD W changed the text or left rows undrawn"
echo "GOLD W with a range: the text as typed, drawn"

# BOTTOM, RETURN, GOLD R saved RETURN: the two lines come back on lines 6 and 7.
keys_until "End Return" 'caret_at 6 1' "End and RETURN did not open line 6"
prompt r saved
wait_until 'screenshot "$shot" && shows 6 2 1 20 && shows 7 3 1 20' ||
  fail "the buffer saved does not hold lines 2 and 3"
as_typed 8 1 || fail "GOLD R changed the lines above"
echo "GOLD R: the buffer saved holds the two lines"

# "delta beta omega" selected to its end; GOLD E, a bare RETURN: the same buffer, edited again.
keys_until "Home Down Down KP_Decimal KP_2" 'caret_at 3 17' "select and eol did not select line 3"
prompt e ""
sleep 1
keys_until "Insert KP_Decimal" 'as_typed 3 17 && shows 6 2 1 20 && shows 7 3 1 20' \
  "GOLD E with a bare RETURN changed the text or left rows undrawn"
echo "GOLD E with a range: the text as typed"

# "Line A" selected (line 4); del l takes the line end after the cursor and joins "Line B" to
# it; UND L puts the line end back in place of the range (the range goes, as under typing).
keys_until "Home Down Down Down KP_Decimal KP_2" 'caret_at 4 7' "select and eol did not select line 4"
keys_until "KP_Subtract" '[ "$(cells_dark "$shot" 4 1 6)" -ge 600 ] && [ "$(cells_dark "$shot" 4 8 12)" -ge 50 ] && shows 5 2 1 20' \
  "del l did not join line 5 to line 4"
keys_until "Insert KP_Subtract" 'caret_at 5 1 && empty_from 4 1 && shows 5 5 2 6 && shows 6 2 1 20' \
  "UND L with a range did not replace the range by the line end"
# GOLD !: the range is back, selected, before "Line B"; RESET: line 4 reads "Line ALine B".
keys_until "Insert exclam" '[ "$(cells_dark "$shot" 4 1 6)" -ge 600 ] && shows 5 2 1 20' \
  "GOLD ! did not give the range back"
keys_until "Insert KP_Decimal" 'shows 4 4 1 6 && shows 5 2 1 20' "RESET did not draw line 4 normally"
echo "UND L with a range: the range replaced; undone, the range is back"

# Control+H: from the end of line 2 to its start.
keys_until "Home Down KP_2" 'caret_at 2 17' "eol did not reach the end of line 2"
keys_until "ctrl+h" 'caret_at 2 1' "Control+H did not go to the start of the line"
shows 2 2 2 20 || fail "Control+H changed line 2"
echo "Control+H: the start of the line"

# del w takes "alpha "; Control+Backspace (UND W) puts it back, the cursor behind it.
keys_until "KP_Add" '! shows 2 2 2 16' "del w did not delete the first word"
keys_until "ctrl+BackSpace" 'caret_at 2 7 && shows 2 2 1 6 && shows 2 2 8 20' \
  "Control+Backspace did not undelete the word"
echo "Control+Backspace: the word back"

# Line 9: a macro typing "x" (GOLD L x GOLD S), executed with a count beyond the largest; ESC
# stops it, and the program takes keys again.
keys_until "End Return Return" 'caret_at 9 1' "End and two RETURNs did not open line 9"
xdotool key --clearmodifiers --delay 150 Insert l
xdotool type --clearmodifiers x
keys_until "Insert s" 'caret_at 9 2' "learning did not type x"
xdotool key --clearmodifiers --delay 100 Insert 9 9 9 9 9 9 9 9 9 9 9 Insert x
wait_until 'screenshot "$shot" && [ "$(cells_dark "$shot" 9 1 40)" -ge 600 ]' 200 ||
  fail "GOLD X with the largest count typed no x"
# ESC, then RETURN and "ok": the macro has stopped once "ok" opens the next line. On a busy
# machine a key can be lost before the program has the focus again; the user presses ESC again,
# and the RETURN of a round that was lost then lands too, one line further down.
stopped_at() { caret_at "$1" 3 && [ "$(cells_dark "$shot" "$1" 1 2)" -ge 30 ]; }
rounds=0
input_until 'rounds=$((rounds + 1)); xdotool key --clearmodifiers Escape Return o k' \
  'wait_until "screenshot \"\$shot\" && { stopped_at 10 || stopped_at 11; }" 100' ||
  fail "the macro did not stop at ESC"
[ "$rounds" -eq 1 ] || echo "ESC was sent $rounds times"
[ "$(cells_dark "$shot" 9 1 40)" -ge 600 ] || fail "ESC took the typed x away"
echo "GOLD X with the largest count: ESC stopped it"

artifact="$E2E_OUT/prompts.png"
crop_shot "$shot" 520x456+$((wx - 2))+$((wy - 30)) "$artifact"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: prompts keep their answers, rows drawn after each; UND L with a range; Control+H, Control+Backspace; ESC stops a macro; screenshot $artifact"
