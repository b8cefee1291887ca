#!/usr/bin/env bash
# Kestrin's macros as text. A gain typed while recording (30 dB) is stored as macro 1, "Demo",
# and Macros > Save... writes it to "Macros.mac" in the save dialog: a text file of the
# version line, the index line and the step line. Macros > Open Macros Editor shows the macro
# editor with its two help lines; Merge Macros Text... appends that file's three lines. The
# step's value is edited with the keypad editor (End, five Backspaces over "30 dB", "20 dB"
# typed) and keypad Enter runs the line: the gain and the status line change. Save Macros
# Text... writes the text, without the help lines, as "edited.mac", a macro file again. After
# a restart "Macros.mac" has been loaded at start: Macros > Execute 1 sets 30 dB as recorded;
# Macros > Load... takes "edited.mac", and Execute 1 then sets the edited 20 dB. Ctrl+Q ends
# the program with code 0 both times.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
dialog_units
shot="$E2E_OUT/editor.png"
recorded_file="$E2E_OUT/Macros.mac"
edited_file="$E2E_OUT/edited.mac"

status_sum() { area_sum "$1" $status_area; }
# Sets steady to the status line's digest once two screenshots 0.2 s apart agree on it.
steady_status() {
  local a=""
  wait_until 'screenshot "$shot"; a=$(status_sum "$shot"); sleep 0.2; screenshot "$shot"
    steady=$(status_sum "$shot"); [ "$a" = "$steady" ]' 20 || fail "the status line did not settle"
}
gain_sum() { area_sum "$1" 5 "$(row 5)" 56 14; }
gain_frame="4 $(($(row 5) - 1)) 58 16"
# The menu bar's titles, which blink while a recording runs.
bar_sum() {
  crop_shot "$1" 500x$((bar - 4))+"$fx"+$((fy + 2)) "$1.bar.png" && image_sum "$1.bar.png"
}

# The lines a macro file must hold: the version line (Kestrin's version is 1), the index line
# and the gain's step line, its value right-aligned in 11 characters after the name's column.
macro_lines() {
  printf 'MACRO-FILE%11d\n  1 : Demo\n  K  %-16s%11s dB\n' 1 gain "$1"
}
# The file's lines without their line ends and without trailing empty lines.
file_lines() { tr -d '\r' <"$1" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# Macros is the eighth title, found before the recording blinks the bar. Its items: Load...
# 1, Save... 2, Start Recording 4; after the second separator Open Macros Editor 12, Merge
# Macros Text... 13, Save Macros Text... 14; after the third Execute 1 at 16.
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"

screenshot "$shot"
bar_idle=$(bar_sum "$shot")
choose_at "$macros_x" 4
until_shown '[ "$(bar_sum "$shot")" != "$bar_idle" ]' \
  "Macros > Start Recording did not blink the bar"
status_before=$(status_sum "$shot")
xdotool mousemove "$(ux 30)" "$(uy $(($(row 5) + 7)))" click 1
until_shown '[ "$(red_units "$shot" $gain_frame)" -ge 20 ]' \
  "a click on Gain opened no field for typing"
xdotool type --clearmodifiers --delay 20 "30"
xdotool key --clearmodifiers Return
until_shown '[ "$(red_units "$shot" $gain_frame)" -eq 0 ] &&
  [ "$(status_sum "$shot")" != "$status_before" ]' "the gain typed while recording did not act"
steady_status
recorded=$steady
note_boxes
choose_at "$macros_x" 4
answer_box "" "the store question"
answer_box Demo "the name question"
echo "recorded: the gain typed as 30 dB, stored as macro 1 named Demo"

choose_at "$macros_x" 2
answer_file_dialog "SAVE macros as:" "$recorded_file" "Macros > Save..."
wait_until '[ -s "$recorded_file" ]' 100 || fail "Macros > Save... wrote no file"
macro_lines 30 | cmp -s - <(file_lines "$recorded_file") ||
  fail "the saved macro file is not the version, index and step lines: $(cat -A "$recorded_file")"
echo "saved: $(basename "$recorded_file") holds the version, index and step lines"

# The editor's client area lies at (40, 180) of the frame's client area; the cell helpers
# read it once wx, wy point there.
wx=$((fx + 40))
wy=$((fy + bar + 180))
# The rows of the editor's first 12 that show text (in columns 1 to 45).
editor_rows() { text_rows "$shot" 12 45; }
choose_at "$macros_x" 12 2
until_shown '[ "$(editor_rows)" = "1 2 " ]' "Open Macros Editor did not show the two help lines"
choose_at "$macros_x" 13 2
answer_file_dialog "Merge to macros text:" "$recorded_file" "Merge Macros Text..."
until_shown '[ "$(editor_rows)" = "1 2 4 5 6 " ]' \
  "Merge Macros Text... did not append the file's three lines"
cp "$shot" "$E2E_OUT/merged.png"
echo "merged: the macro file's lines follow the help lines"

# End: the end of the step line, the buffer's last; its value "30 dB" (columns 31 to 35)
# becomes "20 dB".
xdotool key --clearmodifiers End BackSpace BackSpace BackSpace BackSpace BackSpace
until_shown '[ "$(cells_dark "$shot" 6 31 35)" -eq 0 ] &&
  cells_same "$shot" 6 "$E2E_OUT/merged.png" 6 1 30' \
  "End and five Backspaces did not delete the step line's value, and only that"
xdotool type --clearmodifiers --delay 20 "20 dB"
until_shown '[ "$(cells_dark "$shot" 6 31 35)" -gt 0 ] &&
  ! cells_same "$shot" 6 "$E2E_OUT/merged.png" 6 31 35' \
  "the new value typed did not show on the step line"
gain_before=$(gain_sum "$shot")
status_before=$(status_sum "$shot")
xdotool key --clearmodifiers KP_Enter
until_shown '[ "$(gain_sum "$shot")" != "$gain_before" ] &&
  [ "$(status_sum "$shot")" != "$status_before" ]' \
  "keypad Enter on the edited step line did not change the gain and the status line"
steady_status
entered=$steady
cp "$shot" "$E2E_OUT/executed.png"
echo "executed: keypad Enter ran the edited line, the gain and the status line changed"

choose_at "$macros_x" 14 2
answer_file_dialog "Save macros text as:" "$edited_file" "Save Macros Text..."
wait_until '[ -s "$edited_file" ]' 100 || fail "Save Macros Text... wrote no file"
macro_lines 20 | cmp -s - <(file_lines "$edited_file") ||
  fail "the saved text is not the edited macro file: $(cat -A "$edited_file")"
echo "saved text: $(basename "$edited_file") holds the edited step line, without the help lines"
quit_with_key ctrl+q "quitting the first run"

# The second run: the dialog starts from its own values; "Macros.mac" has been loaded.
open_kestrin "$exe" focus
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar after the restart"
choose_at "$macros_x" 16 3
until_shown '[ "$(status_sum "$shot")" = "$recorded" ]' \
  "Execute 1 after the restart did not set the recorded gain: Macros.mac was not loaded at start"
echo "restarted: Macros.mac was loaded at start, macro 1 sets the recorded 30 dB"

choose_at "$macros_x" 1
answer_file_dialog "Macros to LOAD:" "$edited_file" "Macros > Load..."
choose_at "$macros_x" 16 3
until_shown '[ "$(status_sum "$shot")" = "$entered" ]' \
  "macro 1 loaded from edited.mac did not set the edited gain"
echo "loaded: macro 1 from edited.mac sets the edited 20 dB, as keypad Enter did"

quit_with_key ctrl+q "quitting the second run"
echo "PASS: a recorded macro saved, merged as text, edited, run with keypad Enter, saved as" \
  "text and loaded after a restart; exit code 0"
