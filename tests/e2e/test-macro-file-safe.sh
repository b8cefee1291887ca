#!/usr/bin/env bash
# The macro file that Macros > Save... writes ("Macros.mac") is never written over by the macro
# editor's text. A macro is loaded from a file and saved as "Macros.mac" with Macros > Save....
# Then Ctrl+Q after a line typed into the macro editor asks about the editor's text on its own,
# and N quits. Then, three times, with a file of the user's open in the Shell window: Ctrl+Q
# after a line typed into the macro editor and into the file, the macro text's question
# answered No and the quit's Yes; File > Save All Modified after the same; and Tools > Replace
# All of a text that the macro editor's help lines hold too, the editor never opened, then Save
# All Modified. Each time the user's file is stored, and the macro file, read from Linux, still
# holds the saved macro byte for byte. Replace All ends with
# the file's open window showing the new text.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
shot="$E2E_OUT/safe.png"
start_file="$E2E_OUT/start.mac"
macro_file="$E2E_OUT/Macros.mac"
notes="$E2E_OUT/notes.txt"
# A macro file of Kestrin's version (1): macro 1, "Demo", one step on the gain of dialog K.
printf 'MACRO-FILE%11d\r\n  1 : Demo\r\n  K  %-16s%11s dB\r\n' 1 gain 30 >"$start_file"

# Starts Kestrin on the user's file and waits until its window shows in front, with the frame
# focused; Macros is the eighth title.
start_on_notes() {
  start_kestrin "$exe" "$(windows_path "$notes")"
  wait_for_frame
  wait_for_terminal
  xdotool windowfocus "$frame" 2>/dev/null
  macros_x=$(title_x 8)
  [ -n "$macros_x" ] || fail "no Macros menu on the bar"
  front_window_corner
}

# The file opens in a window of its own, in front, cascaded right of the Shell window (whose
# client area begins 20 pixels into the frame's): the cell helpers read from the client area
# below the caption that shows the front window's colour.
front_window_corner() {
  local box=""
  wait_until 'screenshot "$shot"; box=$(convert "$shot" -crop 816x560+"$fx"+$((fy + bar)) +repage \
    -fill black +opaque "rgb($ActiveCaption)" -format "%@" info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 100 ] &&
    [ "${BASH_REMATCH[3]}" -gt 20 ]' 100 || fail "the file's window did not come to the front"
  wx=$((fx + BASH_REMATCH[3]))
  wy=$((fy + bar + BASH_REMATCH[4] + BASH_REMATCH[2]))
}

# A digest of the cells in columns $2 to $3 of row 1 of the screenshot $1.
row_sum() {
  cells_crop "$1" 1 "$2" "$3" "$E2E_OUT/row.png"
  image_sum "$E2E_OUT/row.png"
}

# Types the text $1 where the keys go and waits until row 1's columns $2 to $3 (clear of the
# caret before and after) change; fails with $4.
type_until_shown() {
  local before from=$2 to=$3
  screenshot "$shot"
  before=$(row_sum "$shot" "$from" "$to")
  xdotool type --clearmodifiers --delay 30 "$1"
  until_shown '[ "$(row_sum "$shot" "$from" "$to")" != "$before" ]' "$4"
}

# Macros > Open Macros Editor (its twelfth item, below two separators), a line typed at the top
# of its text. The cell helpers then read the editor, whose client area lies at (40, 180).
type_into_macro_editor() {
  local shell_x=$wx shell_y=$wy
  choose_at "$macros_x" 12 2
  wx=$((fx + 40))
  wy=$((fy + bar + 180))
  until_shown '[ "$(text_rows "$shot" 4 45)" = "1 2 " ]' \
    "Open Macros Editor did not show the two help lines"
  type_until_shown "; typed " 12 30 "the line typed did not reach the macro editor"
  wx=$shell_x
  wy=$shell_y
}

# The macro file must be the one saved, byte for byte; $1 names the step.
expect_macro_file() {
  cmp -s "$saved_copy" "$macro_file" ||
    fail "$1 wrote over the macro file: it holds $(od -An -c "$macro_file" | head -c 400)"
}

# File > Save All Modified (the sixteenth item, below two separators), whose question Return
# answers with its default, Yes; waits until the user's file holds $1.
save_all_modified() {
  local expected=$1
  note_boxes
  choose_with_mouse 2 16 2
  answer_box "" "\"SAVE all modified modules ?\""
  wait_until 'printf "$expected" | cmp -s - "$notes"' 100 ||
    fail "Save All Modified did not store notes.txt: $(od -An -c "$notes")"
}

# --- The macro file: loaded from start.mac and saved as Macros.mac -----------------------------
printf 'alpha\r\n' >"$notes"
start_on_notes
choose_at "$macros_x" 1
answer_file_dialog "Macros to LOAD:" "$start_file" "Macros > Load..."
choose_at "$macros_x" 2
answer_file_dialog "SAVE macros as:" "$macro_file" "Macros > Save..."
wait_until '[ -s "$macro_file" ] && grep -q "1 : Demo" "$macro_file"' 100 ||
  fail "Macros > Save... did not store macro 1 in Macros.mac"
saved_copy="$E2E_OUT/saved.mac"
cp "$macro_file" "$saved_copy"
grep -q "gain" "$saved_copy" || fail "the saved macro file holds no step: $(cat -A "$saved_copy")"
echo "saved: Macros.mac holds macro 1, Demo, and its step"

# --- Ctrl+Q with the macro editor's text modified, its question answered No -----------------
# Nothing else is modified: the one question is the macro text's, and N drops the text.
type_into_macro_editor
note_boxes
xdotool key --clearmodifiers ctrl+q
press_in_box n "the quit's question about the macro editor's text"
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "quitting after No to the macro text: exit code $KESTRIN_STATUS"
expect_macro_file "Ctrl+Q, No to the macro text"
echo "quit, No to the macro text: Kestrin ended, Macros.mac as saved"

# --- Ctrl+Q answered Yes ---------------------------------------------------------------------
printf 'alpha\r\n' >"$notes"
start_on_notes
type_until_shown "A" 3 10 "the key typed did not reach notes.txt in the Shell window"
type_into_macro_editor
note_boxes
xdotool key --clearmodifiers ctrl+q
# The macro text's question first: N answers No. The quit question: Y answers Yes. Each file
# then offered on its own: Return, its default Yes.
answered=0
for ((k = 0; k < 150; k++)); do
  kestrin_running || break
  box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1)
  if [ -n "$box" ]; then
    sleep 0.3
    case $answered in
    0) xdotool key --clearmodifiers n ;;
    1) xdotool key --clearmodifiers y ;;
    *) xdotool key --clearmodifiers Return ;;
    esac
    answered=$((answered + 1))
    wait_until '! untitled_boxes | grep -qx "$box"' 100
  fi
  sleep 0.2
done
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "quitting after Yes: exit code $KESTRIN_STATUS"
[ "$answered" -ge 3 ] ||
  fail "Ctrl+Q asked $answered questions, not the macro text's, the quit's and notes.txt's"
printf 'Aalpha\r\n' | cmp -s - "$notes" || fail "Yes did not store notes.txt: $(od -An -c "$notes")"
expect_macro_file "Ctrl+Q answered Yes"
echo "quit, Yes: notes.txt stored, Macros.mac as saved ($answered questions)"

# --- File > Save All Modified ----------------------------------------------------------------
printf 'alpha\r\n' >"$notes"
start_on_notes
type_until_shown "B" 3 10 "the key typed did not reach notes.txt after the restart"
type_into_macro_editor
save_all_modified 'Balpha\r\n'
expect_macro_file "Save All Modified"
echo "save all modified: notes.txt stored, Macros.mac as saved"
quit_with_key ctrl+q "quitting after Save All Modified"

# --- Tools > Replace All, the macro editor never opened --------------------------------------
# "line" is in the editor's first help line ("selection or line") and in the file's first line.
printf 'line one\r\nXLINE one\r\nXLINE one\r\n' >"$notes"
start_on_notes
# Tools is the eleventh title, Replace All... its twelfth item below four separators: the search
# text, Tab, the replacement.
# The window's first two text rows from their second character on, clear of the caret: "ine
# one" and "LINE one" now, the same once Replace All has made the first line "XLINE one" too.
# Sets second and third to the tops of the second and third runs of pixel rows with text (the
# caret's column left out); FALSE while the window shows fewer than three lines. The second and
# third lines hold the same text, so their runs begin one row pitch apart.
text_rows() {
  local runs
  runs=$(convert "$shot" -crop 280x90+$((wx + 20))+"$wy" +repage -colorspace Gray -threshold 50% \
    -negate -scale 1x90! txt:- 2>/dev/null | awk -F'[:,]' '/^[0-9]/ {
      dark = ($0 !~ /#000000|black|gray\(0\)/); if (dark && !was) printf "%d ", $2; was = dark }')
  read -r _ second third _ <<<"$runs"
  [ -n "${third:-}" ]
}
first_rows_alike() {
  local second third pitch top
  text_rows || return 1
  pitch=$((third - second))
  top=$((wy + second - 2))
  crop_shot "$shot" 200x"$pitch"+$((wx + 20))+$((top - pitch)) "$E2E_OUT/row1.png"
  crop_shot "$shot" 200x"$pitch"+$((wx + 20))+"$top" "$E2E_OUT/row2.png"
  [ "$(pixels_differ "$E2E_OUT/row1.png" "$E2E_OUT/row2.png")" = 0 ]
}
until_shown text_rows "the file's window did not show its three lines" 100
first_rows_alike && fail "the file's first two lines showed alike before Replace All"
note_boxes
choose_with_mouse 11 12 4
answer_box "XLINE" "Replace All's \"Replace All:\" and \"by:\"" "l i n e Tab"
until_shown first_rows_alike "the file's window still showed the old first line after Replace All"
echo "replace all: the file's window shows the new text"
save_all_modified 'XLINE one\r\nXLINE one\r\nXLINE one\r\n'
expect_macro_file "Replace All and Save All Modified"
echo "replace all: notes.txt changed and stored, Macros.mac as saved"
quit_with_key ctrl+q "quitting after Replace All"

echo "PASS: the quit asks about the macro text on its own; the quit's Yes, Save All Modified and" \
  "Replace All store the user's file and leave the saved macro file as it was"
