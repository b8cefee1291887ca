#!/usr/bin/env bash
# Kestrin's windows and their boxes, clicked once each. The Shell window's minimise box makes it
# an icon at one click, and Windows > Shell Window brings it back; its close box hides it, and
# the same item shows it again. With the macro editor open (Macros > Open Macros Editor), the
# plot's close box hides the plot and the macro editor stays with its two help lines. Notebook
# > Font Size... at 20 points leaves the Notebook showing its log text above its status line.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus
shot="$E2E_OUT/windows.png"

# The Shell window: its client area is 516 wide from (wx, wy); its caption's boxes stand 10
# pixels above it, the minimise box 48 and the close box 13 pixels left of its right edge.
shell_white() { shot_colour shell 400x60+$((wx + 100))+$((wy + 200)) "255,255,255"; }
shown() { [ "$(shell_white)" -ge 24000 ]; }
gone() { [ "$(shell_white)" -eq 0 ]; }
minimise_x=$((wx + 516 - 48))
close_x=$((wx + 516 - 13))
caption_y=$((wy - 10))

shown || fail "the Shell window does not show at the start"
xdotool mousemove "$minimise_x" "$caption_y" click 1
wait_until gone 30 || fail "one click on the Shell window's minimise box did not minimise it"
echo "minimise: one click made the Shell window an icon"

# Windows is the fifth title; Shell Window its third item.
choose_with_mouse 5 3
wait_until shown 50 || fail "Windows > Shell Window did not bring the Shell window back"
echo "shown: Windows > Shell Window restored it"

xdotool mousemove "$close_x" "$caption_y" click 1
wait_until gone 30 || fail "the Shell window's close box did not hide it"
choose_with_mouse 5 3
wait_until shown 50 || fail "Windows > Shell Window did not show the hidden Shell window"
echo "close box: the Shell window hid and came back"

# The macro editor's client area lies at (40, 180) of the frame's client area: its help lines
# are rows 1 and 2 there. Macros is the eighth title; Open Macros Editor its twelfth item,
# below two separators.
xdotool windowfocus "$frame" 2>/dev/null
sleep 0.3
macros_x=$(title_x 8)
[ -n "$macros_x" ] || fail "no Macros menu on the bar"
shell_wx=$wx
shell_wy=$wy
wx=$((fx + 40))
wy=$((fy + bar + 180))
editor_rows() { text_rows "$shot" 12 45; }
choose_at "$macros_x" 12 2
until_shown '[ "$(editor_rows)" = "1 2 " ]' "Open Macros Editor did not show the two help lines"

# The plot's client area is (556, 20) to (796, 340) of the frame's client area; its close box
# stands 13 pixels left of its right edge on the caption above.
plot_area="200x200+$((fx + 576))+$((fy + bar + 100))"
plot_grey() { shot_colour plot "$plot_area" "128,128,128"; }
[ "$(plot_grey)" -lt 1000 ] || fail "the plot does not show"
xdotool mousemove $((fx + 796 - 13)) $((fy + bar + 20 - 10)) click 1
wait_until '[ "$(plot_grey)" -ge 39000 ]' 50 || fail "the plot's close box did not hide the plot"
sleep 0.5
until_shown '[ "$(editor_rows)" = "1 2 " ]' "the macro editor went with the plot" 10
echo "plot closed: the macro editor stayed with its help lines"

# The Notebook (client area from (20, 498) of the frame's client area, under the Shell window,
# 516 wide) at 20 points: Notebook is the seventh title, Font Size... its twelfth item below
# two separators; the size is typed into the font dialog's Size field (Alt+S).
wx=$shell_wx
wy=$shell_wy
choose_with_mouse 7 12 2
wait_until 'dialog=$(xdotool search --onlyvisible --name "^Font$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100 ||
  fail "Notebook > Font Size... showed no font dialog"
xdotool windowfocus "$dialog" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers alt+s
xdotool type --clearmodifiers --delay 20 "20"
xdotool key --clearmodifiers Return
wait_until '! xdotool search --onlyvisible --name "^Font$" >/dev/null 2>&1' 100 ||
  fail "the font dialog did not close"
sleep 1
# The bands of rows with dark pixels below the Shell window (frame-client rows 476 to 574, the
# Notebook's caption and client area as they were), from x 45 (right of the caption's icon) to
# the horizontal scroll bar, six rows high at least (text, not the windows' lines): at 20
# points the Notebook shows log text above its status line, two bands at least; left at its
# size, it showed the status line alone.
notebook_bands() {
  screenshot "$shot"
  convert "$shot" -crop 340x98+$((fx + 45))+$((fy + bar + 476)) +repage \
    -colorspace Gray -threshold 50% -negate -scale "1x98!" txt:- 2>/dev/null |
    awk -F'[:,]' '/^[0-9]/ { dark = ($0 !~ /#000000|black|gray\(0\)/); run = dark ? run + 1 : 0
        if (run == 6) n++ }
      END { print n + 0 }'
}
bands=0
wait_until 'bands=$(notebook_bands); [ "${bands:-0}" -ge 2 ]' 50 ||
  fail "at 20 points the Notebook shows no log text above its status line ($bands bands)"
echo "Notebook at 20 points: $bands bands of text in its window"

quit_with_key ctrl+q Ctrl+Q
echo "PASS: minimise and close boxes at one click, the plot closed beside the macro editor, the Notebook at 20 points"
