#!/usr/bin/env bash
# Checks beyond the test suite, each in a build folder of its own:
#   fuzz [seconds]  builds the libFuzzer targets twice, with the SSE2 text
#                   scanning (build-fuzz) and without it (build-fuzz-scalar),
#                   and runs each target on its corpus, seeded from tests/data
#                   and fuzz/fuzz_seeds.cpp, split evenly between the two
#                   builds: that long (30 s) per target on average, the page
#                   target (long songs, some milliseconds each) four times as
#                   long as each of the other five
#   sanitize        builds everything under AddressSanitizer and UBSan
#                   (build-asan) and runs the whole test suite; any report fails
#   scalar          builds the core without the SSE2 text scanning, under
#                   AddressSanitizer and UBSan (build-scalar), and runs its
#                   tests: the plain byte loops that no other build runs
#   sse2            runs the tests of build/ that convert playlists (the core's,
#                   the command line's, the windows' behaviour) on the SSE2
#                   scanning path, which build/ takes on a processor without
#                   AVX2 (TUNELARK_SCAN=sse2): the plain path is the scalar
#                   build's, the AVX2 one the default wherever the processor
#                   has it
#   browser         installs Chromium and runs the page-in-a-browser test of build/
#   window          tools/window-check.sh: build/tunelark under a virtual X
#                   server with a window manager and the accessibility bus
#   desktop         installs build/ into a scratch prefix and validates the
#                   desktop entry and the AppStream metadata
#   deb             builds the Debian package of build/, checks it with lintian,
#                   installs it, converts the worked example, closes the window
#                   as root and converts as a new user, and purges it
#   mutate [base] [option...]
#                   mutation analysis (tools/mutate.py, options as there) of
#                   the C++ files of the core and ui/common that differ from
#                   the commit where the work tree left base (default main);
#                   minutes per file, so not part of all
#   all             browser, window, sanitize, scalar, sse2, fuzz, desktop and deb,
#                   as CI runs them, each timed
# The tests run through the test presets of CMakePresets.json, which carry
# what each build's run needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
source tools/stages.sh

jobs=$(nproc)

# Configures and builds the folder of a preset of CMakePresets.json.
preset_build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}

fuzz() {
  local seconds=${1:-30} share target build status corpora dict log
  ensure_packages cmake make clang libclang-rt-14-dev libexpat1-dev
  preset_build fuzz          # build-fuzz/
  preset_build fuzz-scalar   # build-fuzz-scalar/
  rm -rf build-fuzz/seeds
  build-fuzz/fuzz/fuzz_seeds tests/data build-fuzz/seeds
  mkdir -p build-fuzz/artifacts
  for target in page duration settings pls xspf formats; do
    # The page target has seconds, each other target a quarter of that;
    # each target's time is halved between the builds.
    if [ "$target" = page ]; then share=$seconds; else share=$(((seconds + 3) / 4)); fi
    # Both builds grow one corpus: what one finds, the other starts from.
    mkdir -p "build-fuzz/corpus/$target"
    corpora=("build-fuzz/corpus/$target" "build-fuzz/seeds/$target")
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
    for build in build-fuzz build-fuzz-scalar; do
      echo "== ${target}_fuzzer of $build for ${share} s"
      log="$build/$target.log"
      status=0
      "$build/fuzz/${target}_fuzzer" -max_total_time="$share" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="build-fuzz/artifacts/$target-${build#build-fuzz}-" \
        "${corpora[@]}" 2>"$log" || status=$?
      grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done|DONE' "$log" || true
      if ((status)); then
        tail -n 60 "$log"
        echo "${target}_fuzzer of $build failed; the input is in build-fuzz/artifacts" >&2
        return 1
      fi
    done
  done
}

# Builds the folder of a preset under AddressSanitizer and UBSan and runs its
# tests with the test preset of the same name, which sets the sanitizers'
# options and leaves out the tests that cannot run there (see its
# description). A report that did not stop its test fails the run all the
# same.
sanitized_suite() {
  local preset=$1 folder=$2 status=0
  ensure_packages "${build_packages[@]}"
  preset_build "$preset"
  ctest --preset "$preset" -j"$jobs" || status=$?
  if grep -nE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' \
      "$folder/Testing/Temporary/LastTest.log"; then
    echo "sanitizer reports: see $folder/Testing/Temporary/LastTest.log" >&2
    return 1
  fi
  return "$status"
}

browser() {
  ensure_packages chromium
  [ -d build ] || { echo "build/ is missing: run tools/dev.sh first" >&2; return 1; }
  ctest --preset browser
}

sse2() {
  [ -x build/bench/writepage_run ] || { echo "build/ is missing: run tools/dev.sh first" >&2; return 1; }
  [ "$(TUNELARK_SCAN=sse2 build/bench/writepage_run --scan-path)" = sse2 ] ||
    { echo "build/ has no SSE2 scanning path" >&2; return 1; }
  TUNELARK_SCAN=sse2 ctest --preset release -j"$jobs" \
    -R '^(PageWriterTest|ReaderTest|FormatsTest|TextListTest|CheckTest|CommandLineTest|WindowBehaviour)\.'
}

window() {
  [ -x build/tunelark ] || { echo "build/tunelark is missing: run tools/dev.sh first" >&2; return 1; }
  bash tools/window-check.sh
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
  # The package is named by its version, the project's in CMake, and the
  # machine's architecture.
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
  [ -n "$version" ] || { echo "build/ names no project version: run tools/dev.sh first" >&2; return 1; }
  cmake --build build --target package
  bash packaging/check-deb.sh "build/tunelark_${version}_$(dpkg --print-architecture).deb" tests/data
}

mutate() {
  local base=main files=()
  if (($#)) && [[ $1 != -* ]]; then base=$1; shift; fi
  ensure_packages "${build_packages[@]}" ninja-build ccache python3
  # Committed or not, added or changed; not the tests, not the other programs,
  # not the Windows half of the platform layer.
  local where=(conversion settings platform ui/common ':!platform/win32')
  mapfile -t files < <(
    git diff --name-only --diff-filter=AM "$(git merge-base "$base" HEAD)" -- "${where[@]}"
    git ls-files --others --exclude-standard -- "${where[@]}")
  mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E '\.(cpp|h)$' | sort -u)
  if ((${#files[@]} == 0)); then
    echo "no C++ file of the core or ui/common differs from $base"
    return 0
  fi
  CMAKE_CXX_COMPILER_LAUNCHER=ccache python3 tools/mutate.py "${files[@]}" "$@"
}

case ${1:-all} in
  fuzz) shift; fuzz "$@" ;;
  sanitize) sanitized_suite asan build-asan ;;
  scalar) sanitized_suite scalar build-scalar ;;
  sse2) sse2 ;;
  browser) browser ;;
  window) window ;;
  desktop) desktop ;;
  deb) deb ;;
  mutate) shift; mutate "$@" ;;
  # Chromium comes first so that the sanitizer run checks the pages as well.
  all)
    stage browser browser
    stage window window
    stage sanitize sanitized_suite asan build-asan
    stage scalar sanitized_suite scalar build-scalar
    stage sse2 sse2
    stage "fuzz 30" fuzz 30
    stage desktop desktop
    stage deb deb
    ;;
  *) echo "usage: $0 fuzz [seconds] | sanitize | scalar | sse2 | browser | window | desktop | deb | mutate [base] [option...] | all" >&2; exit 2 ;;
esac
