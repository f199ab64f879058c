#!/usr/bin/env bash
# Builds Quillmarks.exe and starts it under Wine (in Xvfb when there is no display).
# The program folder is build/win32/: the ini, "macwait.ani" and the rest land there.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$(nproc)" --target Quillmarks
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-quillmarks}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${DISPLAY:-}" ]; then
  tools/wine-fonts
  exec wine build/win32/Quillmarks.exe "$@"
else
  # The prefix is best made with a display.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'tools/wine-fonts && exec wine build/win32/Quillmarks.exe "$@"' sh "$@"
fi
