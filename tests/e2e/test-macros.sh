#!/usr/bin/env bash
# Kestrin records macros and plays them back. Windows > Macro Buttons shows the macro buttons
# over the plot; a wait typed into their Wait field fills its indicator for that long. Macros >
# Start Recording starts a recording, during which the Record button blinks red. Clicks on
# "Hold", "Log" and "Apply" in Kestrin's dialog are recorded (and act: the status line reads
# "Held, log, 12 dB"); the Record button stops the recording, the store question is answered
# with macro 1 and the name question with "Demo", which the first macro button then shows.
# Trace > Reset Values puts the dialog back (Linear, Hold off, "Values reset"); the first macro
# button replays the macro, after which the dialog shows Log, Hold on and the status line
# exactly as recorded. A second macro, recorded with the Relative box and a typed gain and
# calling itself last, loops, adding to the gain, until the Record button stops it. The close
# box hides the buttons, and the menu entry shows them again. Ctrl+Q ends the program with
# code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# Layout units are 1.2 pixels. Kestrin's dialog has its client area at (556, 365) of the frame's
# client area, the macro buttons theirs at (556, 19).
kx() { echo $((fx + 556 + $(scaled "$1"))); }
ky() { echo $((fy + bar + 365 + $(scaled "$1"))); }
mx() { echo $((fx + 556 + $(scaled "$1"))); }
my() { echo $((fy + bar + 19 + $(scaled "$1"))); }

shot="$E2E_OUT/macros.png"
# Crops the area of w x h units at unit (x, y) of the screenshot $1, in the window whose unit
# functions are $2 (k or m), to $1.part.png.
crop_units() {
  crop_shot "$1" "$(scaled "$5")x$(scaled "$6")+$("$2x" "$3")+$("$2y" "$4")" "$1.part.png"
}

# Kestrin's dialog: the radio dots, the "Hold" switch's coloured pixels and the status line.
linear_dot() { dark_units "$1" k 9 $(($(row 2) + 4)) 6 6; }
log_dot() { dark_units "$1" k 9 $(($(row 3) + 4)) 6 6; }
switch_colour() {
  echo $(($(scaled 70) * $(scaled 8) - $(white_units "$1" k 15 $(($(row 1) + 3)) 70 8)))
}
status_sum() { area_sum "$1" k $status_area; }
# The macro buttons: the first one's text, and the red of the Record button.
button_text() { dark_units "$1" m 20 $(($(row 0) + 3)) 62 8; }
record_red() { red_units "$1" m 5 "$(row 2)" 92 14; }

# The Macros menu is the eighth title; its title is found now, before the recording flashes
# the bar. "Start Recording" is its fourth item.
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"
choose_with_mouse 5 2
until_shown '[ "$(dark_units "$shot" m 5 "$(row 2)" 92 14)" -ge 20 ]' \
  "Windows > Macro Buttons did not show the Record button"
empty_text=$(button_text "$shot")
switch_before=$(switch_colour "$shot")
echo "buttons: shown ($empty_text dark pixels in the first, empty, button)"

# A wait typed into the Wait field runs for that long: its indicator beside it is filled, and
# emptied again once the time is over.
indicator() { dark_units "$1" m 90 $(($(row 3) + 2)) 6 10; }
indicator_empty=$(indicator "$shot")
xdotool mousemove "$(mx 60)" "$(my $(($(row 3) + 7)))" click 1
until_shown '[ "$(red_units "$shot" m 40 $(($(row 3) - 1)) 46 16)" -ge 20 ]' \
  "a click on Wait opened no field for typing"
xdotool type --clearmodifiers --delay 20 "2"
xdotool key --clearmodifiers Return
until_shown '[ "$(indicator "$shot")" -ge $((indicator_empty + 30)) ]' "the wait's indicator was not filled"
until_shown '[ "$(indicator "$shot")" -le $((indicator_empty + 5)) ]' \
  "the wait's indicator was not emptied after its time" 60
echo "wait: the indicator was filled for the 2 s typed"

choose_at "$macros_x" 4
until_shown '[ "$(record_red "$shot")" -ge 200 ]' "the Record button did not turn red while recording"
echo "recording: the Record button blinks red"

xdotool mousemove "$(kx 51)" "$(ky $(($(row 1) + 7)))" click 1
until_shown '[ "$(switch_colour "$shot")" -ge $((switch_before + 200)) ]' \
  "a recorded click on Hold did not turn the switch on"
xdotool mousemove "$(kx 12)" "$(ky $(($(row 3) + 7)))" click 1
until_shown '[ "$(log_dot "$shot")" -ge 10 ] && [ "$(linear_dot "$shot")" -le 2 ]' \
  "a recorded click on Log did not move the radio dot"
status_before=$(status_sum "$shot")
xdotool mousemove "$(kx 50)" "$(ky $(($(row 0) + 7)))" click 1
until_shown '[ "$(status_sum "$shot")" != "$status_before" ]' \
  "a recorded click on Apply did not change the status line"
sleep 0.3
screenshot "$shot"
recorded=$(status_sum "$shot")
cp "$shot" "$E2E_OUT/recorded.png"
echo "recorded: Hold, Log and Apply acted while recording"

# The questions: the store question (macro 1 offered) and the name.
note_boxes
xdotool mousemove "$(mx 50)" "$(my $(($(row 2) + 7)))" click 1
answer_box "" "the store question"
answer_box Demo "the name question"
until_shown '[ "$(record_red "$shot")" -eq 0 ] && [ "$(button_text "$shot")" -ge $((empty_text + 20)) ]' \
  "the stored macro's name did not show on its button, or the Record button stayed red"
echo "stored: macro 1 named Demo ($(button_text "$shot") dark pixels on its button)"

# Trace > Reset Values: its third item.
choose_with_mouse 6 3
until_shown '[ "$(linear_dot "$shot")" -ge 10 ] && [ "$(log_dot "$shot")" -le 2 ] &&
  [ "$(switch_colour "$shot")" -le $((switch_before + 20)) ] && [ "$(status_sum "$shot")" != "$recorded" ]' \
  "Trace > Reset Values did not put the dialog back"
echo "reset: Linear, Hold off, the status line changed"

xdotool mousemove "$(mx 50)" "$(my $(($(row 0) + 7)))" click 1
until_shown '[ "$(log_dot "$shot")" -ge 10 ] && [ "$(linear_dot "$shot")" -le 2 ] &&
  [ "$(switch_colour "$shot")" -ge $((switch_before + 200)) ] && [ "$(status_sum "$shot")" = "$recorded" ]' \
  "playing macro 1 did not show the recorded values again"
echo "played: Log, Hold on and the recorded status line are back"

# A macro that calls itself as its last step plays until it is stopped: recorded are a click
# on the Relative box, the gain typed as 30 (so recorded as the difference, 18) and a call of
# macro 2 (the choice box's fourth button, "Record call to macro itself"); stored as macro 2 it
# is taken as its own last entry (the warning's "Last entry", left of the default "Ignore") and
# named "Loop". Played after Trace > Reset Values, from 12 dB, each round adds the difference:
# 30 dB, then 40 dB (the gain's limit), and the Record button blinks "STOP" for as long as it
# plays; a click on it stops the playback.
record_sum() { area_sum "$1" m 5 "$(row 2)" 92 14; }
screenshot "$shot"
record_idle=$(record_sum "$shot")
second_empty=$(dark_units "$shot" m 119 $(($(row 0) + 3)) 62 8)
choose_at "$macros_x" 4
until_shown '[ "$(record_red "$shot")" -ge 200 ]' "the second recording did not start"
# The gain's field with the frame that marks it while it is typed into.
gain_frame="4 $(($(row 5) - 1)) 58 16"
relative_box() { dark_units "$1" m 105 $(($(row 2) + 2)) 12 10; }
box_before=$(relative_box "$shot")
xdotool mousemove "$(mx 112)" "$(my $(($(row 2) + 7)))" click 1
until_shown '[ "$(relative_box "$shot")" -ge $((box_before + 8)) ]' \
  "a click on Relative while recording did not tick it"
status_before=$(status_sum "$shot")
xdotool mousemove "$(kx 30)" "$(ky $(($(row 5) + 7)))" click 1
until_shown '[ "$(red_units "$shot" k $gain_frame)" -ge 20 ]' \
  "a click on Gain while recording opened no field for typing"
xdotool type --clearmodifiers --delay 20 "30"
xdotool key --clearmodifiers Return
until_shown '[ "$(red_units "$shot" k $gain_frame)" -eq 0 ] &&
  [ "$(status_sum "$shot")" != "$status_before" ]' "the gain typed while recording did not act"
status_typed=$(status_sum "$shot")
note_boxes
xdotool mousemove "$(mx 150)" "$(my $(($(row 0) + 7)))" click 1
answer_box "" "the macro choice" "Tab Tab Tab space"
xdotool mousemove "$(mx 50)" "$(my $(($(row 2) + 7)))" click 1
answer_box 2 "the store question for macro 2"
answer_box "" "the warning of a macro calling itself" "shift+Tab space"
answer_box Loop "the name question for macro 2"
until_shown '[ "$(record_red "$shot")" -eq 0 ] &&
  [ "$(dark_units "$shot" m 119 $(($(row 0) + 3)) 62 8)" -ge $((second_empty + 20)) ]' \
  "macro 2 was not stored under its name"
echo "stored: macro 2 named Loop, calling itself last"

choose_with_mouse 6 3
until_shown '[ "$(status_sum "$shot")" != "$status_typed" ]' "Trace > Reset Values did not act"
status_reset=$(status_sum "$shot")
xdotool mousemove "$(mx 150)" "$(my $(($(row 0) + 7)))" click 1
# Replayed absolutely the gain would read 30 dB again, as typed.
until_shown 'now=$(status_sum "$shot"); [ "$now" != "$status_typed" ] && [ "$now" != "$status_reset" ]' \
  "macro 2 did not add its difference round after round"
until_shown '[ "$(record_sum "$shot")" != "$record_idle" ]' "the Record button did not blink while playing"
echo "looping: the gain went past the value typed, the Record button blinks"
xdotool mousemove "$(mx 50)" "$(my $(($(row 2) + 7)))" click 1
stopped() {
  local a
  a=$(status_sum "$shot")
  sleep 0.6
  screenshot "$shot"
  [ "$(status_sum "$shot")" = "$a" ] && [ "$(record_sum "$shot")" = "$record_idle" ]
}
until_shown 'stopped' "the Record button did not stop the playback" 20
echo "stopped: the status line holds and the Record button reads Record again"

# The close box (right in the caption, above the client area's top right corner) hides the
# buttons; Windows > Macro Buttons shows them again.
xdotool mousemove $(($(mx 200) - 11)) $(($(my 0) - 11)) click 1
until_shown '[ "$(record_sum "$shot")" != "$record_idle" ]' "the close box did not hide the buttons"
choose_with_mouse 5 2
until_shown '[ "$(record_sum "$shot")" = "$record_idle" ]' "the buttons did not show again"
echo "close box: the buttons were hidden and shown again"

quit_with_key ctrl+q "quitting"
echo "PASS: macros recorded on Kestrin's dialog, stored, named and played back, a looping one stopped; exit code 0"
