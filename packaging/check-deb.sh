#!/usr/bin/env bash
# Checks the Debian package: check-deb.sh <package.deb> <test data folder>
# lintian finds no error; the package installs with apt, its program converts
# the worked example headless exactly as the tests expect; root closing the
# window writes nothing into the program's folder, an ordinary user then
# converts with their own options, and purging the package leaves nothing.
# Needs root, and Xvfb, openbox and wmctrl for the window.
set -euo pipefail
deb=$(readlink -f "${1:?usage: $0 <package.deb> <test data folder>}")
data=$(readlink -f "${2:?usage: $0 <package.deb> <test data folder>}")
fail() { echo "package check: $*" >&2; exit 1; }

lintian --fail-on error "$deb"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" </dev/null >/dev/null
work=$(mktemp -d)
chmod 755 "$work"
user=tunelark-check-$$
cleanup() {
  userdel --remove "$user" 2>/dev/null || true
  rm -rf "$work"
  if dpkg -s tunelark >/dev/null 2>&1; then apt-get purge -y -qq tunelark </dev/null >/dev/null; fi
}
trap cleanup EXIT

# The credit line carries the time and the home page; the expected page has
# DATE and HOME in their places.
same_page() {
  perl -0pe 's/^Created .*? using <a href="[^"]*"/Created DATE using <a href="HOME"/m' "$1" >"$work/page.html"
  cmp "$work/page.html" "$2"
}
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME "$@"; }

[ "$(command -v tunelark)" = /usr/bin/tunelark ] || fail "tunelark is not on PATH"
man -w tunelark >/dev/null || fail "no manual page"
cp "$data/list.m3u" "$work/list.m3u"
(cd / && headless timeout 60 tunelark "$work/list.m3u" auto) ||
  fail "the installed program did not convert the playlist"
same_page "$work/list.HTM" "$data/pages/paragraphs.html" || fail "the page differs from the worked example"
# The same songs as an XSPF, read with the system's expat, which the package
# depends on: the same page but for its name and the charset line.
dpkg-deb -f "$deb" Depends | grep -q 'libexpat1' || fail "the package does not depend on libexpat1"
rm "$work/list.HTM"
cp "$data/list.xspf" "$work/list.xspf"
(cd / && headless timeout 60 tunelark "$work/list.xspf" auto) ||
  fail "the installed program did not convert the XSPF playlist"
perl -0pe 's/<head>\r\n<meta charset="utf-8">\r\n/<head>\r\n/; s/from list\.xspf/from list.m3u/' \
  "$work/list.HTM" >"$work/xspf.html"
same_page "$work/xspf.html" "$data/pages/paragraphs.html" || fail "the XSPF's page differs from the worked example"

# Root opens the window and closes it, as a user does, on a virtual screen
# with a window manager: the settings go to root's configuration folder.
root_home=$work/root-home
mkdir -m 700 "$root_home"
(cd / && HOME=$root_home env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME \
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # A window mapped while openbox is still starting is never managed, so
    # the program starts only once the window manager answers.
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.2; done
    tunelark >"'"$work"'/window.log" 2>&1 &
    program=$!
    for _ in $(seq 300); do
      wmctrl -c "Tunelark v." 2>/dev/null && break
      sleep 0.2
    done
    status=0
    wait "$program" || status=$?
    kill "$wm"
    exit "$status"') || fail "the window did not close: $(cat "$work/window.log")"
[ "$(ls -A /usr/lib/tunelark)" = tunelark ] || fail "closing the window wrote into /usr/lib/tunelark"
[ "$(stat -c %s "$root_home/.config/tunelark/tunelark.dat" 2>/dev/null)" = 1056 ] ||
  fail "closing the window did not save root's settings in root's configuration folder"
[ "$(stat -c %a "$root_home/.config/tunelark")" = 700 ] || fail "root's settings folder is open to others"

# Then an ordinary user converts with their own options: a table.
home=$work/home
useradd --create-home --home-dir "$home" --shell /usr/sbin/nologin "$user"
record=$home/.config/tunelark/tunelark.dat
mkdir -p "$(dirname "$record")"
head -c 1056 /dev/zero >"$record"
printf '\x01\x00\x01\x00\x01' | dd of="$record" conv=notrunc status=none
printf '\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00' |
  dd of="$record" bs=1 seek=1040 conv=notrunc status=none
cp "$data/list.m3u" "$home/list.m3u"
chown -R "$user:" "$home"
(cd / && headless HOME="$home" timeout 60 runuser -u "$user" -- tunelark "$home/list.m3u" auto) \
  2>"$work/errors" || fail "the user's conversion failed: $(cat "$work/errors")"
[ "$(cat "$work/errors")" = "Tunelark: Conversion successful! 3 files added." ] ||
  fail "the user's conversion said: $(cat "$work/errors")"
same_page "$home/list.HTM" "$data/pages/table.html" || fail "the user's page was not made with their options"

dpkg --purge tunelark >/dev/null
[ ! -e /usr/lib/tunelark ] || fail "purging the package left /usr/lib/tunelark behind"
echo "package check: $(basename "$deb") installs, converts, keeps each user's settings apart and goes again"
