#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tunelark, builds it, and runs the program
# ("run", further arguments go to the program) or the whole test suite ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev fonts-liberation)

source tools/packages.sh
ensure_packages "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

case $mode in
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
  run)
    shift
    exec build/tunelark "$@"
    ;;
  *)
    echo "usage: $0 test|run [playlist [auto] | runlast]" >&2
    exit 2
    ;;
esac
