#!/usr/bin/env bash
# What the frame shows: the terminal window's close button draws Marlett's X (both diagonals
# dark), not the letter "r"; Alt+F opens the File menu, whose "Ctrl+O" stands at the pop-up's
# right edge; Alt+A and Return open the about box, which keeps its addresses inside its window;
# Alt+F4 closes the frame with code 0.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe" focus

# The runs "start end" of pixels of colour $3 (#RRGGBB) along a line of a screenshot: $1 the
# screenshot, $2 the line as WxH+X+Y (one pixel wide or high); positions are along the line.
runs_of() {
  convert "$1" -crop "$2" +repage txt:- 2>/dev/null |
    awk -F'[:, ]+' -v want="$3" 'NR > 1 {
        i = ($1 > $2 ? $1 : $2) + 0
        if ($0 ~ want) { if (i != last + 1) { if (n) print s, last; s = i; n = 1 } last = i }
      }
      END { if (n) print s, last }'
}

caption_blue="#3296FA"
screenshot "$E2E_OUT/caption.png"
# The caption's rows above the client area, at a column of the title bar without text (the
# title, the buffer's file path, ends before it).
read -r ctop cbottom <<<"$(runs_of "$E2E_OUT/caption.png" 1x30+$((wx + 420))+$((wy - 30)) "$caption_blue" |
  tail -n 1)"
[ -n "${cbottom:-}" ] || fail "no caption above the terminal window"
row=$((wy - 30 + (ctop + cbottom) / 2))
# Along that row the close button lies between the last two runs of caption colour.
mapfile -t runs < <(runs_of "$E2E_OUT/caption.png" 560x1+"$wx"+"$row" "$caption_blue")
[ "${#runs[@]}" -ge 2 ] || fail "no caption buttons in row $row"
read -r _ before_end <<<"${runs[${#runs[@]} - 2]}"
read -r after_start _ <<<"${runs[${#runs[@]} - 1]}"
bx=$((wx + before_end + 1))
bw=$((after_start - before_end - 1))
by=$((wy - 30 + ctop))
bh=$((cbottom - ctop + 1))
[ "$bw" -ge 10 ] || fail "the close button is $bw pixels wide"
crop_shot "$E2E_OUT/caption.png" "${bw}x${bh}+${bx}+${by}" "$E2E_OUT/close-button.png"
# Dark pixels on each diagonal through the button's centre (one pixel either way counts).
diagonals=$(convert "$E2E_OUT/close-button.png" -colorspace Gray -threshold 50% txt:- 2>/dev/null |
  awk -F'[:, ]+' -v w="$bw" -v h="$bh" 'NR > 1 && ($0 ~ /#000000|black|gray\(0\)/) { dark[$1, $2] = 1 }
    END {
      cx = int((w - 1) / 2); cy = int((h - 1) / 2); down = 0; up = 0
      for (d = -3; d <= 3; d++) {
        hit1 = 0; hit2 = 0
        for (e = -1; e <= 1; e++) {
          if ((cx + d + e, cy + d) in dark) hit1 = 1
          if ((cx + d + e, cy - d) in dark) hit2 = 1
        }
        down += hit1; up += hit2
      }
      print down, up
    }')
read -r down up <<<"$diagonals"
[ "${down:-0}" -ge 5 ] && [ "${up:-0}" -ge 5 ] ||
  fail "the close button shows no X (diagonal pixels $down and $up of 7; Marlett missing?)"
echo "caption: the close button draws an X ($down, $up of 7 on its diagonals)"

# The columns of text in the band $1 (WxH+X+Y) of screenshot $2, whose background has the
# colour of its left end, as runs "start end" split by gaps of more than $3 columns.
text_runs() {
  local bg
  bg=$(convert "$2" -crop "$1" +repage -format '%[pixel:p{1,5}]' info: 2>/dev/null)
  convert "$2" -crop "$1" +repage -fuzz 25% -fill black +opaque "$bg" -fill white \
    -opaque "$bg" -scale "${1%%x*}"x1! -threshold 99% txt:- 2>/dev/null |
    awk -F'[:,]' -v gap="$3" 'NR > 1 && $0 !~ /#FFFFFF|white|gray\(255\)/ {
        x = $1 + 0
        if (n && x - last > gap) { print s, last; s = x } else if (!n) { s = x; n = 1 }
        last = x
      }
      END { if (n) print s, last }'
}

# Alt+F opens the File menu below the bar: its second item shows "Open..." and, apart from it
# at the pop-up's right edge, "Ctrl+O".
grey_below() { shot_colour "$1" 120x16+$((fx + 30))+$((fy + bar + 2)) "128,128,128"; }
closed=$(grey_below closed)
[ "${closed:-0}" -ge 1500 ] || fail "the frame's grey does not show below the bar ($closed)"
xdotool key --clearmodifiers alt+f
grey=$closed
wait_until 'grey=$(grey_below file-menu); [ "${grey:-0}" -le $((closed / 2)) ]' 30 ||
  fail "Alt+F opened no menu (grey pixels below the bar: $grey of $closed)"
# The pop-up's extent along the item's middle row: its run of menu colour (#F5F5F5 or white).
item_y=$((fy + 2 * bar + bar / 2 + 1))
read -r pl pr <<<"$(convert "$E2E_OUT/file-menu.png" -crop 420x1+"$fx"+$((fy + bar + 3)) +repage \
  txt:- 2>/dev/null | awk -F'[:, ]+' 'NR > 1 && !/#808080/ && $1 > 20 { if (!n) s = $1; n = 1; e = $1 }
    END { if (n) print s, e }')"
[ -n "${pr:-}" ] || fail "no pop-up below the bar"
mapfile -t words < <(text_runs "$((pr - pl - 7))x10+$((fx + pl + 4))+$((item_y - 5))" \
  "$E2E_OUT/file-menu.png" 5)
[ "${#words[@]}" -eq 2 ] || fail "the File menu's Open... item shows ${#words[@]} words (${words[*]}), not Open... and Ctrl+O"
read -r _ quit_end <<<"${words[0]}"
read -r key_start key_end <<<"${words[1]}"
[ $((key_start - quit_end)) -ge 8 ] || fail "Ctrl+O follows Open... at $((key_start - quit_end)) px"
right=$((pr - pl - 7 - key_end))
[ "$right" -le 16 ] || fail "Ctrl+O ends $right px from the pop-up's right edge"
echo "menus: Alt+F opened File; Ctrl+O stands apart at the right ($((key_start - quit_end)) px)"
xdotool key Escape
sleep 0.2
xdotool key Escape
wait_until 'grey=$(grey_below closed-again); [ "${grey:-0}" -ge $((closed - 50)) ]' 30 ||
  fail "Escape did not close the File menu"

# Alt+E opens the Edit menu: its first item, "Can't Undo", is drawn grey.
edit_x=$(title_x 3)
[ -n "$edit_x" ] || fail "the Edit title was not found in the bar"
undo_area="90x$((bar - 4))+$((edit_x - 10))+$((fy + bar + 3))"
edit_grey() { shot_colour edit-menu "$undo_area" "128,128,128"; }
frame_grey=$(edit_grey)
xdotool key --clearmodifiers alt+e
wait_until 'grey=$(edit_grey); [ "${grey:-0}" -le $((frame_grey / 4)) ]' 30 ||
  fail "Alt+E opened no menu (frame grey below the Edit title: $grey of $frame_grey)"
# The item is highlighted, as a menu opened by keys shows its first item: enabled text would
# be white on the highlight, disabled text stays grey.
sleep 0.3
text=$(edit_grey)
[ "${text:-0}" -ge 40 ] || fail "the Edit menu's first item shows no grey text ($text pixels)"
echo "menus: the Edit items are grey"
xdotool key Escape
sleep 0.2
xdotool key Escape
wait_until 'grey=$(grey_below closed-edit); [ "${grey:-0}" -ge $((closed - 50)) ]' 30 ||
  fail "Escape did not close the Edit menu"

# Alt+A and Return choose About Kestrin: the about box (frame-client pixels 180, 120 to 574,
# 419) shows its red lines, and its address block ends before the box's right edge.
about_area=390x295+182+122
xdotool key --clearmodifiers alt+a
sleep 0.3
xdotool key Return
red=0
wait_until 'red=$(about_red $about_area); [ "${red:-0}" -ge 50 ]' 60 ||
  fail "Alt+A, Return showed no about box (red pixels: $red)"
sleep 0.3
screenshot "$E2E_OUT/about.png"
# The web and mail lines: 205 units (246 pixels) into the box, 136 to 164 units down.
crop_shot "$E2E_OUT/about.png" 130x60+$((fx + 426))+$((fy + bar + 265)) "$E2E_OUT/addresses.png"
crop_shot "$E2E_OUT/about.png" 8x60+$((fx + 562))+$((fy + bar + 265)) "$E2E_OUT/about-edge.png"
letters=$(count_dark "$E2E_OUT/addresses.png")
edge=$(count_colour "$E2E_OUT/about-edge.png" "255,255,255")
[ "${letters:-0}" -ge 200 ] || fail "no addresses in the about box ($letters dark pixels)"
[ "${edge:-0}" -eq 480 ] || fail "the addresses reach the about box's right edge ($edge of 480 white)"
echo "about box: the addresses end inside the box"
xdotool key --clearmodifiers space
wait_until 'red=$(about_red $about_area); [ "${red:-0}" -eq 0 ]' 60 || fail "a key did not close the about box"

kestrin_running || fail "Kestrin ended"
echo "PASS: caption buttons, keyboard access to the menus, the File menu's shortcut, the about box"
xdotool key --clearmodifiers alt+F4
wait_kestrin 30
[ "$KESTRIN_STATUS" -eq 0 ] || fail "Alt+F4: exit code $KESTRIN_STATUS"
