#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine: CTest's emulator for the Windows
# build. Debian's "wine" launcher needs the 32-bit loader, which this kernel
# cannot start, so wine64 is called directly. TUNELARK_WINE names another
# loader (tools/wine32-run.sh: the 32-bit one).
#
# WINEPREFIX names the Wine folder to use; tools/dev.sh test-windows makes a
# fresh one per test run. Without it, one under the temporary folder is made
# on first use and kept (making one takes about 15 s).
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
# Wine names the Unix files in the character set of the Unix locale: in the
# C locale a file name with an 8-bit character cannot be made at all. C.UTF-8
# gives every name room; the programs' own locale stays US English.
case ${LC_ALL:-} in
  C | POSIX) export LC_ALL=C.UTF-8 ;;
esac
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="${TMPDIR:-/tmp}/tunelark-wine-$(id -u)"
fi
wine=${TUNELARK_WINE:-/usr/lib/wine/wine64}
# Wine's server may open as many Unix files as it is allowed, and gives a
# program that many handles; a limit lets the tests reach "Too many open
# files" quickly. The server takes it from the program that starts it. Each
# program started leaves some of them taken (Wine's service processes, which
# pile up without the 32-bit half of Wine), so the limit is not set lower.
ulimit -n 8192 2>/dev/null || true
# No Mono or Gecko: nothing here needs .NET or HTML, and without a screen
# their installers would wait for an answer.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests started side by side wait for the one that makes the folder.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    # The windows open inside one desktop window of Wine's own, which draws
    # their frames, and are not handed to an X window manager: without one
    # (Xvfb), Wine would wait two seconds for it at every window it hides.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
      >/dev/null 2>&1 || true
  fi
  flock -u 9
  exec 9>&-
fi

exec "$wine" "$@"
