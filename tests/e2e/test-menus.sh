#!/usr/bin/env bash
# Kestrin's menus work from outside: the Terminal menu's Clear Screen by its command key
# (Ctrl+L), undone by Edit > Undo's (Ctrl+Z), and with the mouse, the About menu's item with the
# mouse (the about box shows and a key closes it), Quit by Ctrl+Q, and in a second run File >
# Quit with the mouse; both runs end with code 0. Menu titles are found in a screenshot of the
# bar, items one bar height apart below it.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin

# Sets frame, fx, fy (the frame's X window), bar (the menu bar's height), wx, wy (the
# terminal window's client area) once the terminal window shows its white background.
start_and_wait() {
  start_kestrin "$exe"
  wait_for_frame
  wait_for_terminal
  xdotool windowfocus "$frame" 2>/dev/null
  sleep 0.3
}

# Types until the text shows; the dark pixels of the lines then.
type_line() {
  local before=$1 after=0
  input_until 'xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx' \
    'after=$(darkest_lines typed 6); [ $((after - before)) -ge 100 ]' ||
    fail "the typed keys did not show ($before, $after)"
  echo "$after"
}

# Waits until the terminal's lines are lighter than $1 less 100 dark pixels.
wait_cleared() {
  local limit=$1 dark i
  for ((i = 0; i < 10; i++)); do
    dark=$(darkest_lines cleared 6)
    [ "$dark" -le $((limit - 100)) ] && return 0
  done
  fail "$2: the screen was not cleared (dark pixels $dark, before $limit)"
}

start_and_wait
greeting=$(darkest_lines greeting 6)

typed=$(type_line "$greeting")
xdotool key --clearmodifiers ctrl+l
wait_cleared "$typed" "Ctrl+L"
echo "command key: Ctrl+L cleared the terminal ($typed dark pixels before)"

# The clearing is undone by the editor's undo (Edit > Undo, Ctrl+Z): the text comes back,
# selected (drawn inverse: more dark pixels than before). Ctrl+L clears it again.
restored=0
xdotool key --clearmodifiers ctrl+z
wait_until 'restored=$(darkest_lines undone 3); [ "$restored" -ge "$typed" ]' 10 ||
  fail "Ctrl+Z did not bring the cleared text back (dark pixels $restored, $typed before)"
echo "undo: Ctrl+Z brought the cleared text back ($restored dark pixels)"
xdotool key --clearmodifiers ctrl+l
wait_cleared "$restored" "Ctrl+L after the undo"

typed=$(type_line 0)
choose_with_mouse 4 1
wait_cleared "$typed" "Terminal > Clear Screen"
echo "mouse: Terminal > Clear Screen cleared the terminal"

[ "$(about_red)" -eq 0 ] || fail "red pixels where the about box will show"
choose_with_mouse 1 1
red=0
wait_until 'red=$(about_red); [ "${red:-0}" -ge 50 ]' 60 ||
  fail "About > About Kestrin showed no about box (red pixels: $red)"
xdotool key --clearmodifiers space
wait_until 'red=$(about_red); [ "${red:-0}" -eq 0 ]' 60 ||
  fail "a key did not close the about box (red pixels: $red)"
echo "mouse: About showed the about box, a key closed it"

quit_with_key ctrl+q Ctrl+Q
echo "command key: Ctrl+Q quit with code 0"

start_and_wait
# Quit is the File menu's last item, the 28th, below six separators.
choose_with_mouse 2 28 6
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "File > Quit: exit code $KESTRIN_STATUS"
echo "PASS: command keys and mouse choices of the menus; File > Quit with code 0"
