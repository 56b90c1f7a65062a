#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tunelark, builds it, and runs the program
# ("run", further arguments go to the program) or the whole test suite ("test").
# "test-windows" cross-builds the Windows programs with mingw-w64, 64-bit in
# build-windows/ and 32-bit in build-windows-32/, and runs the 64-bit tests
# under Wine (this kernel runs no 32-bit code) on a virtual X display, where
# the window tests and the command-line tests show their windows.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev fonts-liberation)
windows_packages=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
                  googletest wine64 xvfb xauth)

source tools/packages.sh

if [ "$mode" = test-windows ]; then
  ensure_packages "${windows_packages[@]}"
  for arch in x86_64:build-windows i686:build-windows-32; do
    cmake -S . -B "${arch#*:}" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/${arch%%:*}-w64-mingw32.cmake"
    cmake --build "${arch#*:}" -j"$(nproc)"
  done
  # A fresh Wine folder for this run, made once before the tests start
  # (about 15 s), and removed with its server afterwards. One server and one
  # set of Wine's own services serve the whole run, started here with no
  # output to hold: services started by a test would inherit its output and
  # keep CTest waiting for its end for minutes, and a server that ended
  # between two tests would start them anew for the next one. The server
  # takes its limit of open files from the shell that starts it (see
  # tools/wine-run.sh).
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tunelark-wine.XXXXXX")
  export WINEPREFIX
  trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"' EXIT
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    tools/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    (ulimit -n 2048 2>/dev/null || true; exec /usr/lib/wine/wineserver --persistent) </dev/null >/dev/null 2>&1
    tools/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1
    ctest --test-dir build-windows --output-on-failure -j"$(nproc)"'
  exit 0
fi

ensure_packages "${packages[@]}"
# The whole suite includes the pages shown in headless Chromium.
[ "$mode" = test ] && ensure_packages chromium

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

case $mode in
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
  run)
    shift
    exec build/tunelark "$@"
    ;;
  *)
    echo "usage: $0 test|test-windows|run [playlist [auto] | runlast]" >&2
    exit 2
    ;;
esac
