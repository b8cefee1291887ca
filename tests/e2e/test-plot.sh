#!/usr/bin/env bash
# Kestrin's plot window draws through a graphics port in world coordinates: a yellow band, a
# blue sine, a red cosine, a green bar and a black x axis show at the places the world's
# mapping gives, and the program still ends with code 0 when the frame is closed.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
start_kestrin "$exe"

wait_for_frame
# The plot window's client area: 240 x 320 at (556, 20) of the frame's client area, which lies
# below the menu bar in the frame's X window. Its world runs from -0.6 to 2 pi + 0.3 across and
# -1.5 to 1.5 up, so the x axis lies on row 160 and the band from x = 0 to pi, y = 0 to 1.2
# covers columns 21 to 124 and rows 33 to 159.
px=$((fx + 556))
py=$((fy + bar + 20))

shown=0
for ((i = 0; i < 200; i++)); do
  kestrin_running || fail "Kestrin ended during start-up"
  screenshot "$E2E_OUT/plot.png"
  crop_shot "$E2E_OUT/plot.png" 240x320+$px+$py "$E2E_OUT/plot-window.png"
  yellow=$(count_colour "$E2E_OUT/plot-window.png" "255,255,0")
  blue=$(count_colour "$E2E_OUT/plot-window.png" "0,0,255")
  red=$(count_colour "$E2E_OUT/plot-window.png" "255,0,0")
  green=$(count_colour "$E2E_OUT/plot-window.png" "0,255,0")
  if [ "${yellow:-0}" -ge 8000 ] && [ "${blue:-0}" -ge 300 ] && [ "${red:-0}" -ge 300 ] &&
    [ "${green:-0}" -ge 300 ]; then
    shown=1
    break
  fi
  sleep 0.1
done
[ "$shown" -eq 1 ] ||
  fail "the plot did not show (yellow $yellow, blue $blue, red $red, green $green pixels)"
echo "plot: yellow $yellow, blue $blue, red $red, green $green pixels"

# The band lies where the mapping puts it: yellow inside, white just outside its corners.
inside=$(pixel_at "$E2E_OUT/plot-window.png" 30 40)
left=$(pixel_at "$E2E_OUT/plot-window.png" 19 40)
above=$(pixel_at "$E2E_OUT/plot-window.png" 115 31)
[ "$inside" = "255,255,0" ] || fail "no band at (30, 40): $inside"
[ "$left" = "255,255,255" ] || fail "the band reaches column 19: $left"
[ "$above" = "255,255,255" ] || fail "the band reaches row 31 at column 115: $above"
crop_shot "$E2E_OUT/plot-window.png" 200x1+25+160 "$E2E_OUT/axis.png"
axis=$(count_colour "$E2E_OUT/axis.png" "0,0,0")
[ "${axis:-0}" -ge 120 ] || fail "no x axis on row 160 (black pixels: $axis)"
echo "band and axis in place ($axis black pixels on the axis row)"

quit_with_key alt+F4 "closing the frame"
echo "PASS: the plot window shows its picture, exit code 0"
