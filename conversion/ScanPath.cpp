/*
 * Finds once which scanning paths can run, then keeps one current choice that starts from the
 * environment and can be replaced through SetScanPath.
 */
#include "conversion/ScanPath.h"

#include <cstdlib>
#include <vector>

#include "platform/TextBlocks.h"

namespace {

std::vector<TScanPath> FindScanPaths() {
#ifdef TUNELARK_SSE2
  // Slowest first, since ChooseFromEnvironment takes the last one as the fastest.
  std::vector<TScanPath> paths{TScanPath::Sse2};
#ifdef TUNELARK_AVX2
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) paths.push_back(TScanPath::Avx2);
#endif
  return paths;
#else
  return {TScanPath::Plain};
#endif
}

const std::vector<TScanPath>& Available() {
  static const std::vector<TScanPath> paths = FindScanPaths();
  return paths;
}

TScanPath ChooseFromEnvironment() {
  const TScanPath fastest = Available().back();
  const char* wanted = std::getenv("TUNELARK_SCAN");
  if (!wanted) return fastest;
  // A name that is unknown or not available here falls back to the fastest.
  for (TScanPath path : Available())
    if (ScanPathName(path) == wanted) return path;
  return fastest;
}

TScanPath& Chosen() {
  // The environment is read at the first use only; a later change to the variable has no effect.
  static TScanPath path = ChooseFromEnvironment();
  return path;
}

}  // namespace

std::span<const TScanPath> ScanPaths() { return Available(); }

std::string_view ScanPathName(TScanPath path) {
  switch (path) {
    case TScanPath::Plain: return "plain";
    case TScanPath::Sse2: return "sse2";
    case TScanPath::Avx2: return "avx2";
  }
  return "?";
}

TScanPath CurrentScanPath() { return Chosen(); }

void SetScanPath(TScanPath path) { Chosen() = path; }
