#!/usr/bin/env bash
# Kestrin's windows come forward when clicked, and keys go to the front window only: a click
# in the plot or on the Shell window's title bar brings that window to the front (its caption
# lights up); typing with the dialog or the plot in front leaves the Shell window as it is; a
# click on the Shell window while it is behind moves its cursor (the position on its status
# line changes). The plot's close box and
# Ctrl+F4 close the plot, and Windows > Plot brings it back.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# Caption points right of each title, and a point inside each window's client area.
terminal_caption="$((fx + 300)) $((wy - 10))"
plot_caption="$((fx + 700)) $((fy + bar + 10))"
dialog_caption="$((fx + 700)) $((fy + bar + 355))"
plot_inside="$((fx + 760)) $((fy + bar + 60))"

# Clicks at "x y" ($1) and waits until the caption at $2 shows its window in front.
click_forward() {
  xdotool mousemove $1 click 1
  wait_until "caption_active $2" || fail "$3 did not come to the front"
}

caption_active $terminal_caption || fail "the terminal is not in front at start"
click_forward "$plot_inside" "$plot_caption" "a click inside the plot"
caption_active $terminal_caption && fail "the terminal still shows in front with the plot"
click_forward "$terminal_caption" "$terminal_caption" "a click on the terminal's title bar"
click_forward "$dialog_caption" "$dialog_caption" "a click on the dialog's title bar"
echo "front: clicks brought the plot, the terminal and the dialog to the front"

# Keys with the dialog in front, then with the plot in front, leave the terminal's lines alone.
before=$(darkest_lines before 6)
xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx
sleep 0.5
after=$(darkest_lines dialog-typed 6)
[ "$after" -le $((before + 30)) ] || fail "keys typed into the dialog reached the terminal ($before, $after)"
click_forward "$plot_inside" "$plot_caption" "the plot"
xdotool type --clearmodifiers --delay 20 xxxxxxxxxxxxxxxxxxxx
sleep 0.5
after=$(darkest_lines plot-typed 6)
[ "$after" -le $((before + 30)) ] || fail "keys typed into the plot reached the terminal ($before, $after)"
echo "keys: typing with the dialog or the plot in front left the terminal alone"

# Clicks on the greeting (row 1) while the plot is in front: the Shell window comes forward,
# and the position on its status line follows each click, column 10 and then column 25.
click_y=$((wy + 3 + LineHeight / 2))
xdotool mousemove $((wx + 5 + 9 * CellWidth + 5)) "$click_y" click 1
wait_until "caption_active $terminal_caption" || fail "a click inside the terminal did not bring it forward"
sleep 0.5
status_band "$E2E_OUT/first-click.png"
click_forward "$plot_inside" "$plot_caption" "the plot"
xdotool mousemove $((wx + 5 + 24 * CellWidth + 5)) "$click_y" click 1
wait_until "caption_active $terminal_caption" || fail "the terminal did not come forward"
changed=0
wait_until 'status_band "$E2E_OUT/second-click.png"; changed=$(pixels_differ "$E2E_OUT/first-click.png" "$E2E_OUT/second-click.png"); [ "${changed:-0}" -gt 20 ]' ||
  fail "the Shell window's cursor did not follow a click made while it was behind"
echo "click: a click on the Shell window behind the plot moved its cursor ($changed pixels changed)"

# The plot's close box, then Ctrl+F4: each closes the plot; Windows > Plot brings it back.
plot_yellow() { shot_colour plot 240x320+$((fx + 556))+$((fy + bar + 20)) "255,255,0"; }
yellow=0
bring_back() {
  choose_with_mouse 5 1
  wait_until 'yellow=$(plot_yellow); [ "${yellow:-0}" -ge 8000 ]' 60 ||
    fail "Windows > Plot did not bring the plot back after $1 (yellow $yellow)"
  wait_until "caption_active $plot_caption" || fail "the plot came back behind after $1"
}
click_forward "$plot_inside" "$plot_caption" "the plot"
xdotool mousemove $((fx + 796 - 11)) $((fy + bar + 10)) click 1
wait_until 'yellow=$(plot_yellow); [ "${yellow:-0}" -eq 0 ]' 60 ||
  fail "the close box did not close the plot (yellow $yellow)"
bring_back "its close box"
xdotool key --clearmodifiers ctrl+F4
wait_until 'yellow=$(plot_yellow); [ "${yellow:-0}" -eq 0 ]' 60 ||
  fail "Ctrl+F4 did not close the plot (yellow $yellow)"
bring_back "Ctrl+F4"
echo "close: the close box and Ctrl+F4 closed the plot, Windows > Plot brought it back"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: clicks bring windows forward, keys reach the front window only, the plot closes and comes back"
