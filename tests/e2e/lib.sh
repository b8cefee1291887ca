# End-to-end helpers: Kestrin.exe under Wine on a private X display, driven with xdotool.
# Source it from a test script; the test's first argument is the path of Kestrin.exe.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

E2E_OUT=${E2E_OUT:-$BUILD/e2e/$(basename "$0" .sh)}
KESTRIN_PID=""
KESTRIN_STATUS=""

# What a script that prints needs beside Wine: poppler's tools and the running print queue.
require_print_queue() {
  command -v pdftotext >/dev/null || fail "poppler-utils is missing (scripts/setup)"
  lpstat -p "$PRINT_QUEUE" >/dev/null 2>&1 || fail "no print queue $PRINT_QUEUE (scripts/test starts it)"
}

# Kestrin runs in a Wine prefix of the end-to-end tests' own, whose wineserver and desktop
# (explorer) start on the test's display and end with it. In the prefix the unit tests share,
# the desktop lives on another display, and Wine then loses the mouse during the modal loop of
# a click on a window's caption.
# With the argument "unmanaged", Kestrin runs in a prefix of its own whose windows are
# unmanaged, as scripts/run starts it on a display of its own: Wine then draws the frame's
# border and caption itself, inside the frame's X window.
e2e_begin() {
  rm -rf "$E2E_OUT"
  mkdir -p "$E2E_OUT"
  trap 'e2e_end' EXIT
  start_xvfb || fail "no X display"
  if [ "${1:-}" = unmanaged ]; then
    export WINEPREFIX=$E2E_UNMANAGED_WINEPREFIX
    make_wine_prefix Kestrin
  else
    export WINEPREFIX=$E2E_WINEPREFIX
    make_wine_prefix
  fi
  start_wineserver
}

e2e_end() {
  if [ -n "$KESTRIN_PID" ] && kill -0 "$KESTRIN_PID" 2>/dev/null; then
    kill "$KESTRIN_PID" 2>/dev/null
  fi
  stop_started
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Kestrin.exe with the given command-line arguments, in the output folder.
start_kestrin() {
  local exe=$1
  shift
  (cd "$E2E_OUT" && exec "$WINE64" "$exe" "$@") >"$E2E_OUT/kestrin.log" 2>&1 &
  KESTRIN_PID=$!
}

kestrin_running() { kill -0 "$KESTRIN_PID" 2>/dev/null; }

# Waits for the program to end (at most $1 seconds) and keeps its exit code.
wait_kestrin() {
  local limit=${1:-60} i
  for ((i = 0; i < limit * 10; i++)); do
    kestrin_running || break
    sleep 0.1
  done
  if kestrin_running; then
    kill "$KESTRIN_PID"
    fail "Kestrin did not end within $limit s"
  fi
  wait "$KESTRIN_PID"
  KESTRIN_STATUS=$?
  KESTRIN_PID=""
}

# The colour of one pixel of a screenshot as "r,g,b" (0 to 255).
pixel_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info: 2>/dev/null
}

# Writes the area WxH+X+Y ($2) of screenshot $1 to the file $3.
crop_shot() {
  convert "$1" -crop "$2" +repage "$3" 2>/dev/null
}

# A digest of the pixels of picture $1: the same pixels give the same digest, whatever the
# file's own data (a PNG carries its time).
image_sum() {
  convert "$1" rgb:- 2>/dev/null | md5sum | cut -c1-32
}

# Evaluates the shell condition $1 every 0.1 s until it holds, at most $2 times (50 unless
# given); FALSE when it never held. The condition may set variables for the caller's message.
wait_until() {
  local tries=${2:-50} i
  for ((i = 0; i < tries; i++)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Evaluates the input $1 (xdotool commands) and then the condition $2 until the condition
# holds, at most five rounds; focus may reach the program late on a busy machine, so the frame
# is given the focus again before the next round. FALSE when it never held. Both may set
# variables for the caller.
input_until() {
  local round
  for ((round = 0; round < 5; round++)); do
    eval "$1"
    eval "$2" && return 0
    xdotool windowfocus "$frame" 2>/dev/null
    sleep 0.2
  done
  return 1
}

# How many pixels of a screenshot have exactly that colour ("r,g,b").
count_colour() {
  convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null
}

# How many pixels of a screenshot are dark (grey level below a half).
count_dark() {
  convert "$1" -colorspace Gray -threshold 50% -negate \
    -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null
}

# The height of the frame's menu bar, which takes the top rows of the frame's X window above
# its grey client area (X window at $1, $2): waits until the bar shows (at most 20 s).
menu_bar_height() {
  local fx=$1 fy=$2 i rows
  for ((i = 0; i < 200; i++)); do
    screenshot "$E2E_OUT/menu-bar.png"
    rows=$(convert "$E2E_OUT/menu-bar.png" -crop 1x80+$((fx + 2))+"$fy" +repage txt:- 2>/dev/null |
      awk -F'[:,]' '/^[0-9]/ && /#808080/ {print $2; exit}')
    if [ -n "$rows" ] && [ "$rows" -gt 0 ]; then
      echo "$rows"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The frame's own corner in its X window at $1, $2 (size $3 x $4), as "left top": the left of
# its client area and the top of its menu bar. A managed frame's X window holds only these two;
# an unmanaged one's holds the border and the caption as well, which end where the client
# area's grey begins on the left and where the caption's colour ends at the top. Waits until
# the frame is drawn (at most 20 s).
frame_corner() {
  local x=$1 y=$2 w=$3 h=$4 i border caption top
  for ((i = 0; i < 200; i++)); do
    screenshot "$E2E_OUT/frame-corner.png"
    border=$(convert "$E2E_OUT/frame-corner.png" -crop 16x1+"$x"+$((y + h / 2)) +repage txt:- 2>/dev/null |
      awk -F'[:,]' '/^[0-9]/ && /#808080/ {print $1; exit}')
    if [ -n "$border" ] && [ "$border" -le 2 ]; then
      echo "$x $y"
      return 0
    fi
    if [ -n "$border" ]; then
      caption=$(convert "$E2E_OUT/frame-corner.png" -crop 1x1+$((x + w / 2))+$((y + border + 1)) +repage \
        txt:- 2>/dev/null | awk '/^[0-9]/ {print $3}')
      top=$(convert "$E2E_OUT/frame-corner.png" -crop 1x80+$((x + w / 2))+$((y + border + 1)) +repage \
        txt:- 2>/dev/null | awk -v c="$caption" '/^[0-9]/ && $3 != c {split($1, at, "[,:]"); print at[2]; exit}')
      if [ -n "$top" ]; then
        echo "$((x + border)) $((y + border + 1 + top))"
        return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}

# Waits for the frame "Kestrin"; sets frame (its X window), fx, fy (the left of its client area
# and the top of its menu bar on the screen) and bar (the height of the menu bar above its
# client area), whether the frame is managed or not.
wait_for_frame() {
  local i
  frame=""
  for ((i = 0; i < 600; i++)); do
    kestrin_running || fail "Kestrin ended before its frame appeared"
    frame=$(window_named Kestrin)
    [ -n "$frame" ] && break
    sleep 0.05
  done
  [ -n "$frame" ] || fail "no top-level window titled Kestrin appeared"
  local WINDOW X Y WIDTH HEIGHT SCREEN corner
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  corner=$(frame_corner "$X" "$Y" "$WIDTH" "$HEIGHT") || fail "the frame was not drawn"
  read -r fx fy <<<"$corner"
  bar=$(menu_bar_height "$fx" "$fy") || fail "no menu bar showed"
}

# The terminal window's client area begins at (20, 46) of the frame's client area: sets wx, wy
# to that corner on the screen and waits until the window shows its white background (start-up
# is over, the loop runs). Needs wait_for_frame first.
wait_for_terminal() {
  local i white=0
  wx=$((fx + 20))
  wy=$((fy + bar + 46))
  for ((i = 0; i < 200; i++)); do
    kestrin_running || fail "Kestrin ended during start-up"
    screenshot "$E2E_OUT/start.png"
    crop_shot "$E2E_OUT/start.png" 400x60+$((wx + 100))+$((wy + 200)) "$E2E_OUT/blank.png"
    white=$(count_colour "$E2E_OUT/blank.png" "255,255,255")
    [ "${white:-0}" -ge 24000 ] && break
    sleep 0.1
  done
  [ "${white:-0}" -ge 24000 ] || fail "the terminal window did not show (white pixels: $white)"
  # The start goes on after the terminal shows: the macro editor's window opens and hides again
  # and the Shell's menus join the bar. Its last title, Help, comes once the start is done.
  wait_until 'bar_title_x $MenuTitles >/dev/null' 200 || fail "the menu bar did not get its $MenuTitles titles"
}

# Kestrin's menu titles once its start is done, About first and Help last.
MenuTitles=13

# Starts Kestrin.exe ($1) and waits until its frame and terminal window show; with a second
# argument "focus", also gives the frame the keyboard focus.
open_kestrin() {
  start_kestrin "$1"
  wait_for_frame
  wait_for_terminal
  if [ "${2:-}" = focus ]; then
    xdotool windowfocus "$frame" 2>/dev/null
    sleep 0.3
  fi
}

# Presses the key (an xdotool key name) and expects Kestrin to end with code 0; $2 names the
# step in the messages. Text typed into Kestrin's buffer makes the quit ask "Save Modified
# Text ?" first: No ends it without storing.
quit_with_key() {
  kestrin_running || fail "Kestrin ended before $2"
  note_boxes
  xdotool key --clearmodifiers "$1"
  # With text left modified Kestrin asks whether to save it: N (No) quits without saving. The
  # macro editor's modified text and recorded macros not saved are asked about first, each on
  # its own: N to them too.
  local i box="" answered=0
  for ((i = 0; i < 30 && answered < 3; i++)); do
    kestrin_running || break
    box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1)
    if [ -n "$box" ]; then
      sleep 0.3
      xdotool key --clearmodifiers n
      answered=$((answered + 1))
      wait_until '! untitled_boxes | grep -qx "$box"' 100
      i=0
    fi
    sleep 0.1
  done
  wait_kestrin 30
  [ "$KESTRIN_STATUS" -eq 0 ] || fail "$2: exit code $KESTRIN_STATUS"
}

# The most dark pixels in $2 screenshots (0.2 s apart) of the terminal's first lines, named
# after $1: the caret blinks in them, so the darkest shot stands for the text. Needs wx, wy.
darkest_lines() {
  local shot=$1 shots=$2 most=0 dark k
  for ((k = 0; k < shots; k++)); do
    screenshot "$E2E_OUT/$shot.png"
    crop_shot "$E2E_OUT/$shot.png" 480x60+$((wx + 2))+$((wy + 2)) "$E2E_OUT/$shot-lines.png"
    dark=$(count_dark "$E2E_OUT/$shot-lines.png")
    [ "${dark:-0}" -gt "$most" ] && most=${dark:-0}
    sleep 0.2
  done
  echo "$most"
}

# Takes a screenshot as $E2E_OUT/$1.png and counts the pixels of colour $3 ("r,g,b") in its
# area $2 (WxH+X+Y of the screen), which is kept as $1-area.png.
shot_colour() {
  screenshot "$E2E_OUT/$1.png"
  crop_shot "$E2E_OUT/$1.png" "$2" "$E2E_OUT/$1-area.png"
  count_colour "$E2E_OUT/$1-area.png" "$3"
}

# The x of the middle of menu title $1 (1 = About), once the bar shows it: the bar is drawn
# again whenever the edited buffer changes (its Buffers menu), and a screenshot can catch it
# between its erase and its last titles. Nothing when it never shows.
title_x() {
  local i
  for ((i = 0; i < 50; i++)); do
    bar_title_x "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The x of the middle of menu title $1 in a new screenshot of the bar (FALSE when it has fewer
# titles): its columns with dark text pixels, in runs split by gaps of more than six columns.
bar_title_x() {
  screenshot "$E2E_OUT/bar.png"
  convert "$E2E_OUT/bar.png" -crop 800x$((bar - 4))+"$fx"+$((fy + 2)) +repage \
    -colorspace Gray -threshold 50% -negate -scale 800x1! txt:- 2>/dev/null |
    awk -F'[:,]' -v want="$1" -v left="$fx" '
      /^[0-9]/ { if ($0 !~ /#000000|black|gray\(0\)/) dark[$1] = 1 }
      END {
        n = 0; start = -100; last = -100
        for (x = 0; x < 800; x++) {
          if (!(x in dark)) continue
          if (x - last > 6) { if (n == want) break; n++; start = x }
          last = x
        }
        if (n == want) print left + int((start + last) / 2)
        else exit 1
      }'
}

# A dropped menu's items are 16 pixels high from 3 pixels below the bar, its separators 8.
MenuItemHeight=16
MenuSeparatorHeight=8

# The y of the middle of a dropped menu's item $1 (counting separators), below which $2
# separators stand (0 unless given).
menu_item_y() {
  echo $((fy + bar + 3 + MenuItemHeight * ($1 - 1) + MenuItemHeight / 2 -
    (MenuItemHeight - MenuSeparatorHeight) * ${2:-0}))
}

# The colour of the bar behind an open menu's title, as "r,g,b".
MenuHighlight="48,150,250"

# TRUE when the title whose middle is at x $1 has its menu dropped: the bar above the title's
# text shows the highlight colour.
menu_dropped() {
  screenshot "$E2E_OUT/menu-title.png"
  crop_shot "$E2E_OUT/menu-title.png" 17x1+$(($1 - 8))+$((fy + 3)) "$E2E_OUT/menu-title-strip.png"
  [ "$(count_colour "$E2E_OUT/menu-title-strip.png" "$MenuHighlight")" -ge 10 ]
}

# Clicks the menu title whose middle is at x $1 and, once its menu has dropped, its item $2
# (counting separators), below which $3 separators stand (0 unless given). A click on the item's
# place before the menu is there would reach the window below it.
choose_at() {
  local x=$1 item=$2 separators=${3:-0}
  input_until 'xdotool mousemove "$x" $((fy + bar / 2)) click 1' 'wait_until "menu_dropped $x" 20' ||
    fail "the menu of the title at x $x did not drop"
  xdotool mousemove $((x + 10)) "$(menu_item_y "$item" "$separators")" click 1
}

# Clicks title $1, then its item $2 (counting separators), below which $3 separators stand.
choose_with_mouse() {
  local x
  x=$(title_x "$1")
  [ -n "$x" ] || fail "menu title $1 not found in the bar"
  choose_at "$x" "$2" "${3:-0}"
}

# The colour a window's caption shows while it is the front window, as "r,g,b".
ActiveCaption="50,150,250"

# TRUE when the caption at ($1, $2) of the screen shows the front window's colour: some pixel
# of the 24 from there to the right has it (a caption's title text, a file's path, may cover
# any one pixel; its letters leave gaps).
caption_active() {
  screenshot "$E2E_OUT/caption.png"
  crop_shot "$E2E_OUT/caption.png" 24x1+"$1"+"$2" "$E2E_OUT/caption-strip.png"
  [ "$(count_colour "$E2E_OUT/caption-strip.png" "$ActiveCaption")" -gt 0 ]
}

# The Shell window's character cells: 10 pixels wide and 18 high, from (5, 3) of its client
# area. The dark pixels of the cells in columns $3 to $4 (from 1) of row $2 (from 1) in the
# screenshot $1. Needs wx, wy.
CellWidth=10
LineHeight=18
cells_dark() {
  cells_crop "$1" "$2" "$3" "$4" "$E2E_OUT/cells.png"
  count_dark "$E2E_OUT/cells.png"
}

# The rows, of the first $2, whose cells in columns 1 to $3 show any dark pixel in the
# screenshot $1, as a list ("1 2 4 "). Needs wx, wy.
text_rows() {
  convert "$1" -crop $(($3 * CellWidth))x$(($2 * LineHeight))+$((wx + 5))+$((wy + 3)) +repage \
    -colorspace Gray -threshold 50% -negate -scale "1x$2!" txt:- 2>/dev/null |
    awk -F'[:,]' '/^[0-9]/ { if ($0 !~ /#000000|black|gray\(0\)/) printf "%d ", $2 + 1 }'
}

# Writes the cells in columns $3 to $4 of row $2 of the screenshot $1 to the file $5.
cells_crop() {
  crop_shot "$1" $((($4 - $3 + 1) * CellWidth))x$LineHeight+$((wx + 5 + ($3 - 1) * CellWidth))+$((wy + 3 + ($2 - 1) * LineHeight)) \
    "$5"
}

# TRUE when columns $5 to $6 of row $2 in screenshot $1 show exactly the pixels of the same
# columns of row $4 in screenshot $3: the same text in the same video. Needs wx, wy.
cells_same() {
  local differ
  cells_crop "$1" "$2" "$5" "$6" "$E2E_OUT/cells-a.png"
  cells_crop "$3" "$4" "$5" "$6" "$E2E_OUT/cells-b.png"
  differ=$(pixels_differ "$E2E_OUT/cells-a.png" "$E2E_OUT/cells-b.png")
  [ "${differ:-1}" -eq 0 ]
}

# Unticks Terminal > Blinking Caret: the caret then stays drawn, so that every screenshot shows
# it at the cursor and nowhere else.
steady_caret() {
  choose_with_mouse 4 3 1
  sleep 0.5
}

# In the screenshot $shot (the test's own): the caret is in column $2 of row $1; row $1 is
# empty from column $2 to 40. Need wx, wy.
caret_at() { [ "$(cells_dark "$shot" "$1" "$2" "$2")" -ge 100 ]; }
empty_from() { [ "$(cells_dark "$shot" "$1" "$2" 40)" -eq 0 ]; }

# Sends the xdotool keys $1 and waits until the condition $2 holds on a new screenshot $shot;
# fails with $3.
keys_until() {
  xdotool key --clearmodifiers $1
  wait_until "screenshot \"\$shot\" && { $2; }" || fail "$3"
}

# Writes the Shell window's status band (its bottom strip, where the cursor position shows)
# from a new screenshot to the file $1. Needs wx, wy.
status_band() {
  screenshot "$E2E_OUT/status.png"
  crop_shot "$E2E_OUT/status.png" 300x14+$((wx + 2))+$((wy + 426 - 15)) "$1"
}

# How many pixels of the images $1 and $2 (of one size) differ.
pixels_differ() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1)
  echo "${count%% *}"
}

# The red pixels of the about box's text in the frame-client area $1 (WxH+X+Y, default the box's
# middle, 330x250 from (150, 100)) of a new screenshot. Needs fx, fy, bar.
about_red() {
  local area=${1:-330x250+150+100} size offset
  size=${area%%+*}
  offset=${area#*+}
  shot_colour about "$size+$((fx + ${offset%%+*}))+$((fy + bar + ${offset#*+}))" "255,0,0"
}

# Kestrin's dialog, in layout units of 1.2 pixels: its client area lies at (556, 365) of the
# frame's client area, rows 16 units apart from y 8. Call dialog_units after open_kestrin.
scaled() { echo $((($1 * 12 + 5) / 10)); }
row() { echo $((8 + $1 * 16)); }
# The dialog's status line, across both columns below the pane (x y w h in units).
status_area="5 157 187 14"
dialog_units() {
  dx=$((fx + 556))
  dy=$((fy + bar + 365))
}
ux() { echo $((dx + $(scaled "$1"))); }
uy() { echo $((dy + $(scaled "$1"))); }
# Writes the area of w x h units at unit (x, y) of screenshot $1 to $1.part.png.
crop_units() {
  crop_shot "$1" "$(scaled "$4")x$(scaled "$5")+$(ux "$2")+$(uy "$3")" "$1.part.png"
}
dark_units() { crop_units "$@" && count_dark "$1.part.png"; }
white_units() { crop_units "$@" && count_colour "$1.part.png" "255,255,255"; }
red_units() { crop_units "$@" && count_colour "$1.part.png" "255,0,0"; }
# A digest of the area's pixels: it changes whenever anything drawn there changes.
area_sum() { crop_units "$@" && image_sum "$1.part.png"; }
# Waits until the check $1 (a shell test on a fresh screenshot in $shot) holds, in at most $3
# tries (50 by default); fails with $2 otherwise.
until_shown() {
  wait_until "screenshot \"\$shot\" && { $1; }" "${3:-50}" || fail "$2"
}

# A file's path as Wine's programs see it: the Unix root is drive Z:.
windows_path() { echo "Z:$1" | tr / '\\'; }

# Waits for the file dialog titled $1, types the path $2 into its name field (over the name it
# proposes) and confirms it; fails with $3 when the dialog does not show or does not close.
answer_file_dialog() {
  local title=$1 dialog=""
  wait_until 'dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1); [ -n "$dialog" ]' 100 ||
    fail "$3 showed no file dialog \"$title\""
  xdotool windowfocus "$dialog" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers End shift+Home
  xdotool type --clearmodifiers --delay 10 "$(windows_path "$2")"
  xdotool key --clearmodifiers Return
  wait_until '! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1' 100 ||
    fail "$3: the file dialog \"$title\" did not close"
}

# Saves the Notebook as the file $1 through Notebook > Save As... (the seventh menu title, its
# second item) and waits until the file exists; fails otherwise.
save_notebook_as() {
  local notebook_file=$1
  choose_with_mouse 7 2
  answer_file_dialog "SAVE Notebook AS:" "$1" "Notebook > Save As..."
  wait_until '[ -f "$notebook_file" ]' 100 || fail "the Notebook was not saved"
}

# The framework's questions (the value, string and choice boxes) are windows without a title.
untitled_boxes() { xdotool search --onlyvisible --name '^$' 2>/dev/null | sort; }
# Notes the boxes showing now: answer_box answers the next one that is not among them.
note_boxes() { boxes_before=$(untitled_boxes); }
# Answers the next new box: the keys $3 (none unless given), then the text $1 typed, then
# Return unless the keys pressed a button (they end with space); $2 names the box in the
# messages. Call note_boxes before what brings the box up.
answer_box() {
  local box=""
  wait_until 'box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
    fail "$2 was not asked"
  sleep 0.3
  # shellcheck disable=SC2086
  [ -n "${3:-}" ] && xdotool key --clearmodifiers ${3}
  [ -n "$1" ] && xdotool type --clearmodifiers --delay 20 "$1"
  case "${3:-}" in *space) ;; *) xdotool key --clearmodifiers Return ;; esac
  wait_until '! untitled_boxes | grep -qx "$box"' 100 || fail "$2 did not close"
}

# Waits until a question on the screen shows the text $1 (its texts read by the Windows helper
# tests/e2e/tools/BoxText.cpp, line breaks as blanks) and keeps them in box_texts; fails with
# $2 otherwise.
box_texts=""
box_says() {
  local wanted=$1
  wait_until 'box_texts=$("$WINE64" "$BUILD/tests/box_text.exe" 2>/dev/null | tr -d "\r")
    [[ "$box_texts" == *"$wanted"* ]]' 100 || fail "$2: no question reads \"$wanted\" ($box_texts)"
}

# Presses the key $1 in the next new box, a question that the key answers and closes; $2 names
# the question in the messages. Call note_boxes before what brings the box up.
press_in_box() {
  local box=""
  wait_until 'box=$(comm -13 <(echo "$boxes_before") <(untitled_boxes) | head -n 1); [ -n "$box" ]' 100 ||
    fail "$2 was not asked"
  sleep 0.3
  xdotool key --clearmodifiers "$1"
  wait_until '! untitled_boxes | grep -qx "$box"' 100 || fail "$2 did not close"
}

# Loads a text file that is not a macro file through Macros > Load... (the eighth title, its
# first item) and answers the note "Not a macro file: ..." with Return; fails when the note is
# not asked or does not close.
load_text_as_macros() {
  local text_file="$E2E_OUT/notes.txt" macros_x
  printf 'Some notes, not macros.\r\n' >"$text_file"
  macros_x=$(title_x 8)
  [ -n "$macros_x" ] || fail "no Macros menu on the bar"
  note_boxes
  choose_at "$macros_x" 1
  answer_file_dialog "Macros to LOAD:" "$text_file" "Macros > Load..."
  answer_box "" "the note that notes.txt is not a macro file"
}

# Puts the text $1 on the X clipboard, served by xclip until the test ends (the exit trap
# stops it), and waits until the clipboard gives the text back; fails otherwise.
XCLIP_PID=""
serve_clipboard() {
  local served
  served=$(printf '%s' "$1")
  printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  XCLIP_PID=$!
  trap '[ -n "$XCLIP_PID" ] && kill "$XCLIP_PID" 2>/dev/null; e2e_end' EXIT
  wait_until '[ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$served" ]' ||
    fail "xclip did not take the X clipboard"
}

# Counts the X bells rung on the test's display (Wine's MessageBeep rings one): xkbevd writes a
# line into $E2E_OUT/bells.txt for each. watch_bells rings until the watcher has seen a bell,
# and bells_rung counts from then on.
watch_bells() {
  local cfg="$E2E_OUT/bells.cf" seen
  : >"$E2E_OUT/bells.txt"
  printf 'soundDirectory = "/tmp"\nsoundCmd = "true"\nBell() shell "echo bell >> %s"\n' \
    "$E2E_OUT/bells.txt" >"$cfg"
  xkbevd -cfg "$cfg" >/dev/null 2>&1 &
  STARTED_PIDS+=($!)
  local round
  for ((round = 0; round < 5; round++)); do
    xkbbell 2>/dev/null
    wait_until '[ "$(wc -l <"$E2E_OUT/bells.txt")" -ge 1 ]' 20 && break
  done
  [ "$(wc -l <"$E2E_OUT/bells.txt")" -ge 1 ] || fail "no X bell was seen"
  bells_from_now
}
# Counts bells from now on: a bell rung here and seen by the watcher comes after every bell rung
# before it.
bells_from_now() {
  local seen
  seen=$(wc -l <"$E2E_OUT/bells.txt")
  xkbbell 2>/dev/null
  wait_until '[ "$(wc -l <"$E2E_OUT/bells.txt")" -gt "$seen" ]' 100 || fail "an X bell was not seen"
  bells_base=$(wc -l <"$E2E_OUT/bells.txt")
}
# The bells rung since watch_bells.
bells_rung() { echo $(($(wc -l <"$E2E_OUT/bells.txt") - bells_base)); }

# The configuration editor of Kestrin's dialog (after open_kestrin and dialog_units; the
# helpers read the screenshot "$shot" of the script). Its client area lies at (96, 91) of the
# frame's client area; its items are given in layout units of 1.2 pixels like the dialog's.
mux() { echo $((fx + 96 + $(scaled "$1"))); }
muy() { echo $((fy + bar + 91 + $(scaled "$1"))); }
# Dark pixels of the editor's "Done" button (left 403, top 142, 68 x 18 units).
done_dark() {
  crop_shot "$1" "$(scaled 68)x$(scaled 18)+$(mux 403)+$(muy 142)" "$1.done.png" &&
    count_dark "$1.done.png"
}

# With caps lock on, a control-click on the label opens the editor.
open_editor() {
  xdotool key Caps_Lock
  sleep 0.3
  xdotool mousemove "$(ux 20)" "$(uy $(($(row 7) + 7)))" keydown Control_L click 1 keyup Control_L
  sleep 0.3
  xdotool key Caps_Lock
  until_shown '[ "$(done_dark "$shot")" -ge 40 ]' "a control-click with caps lock opened no editor"
}

# Clicks the editor's field at units ($1, $2), types $3 over what it shows and accepts it.
type_field() {
  xdotool mousemove "$(mux "$1")" "$(muy "$2")" click 1
  sleep 0.5
  xdotool type --clearmodifiers --delay 20 "$3"
  xdotool key --clearmodifiers Return
  sleep 0.5
}
