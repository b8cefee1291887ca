#!/usr/bin/env bash
# Kestrin starts as a real Windows program: its frame "Kestrin" at the place and size the
# screen gives, the splash of the logo window during start-up, and a clean end with code 0
# when the frame is closed.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
start_kestrin "$exe"

frame=""
shots=0
splash_seen=0
for ((i = 0; i < 600; i++)); do
  kestrin_running || break
  [ -n "$frame" ] || frame=$(window_named Kestrin)
  if [ -n "$frame" ]; then
    if [ -z "${geometry:-}" ]; then
      geometry=$(xdotool getwindowgeometry "$frame" 2>/dev/null)
    fi
    shot="$E2E_OUT/shot-$shots.png"
    if screenshot "$shot"; then
      shots=$((shots + 1))
      # The logo window: a white window with a white-edged dialog frame at the logo's place
      # in the grey frame (its contents reach the screen only when Wine flushes them).
      crop_shot "$shot" 424x290+266+206 "$E2E_OUT/logo-area.png"
      white=$(count_colour "$E2E_OUT/logo-area.png" "255,255,255")
      if [ "${white:-0}" -gt 300 ]; then
        splash_seen=1
        cp "$shot" "$E2E_OUT/splash.png"
      fi
    fi
  fi
  [ "$splash_seen" -eq 1 ] && [ -n "${geometry:-}" ] && break
  sleep 0.05
done
# Kestrin now runs its event loop: it ends when its frame is closed.
if kestrin_running && [ -n "$frame" ]; then
  xdotool windowfocus "$frame" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers alt+F4
fi
wait_kestrin 60

[ -n "$frame" ] || fail "no top-level window titled Kestrin appeared"
echo "frame: $geometry"
# The frame's outer rectangle is 816 x 624 at (104, 72) on a 1024 x 768 screen at 96 pixels
# per inch. Without a window manager the X window is the client area: the frame's border b is
# its distance from the outer left edge, and equals the bottom and right borders.
read -r x y <<<"$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r w h <<<"$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
b=$((x - 104))
[ $((w + 2 * b)) -eq 816 ] || fail "frame width: $geometry"
[ $((y + h + b)) -eq 696 ] || fail "frame bottom: $geometry"
[ "$splash_seen" -eq 1 ] || fail "the splash was not seen in $shots screenshots"
[ "$KESTRIN_STATUS" -eq 0 ] || fail "exit code $KESTRIN_STATUS"
echo "PASS: frame, splash and exit code 0"
