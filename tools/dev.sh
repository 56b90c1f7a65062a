#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tunelark, builds it, and runs the program
# ("run", further arguments go to the program) or the whole test suite ("test").
# "test-windows" cross-builds the Windows programs with mingw-w64, 64-bit in
# build-windows/ and 32-bit in build-windows-32/, and runs the test suite of
# both under Wine on a virtual X display, where the window tests and the
# command-line tests show their windows. Where the kernel runs no 32-bit code,
# the 32-bit Wine runs under qemu (../shared/win32-on-qemu).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
source tools/packages.sh
windows_packages=(cmake make binutils g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
                  googletest nsis wine64 xvfb xauth)

# Runs the test suite of one Windows build under Wine on a virtual X
# display, where the window tests and the command-line tests show their
# windows: run_windows_suite PRESET LOADER SERVER [CTEST OPTION...], with the
# test preset of CMakePresets.json. A fresh Wine folder for
# the run, made once before the tests start, and removed with its server
# afterwards. One server and one set of Wine's own services serve the whole
# run, started here with no output to hold: services started by a test would
# inherit its output and keep CTest waiting for its end for minutes, and a
# server that ended between two tests would start them anew for the next
# one. The server takes its limit of open files from the shell that starts
# it (see tools/wine-run.sh).
run_windows_suite() {
  local preset=$1 runner=$2 server=$3 status=0
  shift 3
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tunelark-wine.XXXXXX")
  export WINEPREFIX
  SECONDS=0
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" cmd /c exit 0 </dev/null >/dev/null 2>&1
    "$2" -w
    (ulimit -n 2048 2>/dev/null || true; exec "$2" --persistent) </dev/null >/dev/null 2>&1
    "$1" cmd /c exit 0 </dev/null >/dev/null 2>&1
    preset=$3
    shift 3
    ctest --preset "$preset" -j"$(nproc)" "$@"' _ "$runner" "$server" "$preset" "$@" ||
    status=$?
  "$server" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
  echo "$preset: the suite took ${SECONDS} s under Wine"
  return $status
}

if [ "$mode" = test-windows ]; then
  ensure_packages "${windows_packages[@]}"
  # build-windows/ and build-windows-32/ (CMakePresets.json).
  for preset in windows-64 windows-32; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$(nproc)"
  done
  # 32-bit Wine: Debian's own where the kernel runs 32-bit code; elsewhere
  # Debian's under qemu, from the folder of shared tools beside the project
  # (TUNELARK_SHARED, by default ../shared; tools/wine32-run.sh picks the
  # same).
  if bash tools/runs-32bit-code.sh; then
    export TUNELARK_WINE32=native
    if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "ok installed"; then
      [ "$(id -u)" -eq 0 ] && sudo="" || sudo=sudo
      $sudo dpkg --add-architecture i386
      ensure_packages wine32:i386
    fi
    server32=/usr/lib/wine/wineserver
  else
    shared=${TUNELARK_SHARED:-$PWD/../shared}/win32-on-qemu
    [ -d "$shared" ] || { echo "no $shared: 32-bit Windows programs cannot run here" >&2; exit 1; }
    [ "$(id -u)" -eq 0 ] && sudo="" || sudo=sudo
    $sudo bash "$shared/setup.sh"
    export TUNELARK_WINE32=qemu
    server32=/usr/lib/wine/wineserver64
  fi
  trap '[ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"' EXIT
  status=0
  run_windows_suite windows-64 tools/wine-run.sh /usr/lib/wine/wineserver || status=1
  # Under qemu a command-line test now and then read a message box before
  # the emulated program had put its text in; the tests now wait for the
  # text. And under Debian's own 32-bit Wine a test program once crashed
  # after its whole output, that of a test which had skipped before it
  # did anything (PageWriterTest.FullDiskInALongTitle..., on a run of the
  # 32-bit suite of 205 tests; the 64-bit Wine has not done so). A test
  # that fails under the 32-bit Wine gets one more run, so that a fault of
  # the program, which fails twice, still fails the suite.
  run_windows_suite windows-32 tools/wine32-run.sh "$server32" --repeat until-pass:2 || status=1
  exit $status
fi

ensure_packages "${build_packages[@]}"
# The whole suite includes the pages shown in headless Chromium.
[ "$mode" = test ] && ensure_packages chromium

# build/ (CMakePresets.json).
cmake --preset release
cmake --build --preset release -j"$(nproc)"

case $mode in
  test)
    ctest --preset release -j"$(nproc)"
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
