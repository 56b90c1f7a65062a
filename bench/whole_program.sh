#!/usr/bin/env bash
# What the program adds around a conversion, run as the automatic checks run
# it (`tunelark PLAYLIST auto`, no display), against WritePage alone on the
# same playlist (writepage_run):
#
# 1. Memory: a playlist whose one entry line is 1 GiB. The conversion itself
#    holds that entry's texts; the rest of the program must stay within 64 MB
#    of its start. Peak resident memory of each run, as /usr/bin/time reports.
# 2. Time: a playlist of 1,000,000 entries. The auto run's time above a
#    3-song run, against WritePage's time alone; medians of 5 runs.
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

seconds() {  # median wall time of five runs of a command
  for _ in 1 2 3 4 5; do
    rm -f "$work"/*.HTM "$work"/*.html
    /usr/bin/time -f '%e' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
    cat "$work/time.txt"
  done | sort -n | sed -n 3p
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

echo "== 1,000,000 entries"
python3 - <<'PY'
with open("big.m3u", "w", newline="") as out:
    out.write("#EXTM3U\r\n")
    for i in range(1_000_000):
        out.write(f"#EXTINF:{i % 600},Artist {i // 3} - Song Title {i}\r\nC:\\Music\\Artist {i // 3} - Song Title {i}.mp3\r\n")
PY
t_small=$(seconds ./tunelark small.m3u auto)
t_big=$(seconds ./tunelark big.m3u auto)
t_page=$(seconds "$build/bench/writepage_run" big.m3u big.html)
echo "tunelark auto: ${t_small} s on 3 songs, ${t_big} s on 1,000,000; WritePage alone: ${t_page} s"
python3 -c "import sys; s,b,p=map(float,sys.argv[1:]); print(f'auto above a 3-song run: {b-s:.2f} s = {(b-s)/p:.2f} x WritePage alone (target: within 1.3 x)')" "$t_small" "$t_big" "$t_page"
[ ! -e "$HOME/.config/QtProject.conf" ] && echo "no Qt configuration written under HOME"
