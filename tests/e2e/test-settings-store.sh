#!/usr/bin/env bash
# File > Save Settings stores "Kestrin.Settings" whole or not at all: killed (kill -9) at
# moments from the click on, the file is always the whole previous one (11848 bytes, the same
# bytes), never empty or short, and the next start reads it. A read-only "Kestrin.Settings"
# is not stored over: an alert comes, the Notebook says "Save Settings:   " with the file's
# path and "   - Failure: access denied", and from Linux the file and its mode 444 are kept.
set -u
source "$(dirname "$0")/lib.sh"
exe=$1

e2e_begin
settings="$E2E_OUT/Kestrin.Settings"
kept="$E2E_OUT/kept.Settings"
open_kestrin "$exe" focus
# Save Settings is the File menu's 24th item, below five separators.
choose_with_mouse 2 24 5
wait_until '[ -f "$settings" ] && [ "$(stat -c %s "$settings")" -eq 11848 ]' 100 ||
  fail "Save Settings wrote no settings file of 11848 bytes"
cp "$settings" "$kept"
quit_with_key ctrl+q Ctrl+Q

# Killed at moments from the click on: the file stays whole.
for delay in 0 0.05 0.1 0.2 0.4; do
  open_kestrin "$exe" focus
  x=$(title_x 2)
  input_until 'xdotool mousemove "$x" $((fy + bar / 2)) click 1' 'wait_until "menu_dropped $x" 20' ||
    fail "the File menu did not drop"
  xdotool mousemove $((x + 10)) "$(menu_item_y 24 5)" click 1
  sleep "$delay"
  kill -9 "$KESTRIN_PID"
  wait "$KESTRIN_PID" 2>/dev/null
  KESTRIN_PID=""
  cmp -s "$kept" "$settings" ||
    fail "killed $delay s after Save Settings, Kestrin.Settings is not the whole file ($(stat -c %s "$settings" 2>&1) bytes)"
done
echo "kill -9 during Save Settings: Kestrin.Settings stayed whole each time"

# Read-only: refused with an alert, named with its reason in the Notebook.
chmod 444 "$settings"
open_kestrin "$exe" focus
note_boxes
choose_with_mouse 2 24 5
answer_box "" "the alert that Save Settings onto a read-only file failed"
[ "$(stat -c %a "$settings")" = 444 ] || fail "the settings file's mode became $(stat -c %a "$settings")"
cmp -s "$kept" "$settings" || fail "the read-only settings file was stored over"
leftover=$(find "$E2E_OUT" -maxdepth 1 -name '*.tmp')
[ -z "$leftover" ] || fail "the failed store left $leftover"
notebook="$E2E_OUT/notebook.txt"
save_notebook_as "$notebook"
grep -qF "Save Settings:   $(windows_path "$settings")   - Failure: access denied" "$notebook" ||
  fail "the Notebook does not name the settings file and the reason (it holds: $(cat "$notebook"))"
echo "read-only Kestrin.Settings: an alert, the Notebook names the file and the reason, the file kept"
quit_with_key ctrl+q Ctrl+Q
echo "PASS: Save Settings stores whole or old, and a failure is said with the path and the reason"
