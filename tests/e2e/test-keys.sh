#!/usr/bin/env bash
# Kestrin's Shell window is a keypad editor and shows no boxes for control keys: TAB aligns to
# the next word of the line above, Ctrl with a letter inserts nothing and shows its refusal on
# the status band, Escape deletes to the beginning of the line. The block caret blinks, and
# with Terminal > Blinking Caret unticked it stays steady.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# On line 2, under the greeting "Kestrin: type into this window.": TAB, x and three Ctrl
# letters. TAB puts the x under "type" (column 10), blanks before it; the Ctrl letters insert
# nothing, and the last one's refusal shows on the status band in inverse video.
band_dark() { status_band "$E2E_OUT/band.png"; count_dark "$E2E_OUT/band.png"; }
input_until 'xdotool key --clearmodifiers Tab
  xdotool type --clearmodifiers x
  xdotool key --clearmodifiers ctrl+b ctrl+e ctrl+t
  sleep 0.5' \
  'screenshot "$E2E_OUT/keys.png"; [ "$(cells_dark "$E2E_OUT/keys.png" 2 10 10)" -ge 10 ]'
[ "$(cells_dark "$E2E_OUT/keys.png" 2 10 10)" -ge 10 ] || fail "TAB did not move the x to column 10"
[ "$(cells_dark "$E2E_OUT/keys.png" 2 1 9)" -eq 0 ] || fail "TAB printed something before the x"
wait_until 'dark=$(band_dark); [ "${dark:-0}" -ge 1000 ]' ||
  fail "the Ctrl letters showed no message ($dark dark pixels on the status band)"
# A y lands right behind the x and takes the message away.
xdotool type --clearmodifiers y
wait_until 'screenshot "$E2E_OUT/keys.png"; [ "$(cells_dark "$E2E_OUT/keys.png" 2 11 11)" -ge 10 ]' ||
  fail "no y right behind the x"
wait_until 'dark=$(band_dark); [ "${dark:-0}" -lt 1000 ]' ||
  fail "the message stayed after the next key ($dark dark pixels on the status band)"
# The caret blinks in column 12: its emptiest shot shows what was inserted after the y.
least=100000
for ((k = 0; k < 8; k++)); do
  screenshot "$E2E_OUT/after-y.png"
  dark=$(cells_dark "$E2E_OUT/after-y.png" 2 12 18)
  [ "$dark" -lt "$least" ] && least=$dark
  sleep 0.15
done
[ "$least" -eq 0 ] || fail "Ctrl letters printed something after the y ($least dark pixels)"
echo "keys: TAB aligned to the word above, Ctrl letters printed nothing and were refused"

# The caret in column 12 of line 2: the fewest and most dark pixels over $1 shots.
caret_range() {
  local least=100000 most=0 dark k
  for ((k = 0; k < $1; k++)); do
    screenshot "$E2E_OUT/caret.png"
    dark=$(cells_dark "$E2E_OUT/caret.png" 2 12 12)
    [ "$dark" -lt "$least" ] && least=$dark
    [ "$dark" -gt "$most" ] && most=$dark
    sleep 0.15
  done
  echo "$least $most"
}
read -r least most <<<"$(caret_range 10)"
[ "$least" -lt 20 ] && [ "$most" -ge 150 ] || fail "the caret does not blink (dark pixels $least to $most)"
echo "caret: blinking ($least to $most dark pixels)"

# Blinking Caret is the third item, below a separator.
choose_with_mouse 4 3 1
sleep 1
read -r least most <<<"$(caret_range 12)"
[ "$least" -ge 150 ] || fail "with Blinking Caret unticked the caret is not steady ($least to $most)"
echo "caret: steady after unticking Blinking Caret ($least to $most dark pixels)"

# Escape deletes from the cursor to the beginning of the line: line 2 is empty, the steady
# caret in its column 1.
xdotool key --clearmodifiers Escape
wait_until 'screenshot "$E2E_OUT/escape.png" && [ "$(cells_dark "$E2E_OUT/escape.png" 2 1 1)" -ge 150 ] &&
  [ "$(cells_dark "$E2E_OUT/escape.png" 2 2 18)" -eq 0 ]' ||
  fail "Escape did not delete line 2 up to its beginning"
echo "escape: deleted to the beginning of the line"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: no boxes for control keys; TAB aligns, Escape deletes; a steady caret when not blinking"
