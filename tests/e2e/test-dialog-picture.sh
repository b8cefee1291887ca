#!/usr/bin/env bash
# The picture of Kestrin's dialog (the configuration editor's WMF button) holds its offscreen
# item "preview" once, as its bitmap at its place: the picture, rendered by ImageMagick at the
# screen's resolution, has no ink in the dialog's top-left corner (the size of the preview)
# where the dialog on the screen shows none, and wmf2svg finds the text "Linear" in it once
# (the radio button's; the preview's curve and name are in its bitmap).
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"
dialog_units
shot="$E2E_OUT/dialog-picture.png"
linear_dot() { dark_units "$1" 9 $(($(row 2) + 4)) 6 6; }
until_shown '[ "$(linear_dot "$shot")" -ge 10 ]' "the dialog was not drawn"
input_until 'xdotool mousemove "$(ux 120)" "$(uy 165)" click 1' \
  'wait_until "caption_active $((dx + 40)) $((dy - 14))" 10' || fail "the dialog did not come to the front"
# The screen's dialog in front, its Apply button drawn in the corner.
screen="$E2E_OUT/dialog-screen.png"
apply_dark() { dark_units "$1" 5 $(row 0) 92 14; }
until_shown '[ "$(apply_dark "$shot")" -ge 50 ]' "the dialog in front shows no Apply button"
cp "$shot" "$screen"

# With caps lock on, a control-click on the label "Offset" opens the configuration editor;
# its WMF button is at units (42, 151).
open_editor
xdotool mousemove "$(mux 42)" "$(muy 151)" click 1
answer_file_dialog "Name of picture file:" "$E2E_OUT/dialog.wmf" "the WMF button"
picture="$E2E_OUT/dialog.WMF"
wait_until '[ -f "$picture" ] && [ "$(stat -c %s "$picture")" -gt 22 ]' 100 || fail "no picture dialog.WMF was written"
xdotool mousemove "$(mux 358)" "$(muy 151)" click 1

# The preview's size from the dialog's top-left corner, on the screen and in the picture (its
# frame is the dialog's port in screen pixels and its units the screen's pixels per inch:
# rendered at 96, one pixel stands for one).
# The picture's frame line along its edges is left out: the corner starts three pixels in.
corner="$(($(scaled 88) - 3))x$(($(scaled 14) - 3))"
crop_shot "$screen" "$corner+$((dx + 3))+$((dy + 3))" "$E2E_OUT/screen-corner.png"
convert -density 96 "$picture" "$E2E_OUT/picture.png" 2>"$E2E_OUT/convert.log" ||
  fail "ImageMagick cannot read the picture: $(cat "$E2E_OUT/convert.log")"
convert "$E2E_OUT/picture.png" -crop "$corner+3+3" +repage "$E2E_OUT/picture-corner.png"
# Ink (anything darker than 95 % white: the renderer greys thin strokes) as white on black; the
# screen's grown by a pixel, for the renderer's rounding.
ink_mask() { convert "$1" -colorspace Gray -threshold 95% -negate "$2"; }
ink_mask "$E2E_OUT/screen-corner.png" "$E2E_OUT/screen-ink.png"
convert "$E2E_OUT/screen-ink.png" -morphology Dilate Square:1 "$E2E_OUT/screen-near.png"
ink_mask "$E2E_OUT/picture-corner.png" "$E2E_OUT/picture-ink.png"
convert "$E2E_OUT/picture-ink.png" \( "$E2E_OUT/screen-near.png" -negate \) -compose Multiply \
  -composite "$E2E_OUT/stray.png"
stray=$(count_colour "$E2E_OUT/stray.png" "255,255,255")
screen_ink=$(count_colour "$E2E_OUT/screen-ink.png" "255,255,255")
[ "${screen_ink:-0}" -ge 50 ] || fail "the screen's dialog shows no Apply button in its corner ($screen_ink pixels)"
[ "${stray:-1}" -eq 0 ] ||
  fail "the picture has $stray pixels of ink in its top-left corner where the screen's dialog has none"
echo "corner: the picture's ink in the top-left $corner is the screen's ($screen_ink pixels there)"

wmf2svg -o "$E2E_OUT/dialog.svg" "$picture" 2>"$E2E_OUT/wmf2svg.log" ||
  fail "wmf2svg cannot read the picture: $(cat "$E2E_OUT/wmf2svg.log")"
linear=$(grep -o "Linear" "$E2E_OUT/dialog.svg" | wc -l)
[ "$linear" -eq 1 ] || fail "wmf2svg finds \"Linear\" $linear times in the picture, not once"
echo "svg: \"Linear\" once"

quit_with_key ctrl+q "quitting"
echo "PASS: the dialog's picture holds its offscreen item once, as its bitmap at its place"
