#!/usr/bin/env bash
# Instructions per entry of the whole program, a figure that does not move
# with the machine or with what else runs on it: `tunelark PLAYLIST auto`
# without a display, under valgrind's callgrind, on two of the benchmark's
# playlists (pagewriter_bench's, 100,000 and 200,000 entries by default).
# Both pages are far too long for the output area, which refuses them
# alike, so the two runs differ in their songs alone. Only WritePage is
# counted (callgrind's toggle on it), so that nothing of the window
# toolkit's start-up, which wanders by millions of instructions from run to
# run, can reach the figure; what the conversion does once, the head and
# the tail of the page, drops out of the difference. The difference in
# instructions over the difference in entries is what an entry costs.
# Default options but for the layout and the file type, which a settings
# file beside the program chooses: the four layouts, with the file type off
# (the defaults) and shown. Each scanning path the build and this processor
# have is measured in turn, chosen by TUNELARK_SCAN; the path a run took is
# the one writepage_run names for the same setting.
#
#   bash bench/instructions.sh [build folder] [entries] [path...]
#   (defaults: build 100000, every path there is)
set -euo pipefail
source "$(dirname "$0")/../tools/packages.sh"
ensure_packages valgrind python3
build=$(realpath "${1:-build}")
entries=${2:-100000}
shift $(($# > 2 ? 2 : $#))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tunelark" "$work/"
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM TUNELARK_SCAN
mkdir -p "$HOME"

"$build/bench/pagewriter_bench" --entries "$entries" --write-playlist small.m3u
"$build/bench/pagewriter_bench" --entries $((2 * entries)) --write-playlist big.m3u

# The settings record of the defaults in the layout named, the file type
# off or shown: 14 flags (the second says the type, the fourth and fifth the
# layout), four 256-byte texts, two alignment bytes, four 32-bit formats.
settings() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
lists, table = {"paragraphs": (0, 0), "lists": (1, 0), "table": (0, 1), "lists-table": (1, 1)}[sys.argv[1]]
shown = {"off": 0, "shown": 1}[sys.argv[2]]
flags = [1, shown, 1, lists, table] + [0] * 9
record = bytes(flags) + bytes(4 * 256) + bytes(2) + struct.pack("<4i", 2, 0, 1, 2)
assert len(record) == 1056
open("tunelark.dat", "wb").write(record)
PY
}

# Instructions of one auto run, and the count it reports.
count() {
  rm -f ./*.HTM callgrind.out
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='WritePage(*' \
    --callgrind-out-file=callgrind.out ./tunelark "$1" auto >/dev/null 2>stderr.txt || {
    cat stderr.txt >&2
    exit 1
  }
  local added
  added=$(sed -n 's/.*Conversion successful! \([0-9]*\) files added.*/\1/p' stderr.txt)
  [ -n "$added" ] || { cat stderr.txt >&2; exit 1; }
  echo "$(sed -n 's/^summary: //p' callgrind.out) $added"
  rm -f callgrind.out
}

# The first run of the program in a fresh HOME makes the font caches of the
# window toolkit, which later runs only read: it is not counted.
settings paragraphs off
./tunelark small.m3u auto >/dev/null 2>&1 || true

paths=("$@")
((${#paths[@]})) || read -r -a paths < <("$build/bench/writepage_run" --scan-paths)
echo "instructions per entry of WritePage in tunelark PLAYLIST auto (callgrind, $((2 * entries)) entries less $entries):"
for path in "${paths[@]}"; do
  ran=$(TUNELARK_SCAN=$path "$build/bench/writepage_run" --scan-path)
  echo "== path $ran (TUNELARK_SCAN=$path)"
  printf '%-12s %10s %10s\n' layout "type off" "type shown"
  for layout in paragraphs lists table lists-table; do
    line=$(printf '%-12s' "$layout")
    for type in off shown; do
      settings "$layout" "$type"
      read -r small small_added < <(TUNELARK_SCAN=$path count small.m3u)
      read -r big big_added < <(TUNELARK_SCAN=$path count big.m3u)
      line+=$(python3 -c 'import sys; s, b, sa, ba = map(int, sys.argv[1:]); print(f" {(b - s) / (ba - sa):10.0f}")' \
        "$small" "$big" "$small_added" "$big_added")
    done
    echo "$line"
  done
done
