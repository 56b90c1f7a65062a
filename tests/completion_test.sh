#!/usr/bin/env bash
# The bash completion of the command line: what it offers for each word, in
# a folder of playlists, other files and a subfolder.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
touch a.m3u B.M3U 'with blank.m3u' notes.txt list.m3u8 LOUD.M3U8 rock.m3u rock.m3u9 x.m3u8.txt \
  radio.pls Radio.PLS mix.xspf MIX.Xspf radio.pls.bak mix.xspf8
source "$completion"

failures=0
expect() {  # expect "WANTED" WORD... : the sorted offers for the last word
  local wanted=$1 got
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  # As bash calls it: without errexit (compgen fails when nothing matches).
  set +e
  _tunelark
  set -e
  got=$( ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed 's/.*/[&]/' | tr -d '\n' || true)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: ${*@Q}: got $got, wanted $wanted"
    failures=$((failures + 1))
  fi
}

expect '[B.M3U][LOUD.M3U8][MIX.Xspf][Radio.PLS][a.m3u][list.m3u8][mix.xspf][radio.pls][rock.m3u][runlast][sub][with blank.m3u]' tunelark ''
expect '[mix.xspf]' tunelark m
expect '[MIX.Xspf]' tunelark M
expect '[radio.pls][rock.m3u][runlast]' tunelark r
expect '[auto]' tunelark mix.xspf ''
expect '[list.m3u8]' tunelark l
expect '[LOUD.M3U8]' tunelark L
expect '[runlast]' tunelark ru
expect '[B.M3U]' tunelark B
expect '[auto]' tunelark a.m3u ''
expect '[auto]' tunelark B.M3U a
expect '[auto]' tunelark list.m3u8 ''
expect '' tunelark runlast ''
expect '' tunelark a.m3u auto ''

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "completion: all cases passed"
