#!/usr/bin/env bash
# What the program adds around a conversion, run as the automatic checks run
# it (`tunelark PLAYLIST auto`, no display), against WritePage alone on the
# same playlist (writepage_run):
#
# 1. Memory: a playlist whose one entry line is 1 GiB. The conversion itself
#    holds that entry's texts; the rest of the program must stay within 64 MB
#    of its start. Peak resident memory of each run, as /usr/bin/time reports.
# 2. Time: a playlist of 1 GB on tmpfs, in each of the four layouts, against
#    the ceiling of the same files (cat of the playlist, a plain write of
#    the page's size); medians of 5 rounds side by side, and the share of
#    the ceiling that the program reaches.
#
#   bash bench/whole_program.sh [build folder]   (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tunelark" "$work/"
cp "$(dirname "$0")/../tests/data/list.m3u" "$work/small.m3u"
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME"

peak_kib() {  # peak resident KiB of a command
  /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || true
  cat "$work/time.txt"
}

echo "== one entry line of 1 GiB"
{ printf '#EXTM3U\r\n#EXTINF:61,A - '; head -c 1073741824 /dev/zero | tr '\0' t; printf '\r\nC:\\a.mp3\r\n'; } > huge.m3u
small_app=$(peak_kib ./tunelark small.m3u auto); rm -f small.HTM
huge_app=$(peak_kib ./tunelark huge.m3u auto)
grep -q 'Conversion successful! 1 files added' "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
rm -f huge.HTM
small_page=$(peak_kib "$build/bench/writepage_run" small.m3u small.html)
huge_page=$(peak_kib "$build/bench/writepage_run" huge.m3u huge.html)
rm -f huge.m3u huge.html
echo "tunelark auto:  peak $((small_app / 1024)) MB on 3 songs, $((huge_app / 1024)) MB on the 1 GiB line"
echo "WritePage only: peak $((small_page / 1024)) MB on 3 songs, $((huge_page / 1024)) MB on the 1 GiB line"
extra=$(( (huge_app - small_app) - (huge_page - small_page) ))
echo "the program beyond the conversion's own texts: $((extra / 1024)) MB (target: under 64 MB)"

echo "== a playlist of 1 GB on tmpfs, in every layout"
# The program as the automatic checks run it (`tunelark PLAYLIST auto`, no
# display, default options but for the layout), against the ceiling: cat of
# the playlist plus a plain write of the page's size, on the same tmpfs.
# Rounds interleave the layouts and their ceilings; medians of 5.
shm=$(mktemp -d /dev/shm/tunelark-bench.XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT
cp "$build/tunelark" "$shm/"
"$build/bench/pagewriter_bench" --entries 10200000 --write-playlist "$shm/big.m3u"
echo "playlist: $(($(stat -c %s "$shm/big.m3u") / 1000000)) MB, path $("$build/bench/writepage_run" --scan-path)"
settings() {  # the settings record of the defaults in the layout named
  python3 - "$1" "$shm/tunelark.dat" <<'PY2'
import struct, sys
lists, table = {"paragraphs": (0, 0), "lists": (1, 0), "table": (0, 1), "lists-table": (1, 1)}[sys.argv[1]]
record = bytes([1, 0, 1, lists, table] + [0] * 9) + bytes(4 * 256) + bytes(2) + struct.pack("<4i", 2, 0, 1, 2)
open(sys.argv[2], "wb").write(record)
PY2
}
layouts=(paragraphs lists table lists-table)
declare -A runs ceilings pages
for round in 1 2 3 4 5; do
  for layout in "${layouts[@]}"; do
    settings "$layout"
    rm -f "$shm/big.HTM"
    start=$(date +%s%N)
    (cd "$shm" && ./tunelark big.m3u auto >/dev/null 2>&1)
    runs[$layout]+="$(($(date +%s%N) - start)) "
    pages[$layout]=$(stat -c %s "$shm/big.HTM")
    rm -f "$shm/big.HTM"
    start=$(date +%s%N)
    cat "$shm/big.m3u" >/dev/null
    dd if=/dev/zero of="$shm/plain.out" bs=256K count=$((pages[$layout] / 262144)) status=none
    ceilings[$layout]+="$(($(date +%s%N) - start)) "
    rm -f "$shm/plain.out"
  done
done
printf '%-12s %8s %10s %10s %6s\n' layout page ceiling "tunelark" share
for layout in "${layouts[@]}"; do
  python3 -c 'import statistics, sys
name, page, runs, ceilings = sys.argv[1:]
run = statistics.median(map(int, runs.split())) / 1e9; ceiling = statistics.median(map(int, ceilings.split())) / 1e9
print(f"{name:<12} {int(page) / 1e6:6.0f} MB {ceiling:8.2f} s {run:8.2f} s {100 * ceiling / run:5.0f} %")' \
    "$layout" "${pages[$layout]}" "${runs[$layout]}" "${ceilings[$layout]}"
done
[ ! -e "$HOME/.config/QtProject.conf" ] && echo "no Qt configuration written under HOME"
