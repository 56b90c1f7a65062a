#!/usr/bin/env bash
# Instructions per entry of the whole program, a figure that does not move
# with the machine or with what else runs on it: `tunelark PLAYLIST auto`
# without a display, under valgrind's callgrind, on the benchmark's playlist
# (pagewriter_bench's, 100,000 entries by default) minus the same run on a
# playlist of one song, divided by the difference in entries. Default options
# but for the layout, which a settings file beside the program chooses.
#
#   bash bench/instructions.sh [build folder] [entries]   (default: build 100000)
set -euo pipefail
source "$(dirname "$0")/../tools/packages.sh"
ensure_packages valgrind python3
build=$(realpath "${1:-build}")
entries=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tunelark" "$work/"
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME"

"$build/bench/pagewriter_bench" --entries "$entries" --write-playlist big.m3u
printf '#EXTM3U\r\n#EXTINF:245,Queen - Bicycle Race\r\nC:\\Music\\Queen - Bicycle Race.mp3\r\n' > one.m3u

# The settings record of the defaults in the layout named: 14 flags, of which
# the fourth and fifth say the layout, four 256-byte texts, two alignment
# bytes, four 32-bit formats.
settings() {
  python3 - "$1" <<'PY'
import struct, sys
lists, table = {"paragraphs": (0, 0), "lists": (1, 0), "table": (0, 1)}[sys.argv[1]]
flags = [1, 0, 1, lists, table] + [0] * 9
record = bytes(flags) + bytes(4 * 256) + bytes(2) + struct.pack("<4i", 2, 0, 1, 2)
assert len(record) == 1056
open("tunelark.dat", "wb").write(record)
PY
}

# Instructions of one auto run, and the count it reports.
count() {
  rm -f ./*.HTM callgrind.out
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out ./tunelark "$1" auto >/dev/null 2>stderr.txt || {
    cat stderr.txt >&2
    exit 1
  }
  local added
  added=$(sed -n 's/.*Conversion successful! \([0-9]*\) files added.*/\1/p' stderr.txt)
  echo "$(sed -n 's/^summary: //p' callgrind.out) $added"
}

echo "instructions per entry of tunelark PLAYLIST auto (callgrind, $entries entries less one):"
for layout in paragraphs lists table; do
  settings $layout
  # The first run of the program in a fresh HOME makes the font caches of
  # the window toolkit, which later runs only read: it is not counted.
  rm -f ./*.HTM
  ./tunelark one.m3u auto >/dev/null 2>&1 || true
  read -r small small_added < <(count one.m3u)
  read -r big big_added < <(count big.m3u)
  python3 -c 'import sys; n, s, b, sa, ba = sys.argv[1:]; sa, ba = int(sa), int(ba)
print(f"{n:<10}  {(int(b) - int(s)) / (ba - sa):6.0f}  ({ba} entries, {int(b):,} against {int(s):,} instructions)")' \
    "$layout" "$small" "$big" "$small_added" "$big_added"
done
