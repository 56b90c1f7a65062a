#!/usr/bin/env bash
# Makes the icons of the Windows program in packaging/windows/ from their
# drawings: tunelark.ico from the program's icon (the Linux one), at the sizes
# Windows shows it (caption, Alt+Tab, Explorer), and ok.ico and cancel.ico,
# the glyphs of the Options dialog's buttons, at the sizes of the display
# scales 100 % to 200 %; and wizard.bmp, the picture of the setup program's
# welcome and finish pages. The .ico and .bmp files are kept in the
# repository; run this again after changing a drawing. Needs rsvg-convert
# (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages librsvg2-bin python3 imagemagick

out=packaging/windows
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_icon() {  # make_icon DRAWING OUT.ico SIZE...
  local drawing=$1 ico=$2 size pngs=()
  shift 2
  for size in "$@"; do
    rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$drawing"
    pngs+=("$work/$size.png")
  done
  python3 tools/make-windows-icons.py "$ico" "${pngs[@]}"
  rm -f "${pngs[@]}"
  echo "$ico"
}
make_icon packaging/org.example.Tunelark.svg "$out/tunelark.ico" 16 20 24 32 40 48 64 256
make_icon "$out/ok.svg" "$out/ok.ico" 16 20 24 32
make_icon "$out/cancel.svg" "$out/cancel.ico" 16 20 24 32
# 164 by 314 pixels, as NSIS's Modern UI has it, in a 24-bit BMP.
rsvg-convert -w 164 -h 314 -o "$work/wizard.png" "$out/wizard.svg"
convert "$work/wizard.png" -background white -flatten -type TrueColor BMP3:"$out/wizard.bmp"
echo "$out/wizard.bmp"
