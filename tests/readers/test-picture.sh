#!/usr/bin/env bash
# A picture file written through a graphics port and converted by ImageMagick (libwmf): the
# image is the frame, the rectangle inset 20 pixels shows 20 pixels inside its edges (scaled as
# the converter scales the frame), the oval and the line show, and the text's ink has the
# height of its 24 points. A second picture, recorded by the host's picture port with its text
# in a font whose size was never set, shows its text at the height the screen draws it at, in
# ImageMagick and in libwmf's SVG converter (wmf2svg).
set -u
source "$(dirname "$0")/../../scripts/common.sh"
writer=$(realpath "$1")
out=$BUILD/readers/picture
rm -rf "$out"
mkdir -p "$out"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

trap stop_started EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb || fail "no X display"
fi
make_wine_prefix
start_wineserver

(cd "$out" && "$WINE64" "$writer" frame.wmf default.wmf) >"$out/writer.log" 2>&1 || fail "no picture written: $(cat "$out/writer.log")"
convert "$out/frame.wmf" "$out/frame.png" 2>"$out/convert.log" || fail "ImageMagick cannot read it: $(cat "$out/convert.log")"
width=$(identify -format '%w' "$out/frame.png")
height=$(identify -format '%h' "$out/frame.png")
echo "image ${width}x${height}"
convert "$out/frame.png" -colorspace Gray -depth 8 txt:- >"$out/pixels.txt"

# Pixels with ink (anti-aliased lines a scaled pixel wide are light grey) as "x y", one a line.
awk -F'[,: ()]+' 'NR > 1 && $4 < 224 {print $1, $2}' "$out/pixels.txt" >"$out/ink.txt"

# The frame is 200 x 150 pixels: the image has its proportions, and s is the scale.
read -r verdict scale <<<"$(awk -v w="$width" -v h="$height" 'BEGIN {
  s = w / 200; ok = (h >= 150 * s - 1.5 && h <= 150 * s + 1.5); print (ok ? "ok" : "bad"), s }')"
[ "$verdict" = ok ] || fail "the image ${width}x${height} is not the 200 x 150 frame scaled"

# Rows and columns that hold a long run of ink: the rectangle's edges.
check_edges() {
  awk -v s="$scale" '
    { rows[$2]++; cols[$1]++ }
    END {
      want_rows[1] = 20 * s; want_rows[2] = 129 * s
      want_cols[1] = 20 * s; want_cols[2] = 179 * s
      for (i = 1; i <= 2; i++) {
        found = 0
        for (r in rows) if (rows[r] > 100 * s && r + 0 >= want_rows[i] - 1.5 && r + 0 <= want_rows[i] + 1.5) found = 1
        if (!found) { printf "no edge row near %.1f\n", want_rows[i]; bad = 1 }
        found = 0
        for (c in cols) if (cols[c] > 70 * s && c + 0 >= want_cols[i] - 1.5 && c + 0 <= want_cols[i] + 1.5) found = 1
        if (!found) { printf "no edge column near %.1f\n", want_cols[i]; bad = 1 }
      }
      for (r in rows) if (rows[r] > 100 * s && (r + 0 < 20 * s - 1.5 || r + 0 > 129 * s + 1.5)) { printf "an edge row at %d\n", r; bad = 1 }
      for (c in cols) if (cols[c] > 70 * s && (c + 0 < 20 * s - 1.5 || c + 0 > 179 * s + 1.5)) { printf "an edge column at %d\n", c; bad = 1 }
      if (!bad) print "ok"
    }' "$out/ink.txt"
}
edges=$(check_edges)
[ "$edges" = ok ] || fail "the rectangle is not where the frame puts it: $edges"
echo "rectangle edges at rows $(awk "BEGIN {print 20 * $scale, 129 * $scale}") and columns $(awk "BEGIN {print 20 * $scale, 179 * $scale}")"

# Ink inside a frame area (left, top, right, bottom in frame pixels): count and extent.
ink_in() {
  awk -v s="$scale" -v l="$1" -v t="$2" -v r="$3" -v b="$4" '
    $1 >= l * s && $1 < r * s && $2 >= t * s && $2 < b * s {
      n++; if (!n0++ || $2 < top) top = $2; if ($2 > bottom) bottom = $2 }
    END { printf "%d %d %d\n", n, (n ? bottom - top + 1 : 0), top }' "$out/ink.txt"
}

# The oval: a ring round frame (51, 59) of radius 18, its middle empty.
read -r ring _ _ <<<"$(ink_in 30 38 73 81)"
read -r middle _ _ <<<"$(ink_in 45 53 57 65)"
[ "$ring" -ge 20 ] && [ "$middle" -eq 0 ] || fail "no oval (ring $ring, middle $middle pixels)"
# The line from frame (31, 119) to (81, 99), below the oval.
read -r line _ _ <<<"$(ink_in 35 98 78 121)"
[ "$line" -ge 10 ] || fail "no line ($line pixels)"

# The text "HH" on the baseline at frame row 110 from column 110, in a font 32 pixels high
# (24 points at 96 per inch): its capitals stand 0.72 of that high where Windows draws them,
# a little lower where libwmf does; a font made 0 high would leave no ink.
read -r text textheight _ <<<"$(ink_in 105 70 175 118)"
[ "$text" -ge 30 ] || fail "no text ink ($text pixels)"
expected=$(awk -v s="$scale" 'BEGIN {printf "%.1f", 0.72 * 32 * s}')
awk -v h="$textheight" -v e="$expected" 'BEGIN {exit !(h >= 0.55 * e && h <= 1.15 * e)}' ||
  fail "the text's ink is $textheight pixels high, not about $expected"
echo "oval $ring pixels, line $line pixels, text ink $textheight pixels high (about $expected)"

# The second picture: "Talquin picture" on the baseline at frame row 40 from column 30, in font
# 22 at the size a port starts with, which the screen draws about 16 pixels high (12 points at
# 96 per inch); its capitals stand about 0.72 of that high.
convert "$out/default.wmf" "$out/default.png" 2>"$out/convert.log" ||
  fail "ImageMagick cannot read the second picture: $(cat "$out/convert.log")"
width=$(identify -format '%w' "$out/default.png")
scale=$(awk -v w="$width" 'BEGIN {print w / 200}')
convert "$out/default.png" -colorspace Gray -depth 8 txt:- |
  awk -F'[,: ()]+' 'NR > 1 && $4 < 224 {print $1, $2}' >"$out/ink.txt"
read -r text textheight _ <<<"$(ink_in 25 22 178 47)"
[ "$text" -ge 60 ] && [ "$textheight" -ge "$(awk -v s="$scale" 'BEGIN {printf "%d", 7 * s}')" ] ||
  fail "the default-size text shows $text pixels of ink, $textheight high, in ImageMagick's image"
echo "default-size text in ImageMagick's image: $text pixels of ink, $textheight high"
wmf2svg -o "$out/default.svg" "$out/default.wmf" 2>"$out/wmf2svg.log" ||
  fail "wmf2svg cannot read the second picture: $(cat "$out/wmf2svg.log")"
sizes=$(grep -o 'font-size:[^;"]*' "$out/default.svg" | sort -u)
[ -n "$sizes" ] || fail "wmf2svg wrote no text"
svgwidth=$(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)".*/\1/p' "$out/default.svg" | head -n 1)
[ -n "$svgwidth" ] || svgwidth=$(grep -o 'width="[0-9.]*"' "$out/default.svg" | head -n 1 | tr -dc '0-9.')
while read -r size; do
  awk -v f="${size#font-size:}" -v w="$svgwidth" 'BEGIN {exit !(f * 200 / w >= 8)}' ||
    fail "wmf2svg draws the text at $size in an image $svgwidth wide"
done <<<"$sizes"
echo "default-size text in wmf2svg's image: $(echo $sizes) in an image $svgwidth wide"
echo "PASS: ImageMagick shows the pictures in their frames, wmf2svg their text"
