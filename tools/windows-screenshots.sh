#!/usr/bin/env bash
# Takes the pictures of the Windows program in docs/ under Wine on a virtual X
# display: the main window after converting tests/data/list.m3u, the options
# dialog and the output area's context menu, at 96 dots per inch (100 %) and
# at 144 (150 %, Wine's LogPixels; the menu at 96 only); and the pages of the
# setup program and its uninstaller, run as a user runs them, at both. Needs
# build-windows/ (bash tools/dev.sh test-windows) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
cmake --build "$build" --target windows_screenshots
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tunelark-shots.XXXXXX")
export WINEPREFIX
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"' EXIT

music="$WINEPREFIX/drive_c/Music"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  tools/wine-run.sh cmd /c exit 0
  # Room for the main window after a result at 150 %, 675 pixels high: a
  # window partly off the screen would be captured black.
  tools/wine-run.sh reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Default /d 1280x1024 /f \
    >/dev/null 2>&1
  /usr/lib/wine/wineserver -w  # the desktop takes the size when it is next made
  # The symbols of the caption buttons, where Wine does not find them itself.
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  mkdir -p "$1"
  cp tests/data/list.m3u "$1/"
  cp "$2/tests/ui_win32/windows_screenshots.exe" "$1/"
  setup=$(realpath "$2"/tunelark-*-setup.exe)
  for dpi in 96 144; do
    tools/wine-run.sh reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d $dpi /f \
      >/dev/null 2>&1
    (cd "$1" && "$OLDPWD/tools/wine-run.sh" windows_screenshots.exe)
    mv "$1/main-window.bmp" "$1/main-window-$dpi.bmp"
    mv "$1/options.bmp" "$1/options-$dpi.bmp"
    mv "$1/menu.bmp" "$1/menu-$dpi.bmp"
    rm "$1/list.html"  # the next run would be asked about replacing it
    (cd "$1" && "$OLDPWD/tools/wine-run.sh" windows_screenshots.exe setup "Z:$setup")
    for page in setup-welcome setup-folder setup-progress setup-finish uninstall-confirm \
                uninstall-finish; do
      mv "$1/$page.bmp" "$1/$page-$dpi.bmp"
    done
  done' _ "$music" "$build"
convert "$music/main-window-96.bmp" docs/windows-main-window-after.png
convert "$music/options-96.bmp" docs/windows-options.png
convert "$music/main-window-144.bmp" docs/windows-main-window-after-144dpi.png
convert "$music/options-144.bmp" docs/windows-options-144dpi.png
convert "$music/menu-96.bmp" docs/open-page-menu-windows.png
for page in setup-welcome setup-folder setup-progress setup-finish uninstall-confirm \
            uninstall-finish; do
  convert "$music/$page-96.bmp" "docs/windows-$page.png"
  convert "$music/$page-144.bmp" "docs/windows-$page-144dpi.png"
done
ls docs/windows-*.png
