#!/usr/bin/env bash
# Printing's dialogs and a cancelled job, with real input: File > Page Setup... (the File
# menu's 20th item, below four separators) and File > Print... show the printer's dialogs
# centred on the frame; "Set Margins" (File > Print Options...) refuses left and right margins
# of 0.6 and the text "0.1250.6", each with a message box over it, and keeps its fields; a long
# file's print is cancelled in its "Printing" box with Escape, and the Notebook's print after it
# comes out as the only new PDF, its text at the left margin of 0.125.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

require_print_queue
e2e_begin

newest_pdf() { ls -t "$PRINT_PDF_DIR"/*.pdf 2>/dev/null | head -n 1; }
windows_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

# Waits for the window titled $1 and sets `dialog` to it; fails otherwise.
wait_for_window() {
  local title=$1
  dialog=""
  wait_until 'dialog=$(window_named "$title"); [ -n "$dialog" ]' 100 ||
    { screenshot "$E2E_OUT/missing.png"; fail "the window \"$1\" did not show"; }
}
# Gives the window $1 the keyboard focus and waits until it has it (xdotool's --sync).
focus_window() {
  timeout 20 xdotool windowfocus --sync "$1" 2>/dev/null || fail "the window $1 did not take the focus"
}
# TRUE when the centre of the window $1 lies within 20 pixels of the frame's centre either way
# (the two may differ by half a caption); sets `where` for the message.
centred_on_frame() {
  local WINDOW X Y WIDTH HEIGHT SCREEN cx cy
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  cx=$((X + WIDTH / 2))
  cy=$((Y + HEIGHT / 2))
  eval "$(xdotool getwindowgeometry --shell "$1")"
  where="centre ($((X + WIDTH / 2)), $((Y + HEIGHT / 2))), the frame's ($cx, $cy)"
  local dx=$((X + WIDTH / 2 - cx)) dy=$((Y + HEIGHT / 2 - cy))
  [ "${dx#-}" -le 20 ] && [ "${dy#-}" -le 20 ]
}
# Accepts the dialog titled $1 with Return, after checking that it shows centred on the frame.
accept_centred() {
  local title=$1
  wait_for_window "$1"
  centred_on_frame "$dialog" || fail "\"$1\" is not centred on the frame: $where"
  focus_window "$dialog"
  xdotool key --clearmodifiers Return
  wait_until '[ -z "$(window_named "$title")" ]' 100 || fail "Return did not close \"$1\""
  echo "\"$1\" showed centred on the frame: $where"
}

# A file long enough (hundreds of pages) that its job still runs when Escape reaches its box.
long="$E2E_OUT/long.txt"
seq -f "Long line %g of the cancelled job" 1 20000 >"$long"
open_kestrin "$exe" focus
# File > Open... (the File menu's second item): its window comes in front, and File > Print...
# prints its text.
choose_with_mouse 2 2
answer_file_dialog "Open File:" "$long" "File > Open..."
# The new window stands 48 pixels right of and below the Shell window: wait for its first line.
shot="$E2E_OUT/now.png"
file_line_dark() {
  crop_shot "$shot" 90x18+$((wx + 53))+$((wy + 51)) "$E2E_OUT/file-line.png"
  count_dark "$E2E_OUT/file-line.png"
}
until_shown '[ "$(file_line_dark)" -ge 100 ]' "the file's text did not show" 300

focus_window "$frame"
choose_with_mouse 2 20 4
accept_centred "Print Setup"

# Set Margins: Tab from OK, past Cancel and the font button, reaches the Left Margin field.
focus_window "$frame"
choose_with_mouse 2 21 4
wait_for_window "Set Margins"
margins=$dialog
focus_window "$margins"
xdotool key --clearmodifiers Tab Tab Tab
# Types the keys $1 into the focused field (xdotool type) and presses Return: the dialog must
# stay, with a message box of the same title over it, which Return closes; $2 names the case.
refused_with_message() {
  xdotool type --clearmodifiers --delay 10 "$1"
  xdotool key --clearmodifiers Return
  wait_until '[ "$(windows_titled "Set Margins" | wc -l)" -eq 2 ]' 100 ||
    fail "$2 was not refused with a message"
  local box
  box=$(windows_titled "Set Margins" | grep -vx "$margins" | head -n 1)
  focus_window "$box"
  xdotool key --clearmodifiers Return
  wait_until '[ "$(windows_titled "Set Margins")" = "$margins" ]' 100 ||
    fail "$2: the message did not close, or the dialog closed with it"
  echo "Set Margins: $2 refused with a message"
}
focus_window "$margins"
# Left 0.6, then Tab to Right (selecting its text) and 0.6.
refused_with_message "0.6	0.6" "left and right margins of 0.6"
# The refusal selected the Left Margin field: a text that is no number replaces it.
focus_window "$margins"
refused_with_message "0.1250.6" "the text \"0.1250.6\""
focus_window "$margins"
xdotool type --clearmodifiers --delay 10 "0.125	0.1"
xdotool key --clearmodifiers Return
wait_until '[ -z "$(window_named "Set Margins")" ]' 100 || fail "Set Margins did not take 0.125 and 0.1"
echo "Set Margins: 0.125 and 0.1 accepted"

# The long file's print, cancelled in its "Printing" box.
before=$(ls "$PRINT_PDF_DIR"/*.pdf 2>/dev/null | wc -l)
focus_window "$frame"
choose_with_mouse 2 22 4
accept_centred "Print"
wait_for_window "Printing"
focus_window "$dialog"
xdotool key --clearmodifiers Escape
wait_until '[ -z "$(window_named "Printing")" ]' 300 || fail "Escape did not end the job in \"Printing\""
echo "the long file's job was cancelled"

# Notebook > Print... (the seventh title, its fourth item): only the print dialog shows.
focus_window "$frame"
choose_with_mouse 7 4
wait_for_window "Print"
focus_window "$dialog"
xdotool key --clearmodifiers Return
pdf=""
wait_until '[ -z "$(lpstat -o 2>/dev/null)" ] && pdf=$(newest_pdf) &&
  [ "$(ls "$PRINT_PDF_DIR"/*.pdf 2>/dev/null | wc -l)" -gt "$before" ]' 300 ||
  fail "nothing came out of the print after the cancelled one"
[ "$(ls "$PRINT_PDF_DIR"/*.pdf | wc -l)" -eq $((before + 1)) ] ||
  fail "more than one PDF came out: the cancelled job's too"
text=$(pdftotext -layout "$pdf" -)
grep -qF "Kestrin started" <<<"$text" || fail "the PDF after the cancel does not hold the Notebook: $text"
! grep -qF "Long line" <<<"$text" || fail "the PDF after the cancel holds the cancelled file"
# Its first word stands at the left margin of 0.125 (not 0.6) of the page's width.
width=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x.*/\1/p')
left=$(pdftotext -bbox -f 1 -l 1 "$pdf" - | sed -n 's/.*<word xMin="\([0-9.]*\)".*/\1/p' | head -n 1)
awk -v l="$left" -v w="$width" 'BEGIN { exit !(l / w > 0.115 && l / w < 0.135) }' ||
  fail "the first word starts at $left of $width points, not at 0.125 of the page"
echo "Notebook > Print... after the cancel: $pdf, its text at the left margin"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: print dialogs centred, bad margins refused with a message, a print after a cancelled one came out alone"
