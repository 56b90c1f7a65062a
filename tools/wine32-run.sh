#!/usr/bin/env bash
# Runs a 32-bit Windows program under 32-bit Wine: CTest's emulator for the
# 32-bit build, as tools/wine-run.sh is for the 64-bit one (WINEPREFIX as
# there; a 32-bit program needs a Wine folder of its own). Where the kernel
# runs 32-bit code, Debian's own 32-bit Wine (tools/dev.sh test-windows
# installs it there); elsewhere the 32-bit Wine under qemu of
# win32-on-qemu in the folder of shared tools beside the project
# (TUNELARK_SHARED, by default ../shared), set up by its setup.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# TUNELARK_WINE32 (native or qemu) saves the question to the kernel.
if [ "${TUNELARK_WINE32:-}" = native ] ||
   { [ -z "${TUNELARK_WINE32:-}" ] && bash "$here/runs-32bit-code.sh"; }; then
  export TUNELARK_WINE=/usr/lib/wine/wine WINEARCH=win32
else
  export TUNELARK_WINE=${TUNELARK_SHARED:-$here/../../shared}/win32-on-qemu/wine32.sh
fi
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="${TMPDIR:-/tmp}/tunelark-wine32-$(id -u)"
fi
exec "$here/wine-run.sh" "$@"
