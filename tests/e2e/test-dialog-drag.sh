#!/usr/bin/env bash
# The "Offset" number of Kestrin's dialog is dragged with the mouse: held down, it is drawn in
# the highlight colour once the double-click time has passed, each move up raises it (2 pixels
# a step of 0.05), and at the release the status line reports the new value. A drag far up stops
# at the limit 1.00: dragging on up changes nothing, and a drag down by 0.50 brings back exactly
# what 0.50 looked like after the first drag. The last screenshot is kept as
# dialog-drag.png.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
open_kestrin "$exe"

dialog_units

shot="$E2E_OUT/dialog-drag.png"
offset_area="47 $(row 7) 50 14"
offset_pixels=$(($(scaled 50) * $(scaled 14)))
# shellcheck disable=SC2086
offset_dark() { screenshot "$shot" && dark_units "$shot" $offset_area; }
# shellcheck disable=SC2086
offset_sum() { screenshot "$shot" && area_sum "$shot" $offset_area; }
# shellcheck disable=SC2086
status_sum() { screenshot "$shot" && area_sum "$shot" $status_area; }
pointer() { xdotool getmouselocation --shell 2>/dev/null | head -2 | tr '\n' ' '; }
# The item is drawn in the highlight colour while it is dragged.
dragging() { [ "$(offset_dark)" -ge $((offset_pixels / 2)) ]; }

wait_until '[ "$(offset_dark)" -ge 12 ]' || fail "the offset is not drawn"

# Holds the button on the offset until the drag has begun, moves up by each of the arguments (in
# pixels, negative down), each waited for until the loop has taken it and put the pointer back,
# and releases the button; waits until the item is drawn plainly and the status line differs
# from $status_before, unless it is to stay as it was ("same").
drag() {
  local expect=$1 move anchor pressed
  shift
  status_before=$(status_sum)
  xdotool mousemove "$(ux 72)" "$(uy $(($(row 7) + 7)))" mousedown 1
  pressed=$(pointer)
  wait_until dragging || fail "holding the button on the offset did not start a drag"
  # The drag puts the pointer on the item's edge and brings it back there after each move.
  wait_until '[ "$(pointer)" != "$pressed" ]' || fail "the drag did not take the pointer"
  anchor=$(pointer)
  for move in "$@"; do
    xdotool mousemove_relative -- 0 $((-move))
    wait_until '[ "$(pointer)" = "$anchor" ]' || fail "the drag did not take a move of $move"
  done
  xdotool mouseup 1
  wait_until '! dragging' || fail "the offset stayed highlighted after the release"
  if [ "$expect" = changed ]; then
    wait_until '[ "$(status_sum)" != "$status_before" ]' ||
      fail "the status line did not report the dragged value"
  fi
}

start_value=$(offset_sum)
drag changed 10
after_first=$(offset_sum)
status_first=$(status_sum)
[ "$after_first" != "$start_value" ] || fail "a drag up did not change the offset shown"
echo "drag: 10 pixels up changed the offset and the status line"

drag changed 20 20 20 20 20
at_limit=$(offset_sum)
status_limit=$(status_sum)
[ "$at_limit" != "$after_first" ] || fail "a drag far up did not change the offset"
drag same 20 20
[ "$(offset_sum)" = "$at_limit" ] || fail "dragging on past the limit changed the offset"
[ "$(status_sum)" = "$status_limit" ] || fail "the status line changed past the limit"
echo "drag: the offset stops at its limit"

drag changed -10 -10
[ "$(offset_sum)" = "$after_first" ] || fail "a drag down from the limit did not give 0.50"
[ "$(status_sum)" = "$status_first" ] || fail "the status line does not report 0.50 again"
echo "drag: down from the limit by 0.50 shows what 0.50 showed"

quit_with_key ctrl+q "quitting"
echo "PASS: the offset is dragged with the mouse, stops at its limit and is reported; exit code 0"
