#!/usr/bin/env bash
# Checks the main window under a real X server (Xvfb) with a window manager
# (openbox) and the AT-SPI accessibility bus: what a screen reader names,
# Enter on buttons, and the window's height after "runlast". Needs build/;
# tools/hardening.sh runs it (window, and all).
#   bash tools/window-check.sh [SCREENSHOT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages xvfb xauth openbox x11-utils xdotool imagemagick dbus at-spi2-core python3-pyatspi

program=$PWD/build/tunelark
[ -x "$program" ] || { echo "build/tunelark is missing: build first" >&2; exit 2; }
screenshot=${1:+$(realpath -m "$1")}

# Qt offers its windows to the accessibility bus when asked to, whatever
# the desktop's own setting.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm" EXIT
  # The window manager is there once it names its check window on the root.
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  # Start the accessibility bus before the program looks for it.
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null
  /usr/bin/python3 tools/window_check.py "$0" ${1:+"$1"}
' "$program" ${screenshot:+"$screenshot"} 2> >(grep -v "fd limit\|dbus-daemon\|SpiRegistry\|XDG_RUNTIME\|XIO: \|after [0-9]* requests" >&2)
