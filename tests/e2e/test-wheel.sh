#!/usr/bin/env bash
# The mouse wheel over the Shell window scrolls its text three lines a notch, as the scroll
# bar's arrows do: forty lines pasted into Kestrin's buffer (each one letter longer than the
# one before, so a row shows which line is on top) stop at the first line however far the
# wheel is turned up, go down a notch, two more and back one; the cursor stays where it was.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
steady_caret
shot="$E2E_OUT/now.png"

# Forty lines pasted below the greeting: buffer line L + 1 holds L letters W, so with line t
# on top the third row shows t + 1 letters and nothing after them.
text=""
for ((n = 1; n <= 40; n++)); do
  text+="$(printf '%*s' "$n" "" | tr ' ' W)"$'\n'
done
top_is() {
  [ "$(cells_dark "$shot" 3 $(($1 + 1)) $(($1 + 1)))" -gt 10 ] &&
    [ "$(cells_dark "$shot" 3 $(($1 + 2)) $(($1 + 2)))" -eq 0 ]
}
serve_clipboard "$text"

# Over the Shell window's text; $1 notches, button 5 towards the user, 4 away.
wheel() {
  xdotool mousemove $((wx + 200)) $((wy + 150))
  sleep 0.2
  xdotool click --repeat "$2" --delay 80 "$1"
}
# The paste leaves the cursor at its end, the view there; the wheel turned far up stops at
# the first line. Wine may take the X clipboard over late: the paste is undone (GOLD !) and
# made again.
for ((round = 0; round < 5; round++)); do
  xdotool key --clearmodifiers ctrl+v
  sleep 1
  wheel 4 20
  wait_until 'screenshot "$shot" && top_is 1' 30 && break
  xdotool key --clearmodifiers Insert exclam
  sleep 0.5
done
top_is 1 || fail "the pasted lines did not show, or the wheel did not bring the first line back"
status_band "$E2E_OUT/status-before.png"
echo "wheel: turned far up, the view stops at the first line"

wheel 5 1
until_shown "top_is 4" "a notch down did not scroll three lines"
echo "wheel: a notch down shows line 4 on top"
wheel 5 2
until_shown "top_is 10" "two notches down did not scroll six lines"
wheel 4 1
until_shown "top_is 7" "a notch up did not scroll back three lines"
echo "wheel: two notches down and one up show line 7 on top"
status_band "$E2E_OUT/status-scrolled.png"
[ "$(pixels_differ "$E2E_OUT/status-before.png" "$E2E_OUT/status-scrolled.png")" -eq 0 ] ||
  fail "scrolling with the wheel changed the cursor position the status line shows"
echo "wheel: the cursor stayed where the paste left it"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: the wheel scrolls the Shell window three lines a notch, bounded, the cursor kept"
