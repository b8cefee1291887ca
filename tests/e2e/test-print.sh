#!/usr/bin/env bash
# Printing from Kestrin onto the PDF queue: two lines are typed in the Shell window, File >
# Print... (the File menu's 22nd item, below four separators) shows the printer setup, the print
# dialog and "Set Margins" in turn, each accepted with Return, and the PDF that cups-pdf
# writes holds the typed lines. Then Notebook > Print... (the seventh title, its fourth item)
# prints the Notebook: its PDF holds Kestrin's start line.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

require_print_queue
e2e_begin
open_kestrin "$exe" focus
steady_caret

shot="$E2E_OUT/now.png"
first="Printed from Kestrin"
second="second line"
input_until "xdotool type --clearmodifiers --delay 10 \"$first\"" \
  'wait_until "screenshot \"\$shot\" && [ \"\$(cells_dark \"\$shot\" 2 1 19)\" -ge 150 ]" 20'
xdotool key --clearmodifiers Return
xdotool type --clearmodifiers --delay 10 "$second"
wait_until 'screenshot "$shot" && caret_at 3 12' || fail "the typed lines did not show"
echo "typing: two lines"

newest_pdf() { ls -t "$PRINT_PDF_DIR"/*.pdf 2>/dev/null | head -n 1; }

# Accepts each of the dialogs named, in the order they show, with Return; then waits for the
# queue to empty and a new PDF, whose name it prints.
print_through() {
  local before title dialog pdf
  before=$(newest_pdf)
  for title in "$@"; do
    dialog=""
    wait_until 'dialog=$(window_named "$title"); [ -n "$dialog" ]' 100 ||
      fail "the dialog \"$title\" did not show"
    xdotool windowfocus "$dialog" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers Return
    wait_until '[ -z "$(window_named "$title")" ]' 100 || fail "Return did not close \"$title\""
  done
  pdf=""
  wait_until '[ -z "$(lpstat -o 2>/dev/null)" ] && pdf=$(newest_pdf) && [ -n "$pdf" ] &&
    [ "$pdf" != "$before" ]' 200 || fail "no PDF came out of the queue"
  echo "$pdf"
}

choose_with_mouse 2 22 4
pdf=$(print_through "Print Setup" "Print" "Set Margins")
text=$(pdftotext -layout "$pdf" -)
grep -qF "$first" <<<"$text" || fail "the PDF does not hold \"$first\": $text"
grep -qF "$second" <<<"$text" || fail "the PDF does not hold \"$second\": $text"
[ "$(pdfinfo "$pdf" | sed -n 's/^Title: *//p')" = "Vantel Document" ] || fail "the job's title"
echo "File > Print...: $pdf holds the typed lines"

# The margins were confirmed and the printer set up: only the print dialog shows now.
choose_with_mouse 7 4
pdf=$(print_through "Print")
text=$(pdftotext -layout "$pdf" -)
grep -qF "Kestrin started" <<<"$text" || fail "the Notebook's PDF does not hold its start line"
# The Notebook's own text, not the buffer edited in the Shell window.
! grep -qF "$first" <<<"$text" || fail "the Notebook's PDF holds the edited buffer: $text"
echo "Notebook > Print...: $pdf holds the Notebook"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: File > Print... printed the typed lines and Notebook > Print... the Notebook"
