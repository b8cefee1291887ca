# Shared by the project's scripts: build folder, build, private X display and Wine prefix.
# Source it; it defines functions and variables only.

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TALQUIN_BUILD:-$TOP/build}
WINE64=/usr/lib/wine/wine64
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

STARTED_PIDS=()

build_project() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$TOP" -B "$BUILD" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/mingw-w64-x86_64-posix.cmake" >/dev/null
  fi
  cmake --build "$BUILD" -- -k 0
}

# Starts a private Xvfb on a free display number and exports DISPLAY.
start_xvfb() {
  local n
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
      STARTED_PIDS+=($!)
      export DISPLAY=":$n"
      local i
      for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
      done
      echo "Xvfb did not start on :$n" >&2
      return 1
    fi
  done
  echo "no free X display" >&2
  return 1
}

# Makes the private Wine prefix once, with the font replacements the framework's faces need.
make_wine_prefix() {
  if [ -f "$WINEPREFIX/.talquin-ready" ]; then
    return 0
  fi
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
REG
  "$WINE64" regedit "$reg" >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  touch "$WINEPREFIX/.talquin-ready"
}

# Keeps the prefix's wineserver running for the whole run, so programs start quickly.
start_wineserver() {
  /usr/lib/wine/wineserver -f -p >/dev/null 2>&1 &
  STARTED_PIDS+=($!)
}

stop_started() {
  local pid
  for pid in "${STARTED_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${STARTED_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
