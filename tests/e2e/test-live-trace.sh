#!/usr/bin/env bash
# Trace > Run (Ctrl+R) streams the plot's dense trace again from the idle time: the blue trace
# is taken away and grows back from the left, shot after shot, until it is whole again; the
# red sparse trace with its markers stays. The program ends with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# The plot window's client area: 240 x 320 at (556, 20) of the frame's client area.
px=$((fx + 556))
py=$((fy + bar + 20))
plot_colour() {
  screenshot "$E2E_OUT/plot.png"
  crop_shot "$E2E_OUT/plot.png" 240x320+$px+$py "$E2E_OUT/plot-window.png"
  count_colour "$E2E_OUT/plot-window.png" "$1"
}
# The rightmost plot column with a blue pixel (-1 when none).
blue_right() {
  convert "$E2E_OUT/plot-window.png" -fill black +opaque "rgb(0,0,255)" -fill white \
    -opaque "rgb(0,0,255)" -scale 240x1! txt:- 2>/dev/null |
    awk -F'[:,]' '/^[0-9]/ && $0 !~ /#000000|black|gray\(0\)/ { r = $1 } END { print (r == "" ? -1 : r) }'
}

wait_until 'full=$(plot_colour "0,0,255"); [ "${full:-0}" -ge 400 ]' 100 ||
  fail "the plot's dense trace did not show (blue pixels: $full)"
red=$(plot_colour "255,0,0")
whole_right=$(blue_right)
echo "whole trace: $full blue pixels up to column $whole_right, $red red"

input_until 'xdotool key --clearmodifiers ctrl+r; sleep 0.3' \
  'blue=$(plot_colour "0,0,255"); [ "${blue:-0}" -lt $((full / 2)) ]' ||
  fail "Trace > Run did not start the trace again (blue pixels: $blue of $full)"

# Shots while it runs: the trace's right end moves right and never back.
last=-1
steps=0
for ((i = 0; i < 150; i++)); do
  blue=$(plot_colour "0,0,255")
  right=$(blue_right)
  [ "$right" -ge "$last" ] || fail "the trace went back from column $last to $right"
  [ "$right" -gt "$last" ] && steps=$((steps + 1))
  last=$right
  [ "${blue:-0}" -ge $((full * 9 / 10)) ] && [ "$right" -ge $((whole_right - 1)) ] && break
  sleep 0.2
done
[ "$steps" -ge 3 ] || fail "the trace did not grow step by step ($steps steps)"
[ "${blue:-0}" -ge $((full * 9 / 10)) ] || fail "the trace did not come back whole ($blue of $full)"
red_after=$(plot_colour "255,0,0")
[ "${red_after:-0}" -ge $((red / 2)) ] || fail "the sparse trace went ($red_after of $red red)"
echo "the trace grew in $steps steps to $blue blue pixels, up to column $right"

quit_with_key ctrl+q "quitting"
echo "PASS: Trace > Run streams the dense trace into the plot, exit code 0"
