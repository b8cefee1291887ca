#!/usr/bin/env bash
# Macros that would be lost are asked about first. A gain typed while recording (30 dB) is
# stored as macro 1, "Demo". Macros > Load... then asks "Save recorded macros ?" before its
# file dialog: Cancel (Escape) keeps the macro and opens no dialog. Ctrl+Q asks the same: Yes
# (y) opens Macros > Save...'s dialog, the macros are saved as "Macros.mac" and Kestrin ends
# with code 0; the file, read from Linux, holds the macro. After a restart Macros > Execute 1
# sets the recorded gain. Then a line typed into the macro editor: Macros > Load Macros
# Text... asks about the editor's text first; Cancel keeps the line, No loads the file chosen.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
dialog_units
shot="$E2E_OUT/questions.png"
macro_file="$E2E_OUT/Macros.mac"
text_file="$E2E_OUT/text.mac"
printf '; loaded text\r\n' >"$text_file"

status_sum() { area_sum "$1" $status_area; }
# Sets steady to the status line's digest once two screenshots 0.2 s apart agree on it.
steady_status() {
  local a=""
  wait_until 'screenshot "$shot"; a=$(status_sum "$shot"); sleep 0.2; screenshot "$shot"
    steady=$(status_sum "$shot"); [ "$a" = "$steady" ]' 20 || fail "the status line did not settle"
}
gain_frame="4 $(($(row 5) - 1)) 58 16"
bar_sum() {
  crop_shot "$1" 500x$((bar - 4))+"$fx"+$((fy + 2)) "$1.bar.png" && image_sum "$1.bar.png"
}
file_dialog_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Macros is the eighth title. Its items: Load... 1, Start Recording 4; Open Macros Editor 12
# after two separators; Execute 1 at 16 after three; Load Macros Text... 21 after four.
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

note_boxes
choose_at "$macros_x" 1
box_says "Save recorded macros ?" "Macros > Load... after a recording"
press_in_box Escape "\"Save recorded macros ?\" before Macros > Load... (to be answered Cancel)"
file_dialog_shown "Macros to LOAD:" && fail "Cancel to the question still opened Load's dialog"
echo "load: asked first; Cancel kept the macro and opened no dialog"

note_boxes
xdotool key --clearmodifiers ctrl+q
box_says "Save recorded macros ?" "Ctrl+Q after a recording"
press_in_box y "\"Save recorded macros ?\" at the quit (to be answered Yes)"
answer_file_dialog "SAVE macros as:" "$macro_file" "the quit's Yes to the recorded macros"
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "the quit after saving the macros: exit code $KESTRIN_STATUS"
tr -d '\r' <"$macro_file" | grep -qx '  1 : Demo' ||
  fail "the quit's Yes did not save the recorded macro: $(cat -A "$macro_file")"
echo "quit: asked about the recorded macro; Yes saved it as Macros.mac, exit code 0"

open_kestrin "$exe" focus
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar after the restart"
choose_at "$macros_x" 16 3
until_shown '[ "$(status_sum "$shot")" = "$recorded" ]' \
  "Execute 1 after the restart did not set the recorded gain: the macro was lost"
echo "restarted: macro 1 sets the recorded 30 dB"

# The editor's client area lies at (40, 180) of the frame's client area.
wx=$((fx + 40))
wy=$((fy + bar + 180))
editor_rows() { text_rows "$shot" 12 45; }
choose_at "$macros_x" 12 2
until_shown '[ "$(editor_rows)" = "1 2 " ]' "Open Macros Editor did not show the two help lines"
xdotool key --clearmodifiers Down Down
xdotool type --clearmodifiers --delay 20 "; typed"
until_shown '[ "$(editor_rows)" = "1 2 3 " ]' "the line typed into the macro editor did not show"
note_boxes
choose_at "$macros_x" 21 4
box_says "Save the macro editor's modified text ?" "Macros > Load Macros Text... after typing"
press_in_box Escape "the question about the macro editor's text before Load (to be answered Cancel)"
file_dialog_shown "Load macros text:" && fail "Cancel to the question still opened Load's dialog"
until_shown '[ "$(editor_rows)" = "1 2 3 " ]' "Cancel did not keep the macro editor's text"
note_boxes
choose_at "$macros_x" 21 4
box_says "Save the macro editor's modified text ?" "Macros > Load Macros Text... again"
press_in_box n "the question about the macro editor's text before Load (to be answered No)"
answer_file_dialog "Load macros text:" "$text_file" "Macros > Load Macros Text..."
until_shown '[ "$(editor_rows)" = "1 " ]' "No did not load the chosen file into the macro editor"
echo "editor load: asked first; Cancel kept the typed line, No loaded the file"

quit_with_key ctrl+q "quitting"
echo "PASS: recorded macros and the macro editor's text were asked about before Load and the" \
  "quit; the quit's Yes saved the macro, which came back after a restart"
