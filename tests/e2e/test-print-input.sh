#!/usr/bin/env bash
# Printing's dialogs before any print, with real input: "Set Margins" (File > Print Options...,
# the File menu's 21st item, below four separators), opened before Kestrin has made a printer
# context, refuses top and bottom margins of 0.49 that leave no line of the printer's page, with
# a message box over it, and Escape cancels it. Then File > Print... shows the printer setup and
# the print dialog: while the print dialog is up, a click on the frame and Ctrl+Q (the quit's
# key) do nothing, and Escape closes the dialog with Kestrin still running.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

require_print_queue
e2e_begin

windows_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
# Waits for the window titled $1 and sets `dialog` to it; fails otherwise.
wait_for_window() {
  local title=$1
  dialog=""
  wait_until 'dialog=$(window_named "$title"); [ -n "$dialog" ]' 100 ||
    { screenshot "$E2E_OUT/missing.png"; fail "the window \"$1\" did not show"; }
}
focus_window() {
  timeout 20 xdotool windowfocus --sync "$1" 2>/dev/null || fail "the window $1 did not take the focus"
}

open_kestrin "$exe" focus

# Set Margins: Tab from OK, past Cancel and the font button, reaches the Left Margin field; two
# more Tabs the Top Margin field, its text selected.
choose_with_mouse 2 21 4
wait_for_window "Set Margins"
margins=$dialog
focus_window "$margins"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab
xdotool type --clearmodifiers --delay 10 "0.49	0.49"
xdotool key --clearmodifiers Return
wait_until '[ "$(windows_titled "Set Margins" | wc -l)" -eq 2 ]' 100 ||
  fail "top and bottom margins of 0.49 were not refused with a message before any print"
box=$(windows_titled "Set Margins" | grep -vx "$margins" | head -n 1)
focus_window "$box"
xdotool key --clearmodifiers Return
wait_until '[ "$(windows_titled "Set Margins")" = "$margins" ]' 100 ||
  fail "the message did not close, or the dialog closed with it"
focus_window "$margins"
xdotool key --clearmodifiers Escape
wait_until '[ -z "$(window_named "Set Margins")" ]' 100 || fail "Escape did not close Set Margins"
echo "Set Margins before any print: top and bottom margins of 0.49 refused with a message"

# File > Print...: the printer setup accepted, then the print dialog.
focus_window "$frame"
choose_with_mouse 2 22 4
wait_for_window "Print Setup"
focus_window "$dialog"
xdotool key --clearmodifiers Return
wait_until '[ -z "$(window_named "Print Setup")" ]' 100 || fail "Return did not close \"Print Setup\""
wait_for_window "Print"
printbox=$dialog
# A click on the frame's client area, away from the dialog, then the quit's key.
xdotool mousemove $((fx + 6)) $((fy + bar + 6)) click 1
xdotool key --clearmodifiers ctrl+q
# Escape reaches the print dialog after the keys above: it closes it, and Kestrin runs on.
focus_window "$printbox"
xdotool key --clearmodifiers Escape
wait_until '[ -z "$(window_named "Print")" ] || ! kestrin_running' 100 ||
  fail "the print dialog stayed after Escape: the frame took the click or Ctrl+Q under it"
kestrin_running || fail "Ctrl+Q on the frame under the print dialog quit Kestrin"
[ -n "$(window_named Kestrin)" ] || fail "the frame went while the print dialog was up"
echo "print dialog: a click on the frame and Ctrl+Q did nothing, Escape closed it"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: Set Margins measured the printer's page before any print; the frame took no input under the print dialog"
