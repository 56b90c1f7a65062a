// Runs WritePage once under the default settings, nothing else: the yardstick
// for what the whole program adds around a conversion (bench/whole_program.sh).
// --scan-paths names the scanning paths this build and processor have,
// --scan-path the one a conversion takes (TUNELARK_SCAN chooses among them).
//
//   writepage_run PLAYLIST PAGE
//   writepage_run --scan-paths | --scan-path

#include <cstdio>
#include <string_view>

#include "conversion/PageWriter.h"
#include "conversion/ScanPath.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--scan-paths") {
    for (TScanPath path : ScanPaths()) std::printf("%s ", ScanPathName(path).data());
    std::printf("\n");
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--scan-path") {
    std::printf("%s\n", ScanPathName(CurrentScanPath()).data());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: writepage_run PLAYLIST PAGE | --scan-paths | --scan-path\n");
    return 2;
  }
  ApplyDefaults();
  try {
    std::printf("%d entries written\n", static_cast<int>(WritePage(argv[1], argv[2])));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
