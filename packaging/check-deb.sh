#!/usr/bin/env bash
# Checks the Debian package: check-deb.sh <package.deb> <test data folder>
# lintian finds no error; the package installs with apt, its program converts
# the worked example headless exactly as the tests expect, and it goes again.
set -euo pipefail
deb=$(readlink -f "${1:?usage: $0 <package.deb> <test data folder>}")
data=$(readlink -f "${2:?usage: $0 <package.deb> <test data folder>}")
fail() { echo "package check: $*" >&2; exit 1; }

lintian --fail-on error "$deb"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" </dev/null >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"; apt-get remove -y -qq tunelark </dev/null >/dev/null' EXIT

[ "$(command -v tunelark)" = /usr/bin/tunelark ] || fail "tunelark is not on PATH"
man -w tunelark >/dev/null || fail "no manual page"
cp "$data/list.m3u" "$work/list.m3u"
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 tunelark "$work/list.m3u" auto) ||
  fail "the installed program did not convert the playlist"
# The credit line carries the time and the home page; the expected page has
# DATE and HOME in their places.
perl -0pe 's/^Created .*? using <a href="[^"]*"/Created DATE using <a href="HOME"/m' \
  "$work/list.HTM" >"$work/page.html"
cmp "$work/page.html" "$data/pages/paragraphs.html" || fail "the page differs from the worked example"
echo "package check: $(basename "$deb") installs, converts and goes again"
