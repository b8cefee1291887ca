#!/usr/bin/env bash
# Kestrin's dialog layout lives in the start-up folder, whatever folder a file dialog last
# showed: after Ctrl+O opened a file of another folder, the dialog dragged by its caption to
# another place and Windows > Store Layout writes Kestrin.dia into the start-up folder (none
# into the other folder), and the Notebook's line names the file with its folder. Kestrin
# started again opens the dialog where it was dragged; after another Ctrl+O into the other
# folder, Windows > Load Layout reads the same file, and the Notebook says so with its folder.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
other="$E2E_OUT/other"
mkdir -p "$other"
printf 'a note\r\n' >"$other/note.txt"
layout="$E2E_OUT/Kestrin.dia"
startup=$(windows_path "$E2E_OUT/")
shot="$E2E_OUT/layout-folder.png"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
# The right column's first three fields, below the pane's head: drawn the same whether the
# dialog is in front or not, and clear of the Shell window, which the dialog lies behind after
# a start. (Their labels' text may stand a pixel off once the layout went through a file.)
column="148 8 44 62"

# Ctrl+O's file dialog, answered with a file of the other folder.
open_other_file() {
  xdotool windowfocus "$frame" 2>/dev/null
  xdotool key --clearmodifiers ctrl+o
  answer_file_dialog "Open File:" "$other/note.txt" "Ctrl+O"
}

# The Notebook's lines, saved through Notebook > Save As... into $1, without CRs.
notebook_lines() {
  rm -f "$1"
  save_notebook_as "$1"
  tr -d '\r' <"$1"
}

open_kestrin "$exe" focus
dialog_units
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
# shellcheck disable=SC2086
column_start=$(area_sum "$shot" $column)
open_other_file
echo "file dialog: Ctrl+O opened other/note.txt"

# The dialog's caption lies just above its client area; dragged 40 left and 30 up.
cx=$((dx + 120))
cy=$((dy - 10))
xdotool mousemove "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((cx - 40 * step / 6)) $((cy - 30 * step / 6))
  sleep 0.1
done
xdotool mouseup 1
wait_until "caption_active $((cx - 40)) $((cy - 30))" || fail "the dialog's caption did not follow the drag"
echo "drag: the dialog moved 40 left and 30 up"

choose_with_mouse 5 5
wait_until '[ -f "$layout" ] || [ -f "$other/Kestrin.dia" ]' 100 || fail "Windows > Store Layout wrote no Kestrin.dia"
[ -f "$other/Kestrin.dia" ] && fail "Windows > Store Layout wrote Kestrin.dia into the folder of the last file dialog"
wait_until '[ $(($(stat -c %s "$layout") % 312)) -eq $((512 % 312)) ]' 100 || fail "Kestrin.dia is not whole"
notebook_lines "$E2E_OUT/stored.txt" | grep -qixF "Layout stored in ${startup}Kestrin.dia" ||
  fail "the Notebook does not say \"Layout stored in ${startup}Kestrin.dia\": $(grep -i layout "$E2E_OUT/stored.txt")"
echo "store: Kestrin.dia in the start-up folder, the Notebook naming ${startup}Kestrin.dia"
# The client area's left and top edges the file keeps, in layout units (the top measured below
# the title bar's 23 pixels), and where they place the dialog in the frame's client area.
read -r left top <<<"$(od -An -t d4 -j 24 -N 8 "$layout")"
[ "$left" -lt 463 ] && [ "$top" -lt 327 ] || fail "Kestrin.dia keeps the dialog at $left $top, not where it was dragged"

quit_with_key ctrl+q "quitting after storing the layout"
open_kestrin "$exe" focus
dx=$((fx + $(scaled "$left")))
dy=$((fy + bar + $(scaled $((top - 23))) + 23))
# shellcheck disable=SC2086
until_shown '[ "$(area_sum "$shot" $column)" = "$column_start" ]' \
  "after the restart the dialog is not at $left $top, where it was dragged"
echo "restart: the dialog opens at $left $top, where it was dragged"

open_other_file
choose_with_mouse 5 6
notebook_lines "$E2E_OUT/loaded.txt" | grep -qixF "Layout loaded from ${startup}Kestrin.dia" ||
  fail "the Notebook does not say \"Layout loaded from ${startup}Kestrin.dia\": $(grep -i layout "$E2E_OUT/loaded.txt")"
echo "load: Windows > Load Layout read ${startup}Kestrin.dia after a file dialog in another folder"

quit_with_key ctrl+q "quitting"
echo "PASS: the layout is stored and loaded in the start-up folder whatever folder a file dialog showed; exit code 0"
