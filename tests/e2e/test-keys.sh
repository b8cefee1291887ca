#!/usr/bin/env bash
# Kestrin's Shell window shows no boxes for control keys: TAB inserts blanks to the next tab
# stop, Escape and Ctrl with a letter insert nothing. The block caret blinks, and with
# Terminal > Blinking Caret unticked it stays steady.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# On line 2, where the cursor waits: TAB, x, then Escape and three Ctrl letters, then y:
# blanks in columns 1 to 8, "x" in column 9 and "y" right behind it, nothing after them.
input_until 'xdotool key --clearmodifiers Tab
  xdotool type --clearmodifiers x
  xdotool key --clearmodifiers Escape ctrl+b ctrl+e ctrl+t
  xdotool type --clearmodifiers y
  sleep 0.5' \
  'screenshot "$E2E_OUT/keys.png"; [ "$(cells_dark "$E2E_OUT/keys.png" 2 9 9)" -ge 10 ]'
[ "$(cells_dark "$E2E_OUT/keys.png" 2 9 9)" -ge 10 ] || fail "TAB did not move the x to column 9"
[ "$(cells_dark "$E2E_OUT/keys.png" 2 1 8)" -eq 0 ] || fail "TAB printed something before the tab stop"
[ "$(cells_dark "$E2E_OUT/keys.png" 2 10 10)" -ge 10 ] || fail "no y right behind the x"
# The caret blinks in column 11: its emptiest shot shows what was inserted after the y.
least=100000
for ((k = 0; k < 8; k++)); do
  screenshot "$E2E_OUT/after-y.png"
  dark=$(cells_dark "$E2E_OUT/after-y.png" 2 11 17)
  [ "$dark" -lt "$least" ] && least=$dark
  sleep 0.15
done
[ "$least" -eq 0 ] || fail "Escape or Ctrl letters printed something after the y ($least dark pixels)"
echo "keys: TAB moved to the tab stop, Escape and Ctrl letters printed nothing"

# The caret in column 11 of line 2: the fewest and most dark pixels over $1 shots.
caret_range() {
  local least=100000 most=0 dark k
  for ((k = 0; k < $1; k++)); do
    screenshot "$E2E_OUT/caret.png"
    dark=$(cells_dark "$E2E_OUT/caret.png" 2 11 11)
    [ "$dark" -lt "$least" ] && least=$dark
    [ "$dark" -gt "$most" ] && most=$dark
    sleep 0.15
  done
  echo "$least $most"
}
read -r least most <<<"$(caret_range 10)"
[ "$least" -lt 20 ] && [ "$most" -ge 150 ] || fail "the caret does not blink (dark pixels $least to $most)"
echo "caret: blinking ($least to $most dark pixels)"

# Blinking Caret is the third item, below a separator about half an item high: its middle lies
# where a second full-height item would be.
choose_with_mouse 4 2
sleep 1
read -r least most <<<"$(caret_range 12)"
[ "$least" -ge 150 ] || fail "with Blinking Caret unticked the caret is not steady ($least to $most)"
echo "caret: steady after unticking Blinking Caret ($least to $most dark pixels)"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: no boxes for control keys; a steady caret when not blinking"
