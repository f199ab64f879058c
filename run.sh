#!/usr/bin/env bash
# Builds Quillmarks.exe and its manual and starts it under Wine (in Xvfb when there is no display).
# The program folder is build/win32/: the ini, "macwait.ani", Manual.chm and the rest land there.
set -euo pipefail
cd "$(dirname "$0")"
build=build/win32

# Without a window manager nothing draws title bars or lets windows be moved, so Wine gets a
# desktop window of its own, as large as the screen, for the program to live in.
start() {
  tools/wine-fonts
  if command -v xprop >/dev/null && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    size=$(xwininfo -root 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {if (w && h) print w "x" h}')
    exec wine explorer "/desktop=Quillmarks,${size:-1280x1024}" "$(winepath -w $build/Quillmarks.exe)" "$@"
  fi
  exec wine $build/Quillmarks.exe "$@"
}
if [ "${1:-}" = "--inside-xvfb" ]; then
  shift
  start "$@"
fi

tools/setup
# Configured once: a second configure would ignore the toolchain and say so. A folder set up
# without the manual (-DQM_MANUAL=OFF, for quick test builds) gets it back, since Help opens it.
if [ ! -f $build/CMakeCache.txt ]; then
  cmake -S . -B $build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
elif ! grep -q '^QM_MANUAL:BOOL=ON$' $build/CMakeCache.txt; then
  cmake -S . -B $build -DQM_MANUAL=ON >/dev/null
fi
cmake --build $build -j"$(nproc)" --target Quillmarks manual
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-quillmarks}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${DISPLAY:-}" ]; then
  start "$@"
else
  # The prefix is best made with a display.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside-xvfb "$@"
fi
