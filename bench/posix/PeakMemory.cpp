#include "PeakMemory.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

long PeakMemoryKiB() {
  // VmHWM is the high-water mark of this program's own address space. The
  // process's maximum (getrusage) would also hold that of the program it
  // was started from, which shares its memory until the new one is loaded.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long RunThisProgram(const std::vector<std::string>& arguments) {
  // Each word in single quotes, appended piece by piece (GCC 12 warns
  // wrongly about a sum of strings here).
  std::string command = "'";
  command += std::filesystem::read_symlink("/proc/self/exe").string();
  command += '\'';
  for (const std::string& word : arguments) {
    command += " '";
    command += word;
    command += '\'';
  }
  long number = -1;
  if (FILE* child = popen(command.c_str(), "r")) {
    if (std::fscanf(child, "%ld", &number) != 1) number = -1;
    if (pclose(child) != 0) number = -1;
  }
  return number;
}
