#!/usr/bin/env bash
# A line of Kestrin's editor holds 256 characters, and every key it has no room for says so: a
# file whose first line has 2,000 characters opens from the command line; a character typed on
# that line beeps, shows "Line too long" on the status line and leaves the line whole. On line 2
# 300 characters typed at speed leave 256 and beep once for each of the 44 refused; GOLD
# 99999999999 y fills line 3 with 256 and beeps once; a paste of 400 characters on line 4 goes
# on on line 5 and beeps once. Each time the status band shows the message in inverse video.
# Ctrl+S stores the file, read back from Linux. Ctrl+Q, No ends Kestrin with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
watch_bells
file="$E2E_OUT/long.txt"
long=$(printf 'g%.0s' $(seq 2000))
printf '%s\r\n\r\n' "$long" >"$file"
start_kestrin "$exe" "$(windows_path "$file")"
wait_for_frame
wait_for_terminal
xdotool windowfocus "$frame" 2>/dev/null
# The file's window is the third cascaded one: its client area lies 48 pixels right of and
# below the Shell window's, of the same size, and it is in front.
wx=$((wx + 48))
wy=$((wy + 48))
wait_until "caption_active $((wx + 100)) $((wy - 10))" || fail "the file's window is not in front"
bells_from_now

# The status band in inverse video: the message "Line too long" (13 cells) is white on black,
# where the position "line: L;  column: C" is black strokes on white.
band="$E2E_OUT/band.png"
message_shown() { status_band "$band" && [ "$(count_dark "$band")" -ge 800 ]; }
# Waits until $1 bells have rung in all (one for each refused key at least: Wine may ring the X
# bell more than once for a beep) and the status band shows the message; $2 names the step.
refused() {
  local rung=0 want=$1
  wait_until 'rung=$(bells_rung); [ "$rung" -ge "$want" ]' 100 || fail "$2: $rung bells in all, not $want"
  wait_until message_shown 50 || fail "$2: the status band shows no message ($(count_dark "$band") dark pixels)"
}

# The cursor starts at line 1, column 1 of the file's window: the 2,000-character line.
input_until 'xdotool type --clearmodifiers z' 'wait_until "[ \$(bells_rung) -ge 1 ]" 20' ||
  fail "a character typed on the 2,000-character line did not beep"
refused 1 "a character on the 2,000-character line"
echo "line 1: a typed character beeps and says so"

xdotool key --clearmodifiers Down
xdotool type --clearmodifiers --delay 5 "$(printf 'a%.0s' $(seq 300))"
refused 45 "300 characters typed on line 2"
echo "line 2: 300 characters typed, the 44 refused aloud ($(bells_rung) bells so far)"

xdotool key --clearmodifiers Return Insert
xdotool type --clearmodifiers --delay 20 "99999999999y"
refused 46 "GOLD 99999999999 y on line 3"
echo "line 3: GOLD 99999999999 y, refused aloud"

serve_clipboard "$(printf 'p%.0s' $(seq 400))"
xdotool key --clearmodifiers Return ctrl+v
refused 47 "a paste of 400 characters on line 4"
echo "line 4: a paste of 400 characters split and said so"

xdotool key --clearmodifiers ctrl+s
expected=$(printf '%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' "$long" "$(printf 'a%.0s' $(seq 256))" \
  "$(printf 'y%.0s' $(seq 256))" "$(printf 'p%.0s' $(seq 256))" "$(printf 'p%.0s' $(seq 144))")
stored() { [ "$(head -c ${#expected} "$file")" = "$expected" ]; }
wait_until stored 100 || fail "Ctrl+S stored other lines: $(tr -d '\r' <"$file" | awk '{print length($0)}' | tr '\n' ' ')"
echo "stored: the 2,000-character line whole, 256 a, 256 y, 256 and 144 p"

quit_with_key ctrl+q Ctrl+Q
echo "PASS"
