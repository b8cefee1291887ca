# Shared by the project's scripts: build folder, build, private X display and Wine prefix.
# Source it; it defines functions and variables only.

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TALQUIN_BUILD:-$TOP/build}
WINE64=/usr/lib/wine/wine64
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
# The end-to-end tests' own prefix (tests/e2e/lib.sh).
export E2E_WINEPREFIX=${E2E_WINEPREFIX:-$BUILD/wineprefix-e2e}
# The prefix of the end-to-end tests that run Kestrin's windows unmanaged.
export E2E_UNMANAGED_WINEPREFIX=${E2E_UNMANAGED_WINEPREFIX:-$BUILD/wineprefix-e2e-unmanaged}
# The prefix of scripts/run on a display of its own, where Kestrin's windows are unmanaged too.
export RUN_WINEPREFIX=${RUN_WINEPREFIX:-$BUILD/wineprefix-run}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

# The PDF print queue: cups-pdf writes each job's PDF into PRINT_PDF_DIR (its "Out" folder).
export PRINT_QUEUE=${PRINT_QUEUE:-TalquinPDF}
export PRINT_PDF_DIR=/var/spool/talquin-pdf
CUPS_PDF_CONF=/etc/cups/cups-pdf.conf

STARTED_PIDS=()
STARTED_WINESERVER=""

# Configures the build folder once, then builds the targets named (every target when none is),
# with ninja's progress line showing.
build_project() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$TOP" -B "$BUILD" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/mingw-w64-x86_64-posix.cmake" >/dev/null
  fi
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build "$BUILD" "${targets[@]}" -- -k 0
}

# Starts a private Xvfb (1024x768x24) on a display number it picks itself; exports DISPLAY.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u /tmp/talquin-xvfb.XXXXXX)
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac 3>"$fifo" >/dev/null 2>&1 &
  STARTED_PIDS+=($!)
  local number
  if ! read -r -t 20 number <"$fifo"; then
    rm -f "$fifo"
    echo "Xvfb did not start" >&2
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# The id of a visible top-level window with exactly that title, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

# Writes a screenshot of the whole screen.
screenshot() { import -window root "$1" 2>/dev/null; }

# Wine's Marlett, which draws the symbols of caption buttons and system menus; the prefix does
# not find Wine's own font folder by itself.
MARLETT_FONTS=(/usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf)
# The Liberation faces that the replacements below name (package fonts-liberation).
LIBERATION_FONTS=/usr/share/fonts/truetype/liberation

# Makes the private Wine prefix once, with the font replacements the framework's faces need:
# the fixed-pitch faces become Liberation Mono, the others Liberation Sans or Serif; "System" is
# left to Wine's own choice. Marlett is copied into the prefix's font folder. The arguments name
# further programs (without ".exe") whose windows the prefix leaves unmanaged.
make_wine_prefix() {
  if [ -f "$WINEPREFIX/.talquin-ready-6" ]; then
    name_drive_z_device
    return 0
  fi
  echo "making the Wine prefix, the first run only, about a minute"
  mkdir -p "$WINEPREFIX"
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  local reg="$BUILD/fonts.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Courier New"="Liberation Mono"
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"MS Sans Serif"="Liberation Sans"
"MS Sans"="Liberation Sans"
"FixedSys"="Liberation Mono"
REG
  # Test programs open and close many top-level windows: without a window manager, Wine waits
  # for one at every close (about 2.3 s) unless the windows are unmanaged. Kestrin's stay
  # managed in the prefixes of the tests, as they are on a desktop, unless named here.
  local exe
  for exe in runtime_tests host_tests toolkit_tests dialogs_tests shell_tests fuzz_tests "$@"; do
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s.exe\\X11 Driver]\n"Managed"="N"\n' \
      "$exe" >>"$reg"
  done
  "$WINE64" regedit "$reg" >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  local font fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  for font in "${MARLETT_FONTS[@]}"; do
    if [ -f "$font" ]; then
      cp "$font" "$fonts/marlett.ttf"
      break
    fi
  done
  [ -f "$fonts/marlett.ttf" ] || echo "make_wine_prefix: Marlett not found (package fonts-wine)" >&2
  # The replacement faces with their "-" and ";" glyphs named as such, so that printed text
  # reads back as typed (scripts/print-font-names); Wine prefers these copies to the system's.
  for font in "${LIBERATION_FONTS}"/Liberation{Mono,Sans,Serif}-*.ttf; do
    [ -f "$font" ] && "$TOP/scripts/print-font-names" "$font" "$fonts/${font##*/}"
  done
  name_drive_z_device
  touch "$WINEPREFIX/.talquin-ready-6"
}

# Drive Z: is the Linux root. For its label and serial number Wine reads the device behind a
# drive, for Z: the root's block device, which a user may not read: every file dialog then
# printed "wine: Read access denied for device" once for each look at the drive. The link
# "z::" names the device Wine reads instead; /dev/null holds no file system, so Wine gives
# the drive its default label and serial number, without a word.
name_drive_z_device() {
  [ -d "$WINEPREFIX/dosdevices" ] && ln -sfn /dev/null "$WINEPREFIX/dosdevices/z::"
}

# Keeps the prefix's wineserver running for the whole run, so programs start quickly, and
# starts Wine's own services and desktop once, on this display and with no terminal or pipe of
# ours: started by a test instead, they would keep CTest's output pipe open after it ends.
# When the prefix's wineserver runs already (started by scripts/test, say), the new one ends at
# once and the running one is left alone at the end.
# The server goes into the background only once it takes connections, so no Wine program starts
# before it: one that did would start a server of its own, which ends with everything in the
# prefix a few seconds after the last program, the next one started then too (on a busy
# machine, Kestrin before its frame showed).
start_wineserver() {
  if /usr/lib/wine/wineserver -p >/dev/null 2>&1; then
    STARTED_WINESERVER=yes
  fi
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Starts cupsd (detached, in the foreground mode: there is no service manager) when none runs,
# and makes the PDF queue the default printer when it is missing; cups-pdf writes into
# PRINT_PDF_DIR. Wine reads the printers when a program starts: call this before any Wine
# program. Without CUPS installed it does nothing, and printing reports that no printer is there.
# The cupsd started here is the machine's print service: it stays running when the script ends,
# as other runs on the machine (another checkout's tests, say) may be printing through it.
start_print_queue() {
  command -v cupsd >/dev/null 2>&1 && [ -f "$CUPS_PDF_CONF" ] || return 0
  mkdir -p "$PRINT_PDF_DIR" && chmod 1777 "$PRINT_PDF_DIR"
  if ! grep -qx "Out $PRINT_PDF_DIR" "$CUPS_PDF_CONF"; then
    sed -i "s|^#\?Out .*|Out $PRINT_PDF_DIR|" "$CUPS_PDF_CONF"
  fi
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    mkdir -p /run/cups
    setsid cupsd -f </dev/null >/dev/null 2>&1 &
    local tries=0
    until lpstat -r 2>/dev/null | grep -q "is running"; do
      tries=$((tries + 1))
      [ "$tries" -le 50 ] || { echo "cupsd did not start" >&2; return 1; }
      sleep 0.2
    done
  fi
  if ! lpstat -p "$PRINT_QUEUE" >/dev/null 2>&1; then
    lpadmin -p "$PRINT_QUEUE" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
      return 1
  fi
  lpadmin -d "$PRINT_QUEUE" >/dev/null 2>&1 || true
}

# Stops what the script started, by process id, the latest first (Wine before its display).
stop_started() {
  local i pid
  if [ -n "$STARTED_WINESERVER" ]; then
    # Ends the Wine processes of our prefix first, so none outlives its display, and waits for
    # the server's end, so that the next script's server starts in its place.
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
    STARTED_WINESERVER=""
  fi
  for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${STARTED_PIDS[$i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  STARTED_PIDS=()
}
