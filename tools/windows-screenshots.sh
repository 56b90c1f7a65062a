#!/usr/bin/env bash
# Takes the pictures of the Windows program in docs/ under Wine on a virtual X
# display: the main window after converting tests/data/list.m3u, and the
# options dialog. Needs build-windows/ (bash tools/dev.sh test-windows) and
# ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
cmake --build "$build" --target windows_screenshots
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tunelark-shots.XXXXXX")
export WINEPREFIX
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"' EXIT

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  tools/wine-run.sh cmd /c exit 0
  # The symbols of the caption buttons, where Wine does not find them itself.
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  music="$WINEPREFIX/drive_c/Music"
  mkdir -p "$music"
  cp tests/data/list.m3u "$music/"
  cp "'"$build"'/tests/ui_win32/windows_screenshots.exe" "$music/"
  cd "$music"
  "$OLDPWD/tools/wine-run.sh" windows_screenshots.exe'
music="$WINEPREFIX/drive_c/Music"
convert "$music/main-window.bmp" docs/windows-main-window-after.png
convert "$music/options.bmp" docs/windows-options.png
echo "docs/windows-main-window-after.png docs/windows-options.png"
