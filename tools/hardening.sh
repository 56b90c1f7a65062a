#!/usr/bin/env bash
# Checks beyond the test suite, each in a build folder of its own:
#   fuzz [seconds]  builds the libFuzzer targets (build-fuzz) and runs each on
#                   its corpus, seeded from tests/data, for that long (30 s)
#   sanitize        builds everything under AddressSanitizer and UBSan
#                   (build-asan) and runs the whole test suite; any report fails
#   browser         installs Chromium and runs the page-in-a-browser test of build/
#   desktop         installs build/ into a scratch prefix and validates the
#                   desktop entry and the AppStream metadata
#   deb             builds the Debian package of build/, checks it with lintian,
#                   installs it, converts the worked example, closes the window
#                   as root and converts as a new user, and purges it
#   all             browser, sanitize, fuzz, desktop and deb, as CI runs them
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

jobs=$(nproc)

fuzz() {
  local seconds=${1:-30} target status corpora dict
  ensure_packages cmake make clang libclang-rt-14-dev
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTUNELARK_BUILD_FUZZ=ON -DTUNELARK_BUILD_UI=OFF -DTUNELARK_BUILD_TESTS=OFF \
    -DTUNELARK_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs"
  rm -rf build-fuzz/seeds
  build-fuzz/fuzz/fuzz_seeds tests/data build-fuzz/seeds
  mkdir -p build-fuzz/artifacts
  for target in page duration settings; do
    mkdir -p "build-fuzz/corpus/$target"
    corpora=("build-fuzz/corpus/$target" "build-fuzz/seeds/$target")
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
    echo "== ${target}_fuzzer for ${seconds} s"
    status=0
    build-fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=8192 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" -artifact_prefix="build-fuzz/artifacts/$target-" \
      "${corpora[@]}" 2>"build-fuzz/$target.log" || status=$?
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done' "build-fuzz/$target.log" || true
    if ((status)); then
      tail -n 60 "build-fuzz/$target.log"
      echo "${target}_fuzzer failed; the input is in build-fuzz/artifacts" >&2
      return 1
    fi
  done
}

sanitize() {
  ensure_packages cmake make g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev fonts-liberation
  local flags="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
    -DTUNELARK_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  # TextReader.TooManyOpenFiles uses up every file descriptor on purpose, and
  # UBSan needs one (a pipe) to look at an object's type: it then reports a
  # bad vptr on the exception being caught. The test runs in the plain build.
  local status=0
  ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^TextReader\.TooManyOpenFiles$' ||
    status=$?
  # A report that did not stop its test still fails the run.
  if grep -nE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' \
      build-asan/Testing/Temporary/LastTest.log; then
    echo "sanitizer reports: see build-asan/Testing/Temporary/LastTest.log" >&2
    return 1
  fi
  return "$status"
}

browser() {
  ensure_packages chromium
  [ -d build ] || { echo "build/ is missing: run tools/dev.sh first" >&2; return 1; }
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -R 'PageInBrowser'
}

desktop() {
  ensure_packages desktop-file-utils appstream
  [ -x build/tunelark ] || { echo "build/tunelark is missing: run tools/dev.sh first" >&2; return 1; }
  local prefix status=0
  prefix=$(mktemp -d)
  cmake --install build --prefix "$prefix" >/dev/null &&
    bash packaging/check-install.sh "$prefix" || status=$?
  rm -rf "$prefix"
  return "$status"
}

deb() {
  ensure_packages dpkg-dev lintian man-db xvfb xauth openbox wmctrl
  [ -x build/tunelark ] || { echo "build/tunelark is missing: run tools/dev.sh first" >&2; return 1; }
  cmake --build build --target package
  bash packaging/check-deb.sh build/tunelark_0.95_amd64.deb tests/data
}

case ${1:-all} in
  fuzz) shift; fuzz "$@" ;;
  sanitize) sanitize ;;
  browser) browser ;;
  desktop) desktop ;;
  deb) deb ;;
  # Chromium comes first so that the sanitizer run checks the pages as well.
  all) browser; sanitize; fuzz 30; desktop; deb ;;
  *) echo "usage: $0 fuzz [seconds] | sanitize | browser | desktop | deb | all" >&2; exit 2 ;;
esac
