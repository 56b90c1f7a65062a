// Runs WritePage once under the default settings, nothing else: the yardstick
// for what the whole program adds around a conversion (bench/whole_program.sh).
//
//   writepage_run PLAYLIST PAGE

#include <cstdio>

#include "conversion/PageWriter.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: writepage_run PLAYLIST PAGE\n");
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
