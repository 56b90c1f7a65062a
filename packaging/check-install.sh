#!/usr/bin/env bash
# Checks an installed tree: check-install.sh <prefix>
# The program and its link, the desktop entry, the icon and the AppStream
# metadata, each validated by the desktop's own tools.
set -euo pipefail
prefix=${1:?usage: $0 <install prefix>}
id=org.example.Tunelark
desktop=$prefix/share/applications/$id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$prefix/share/metainfo/$id.metainfo.xml

fail() { echo "install check: $*" >&2; exit 1; }

[ -x "$prefix/lib/tunelark/tunelark" ] || fail "no program in lib/tunelark"
[ -L "$prefix/bin/tunelark" ] || fail "bin/tunelark is not a link"
[ "$(readlink -f "$prefix/bin/tunelark")" = "$(readlink -f "$prefix/lib/tunelark/tunelark")" ] ||
  fail "bin/tunelark does not lead to lib/tunelark/tunelark"
case $(readlink "$prefix/bin/tunelark") in
  /*) fail "bin/tunelark is an absolute link" ;;
esac

desktop-file-validate "$desktop"
grep -qx 'Exec=tunelark %f' "$desktop" || fail "the desktop entry does not pass the playlist on"
grep -qx 'MimeType=audio/x-mpegurl;audio/mpegurl;application/vnd.apple.mpegurl;application/x-mpegurl;audio/x-scpls;application/xspf+xml;' "$desktop" || fail "the desktop entry lacks the playlist types"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"

head -c 200 "$icon" | grep -q '<svg' || fail "the icon is not an SVG image"

completion=$prefix/share/bash-completion/completions/tunelark
[ -f "$completion" ] || fail "no bash completion"
bash "$(dirname "$0")/../tests/completion_test.sh" "$completion" >/dev/null ||
  fail "the installed bash completion does not complete the command line"

for type in audio/x-scpls application/xspf+xml; do
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the AppStream data lacks $type"
done

appstreamcli validate --no-net --explain "$metainfo"
appstreamcli validate-tree --no-net "$prefix"

# Started through the link from another folder, the installed program reads
# the user's own tunelark.dat in their configuration folder, never one beside
# itself: "runlast" converts the paths stored there.
work=$(mktemp -d)
beside=$prefix/lib/tunelark/tunelark.dat
record=$work/config/tunelark/tunelark.dat
mkdir -p "$(dirname "$record")"
put() { printf "$2" | dd of="$record" bs=1 seek="$1" conv=notrunc status=none; }
put_text() { put "$1" "\\x$(printf %02x ${#2})"; printf '%s' "$2" | dd of="$record" bs=1 seek=$(($1 + 1)) conv=notrunc status=none; }
head -c 1056 /dev/zero >"$record"
put 0 '\x01\x00\x01'
put_text 14 "$work/list.m3u"
put_text 270 "$work/list.htm"
put 1040 '\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00'
# A file beside the program that would send the page elsewhere.
cp "$record" "$beside"
record=$beside put_text 270 "$work/beside.htm"
printf '#EXTM3U\r\n#EXTINF:245,Queen - Bicycle Race\r\nC:\\Music\\Queen - Bicycle Race.mp3\r\n#EXTINF:190,ABBA - Waterloo\r\nC:\\Music\\ABBA - Waterloo.mp3\r\n' >"$work/list.m3u"
(cd / && XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/tunelark" runlast) ||
  fail "the installed program failed to repeat the stored conversion"
grep -q 'Waterloo' "$work/list.htm" || fail "the installed program did not use the user's settings"
[ ! -e "$work/beside.htm" ] || fail "the installed program used the settings beside it"
rm -rf "$work" "$beside"
echo "install check: $prefix is complete"
