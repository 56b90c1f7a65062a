#include "PeakMemory.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

long PeakMemoryKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

long RunThisProgram(const std::vector<std::string>& arguments) {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return -1;
  // cmd /c takes away the outermost quotes of a command that starts with
  // one: the whole line is quoted once more.
  std::string command = "\"\"" + std::string(self) + "\"";
  for (const std::string& argument : arguments) command += " \"" + argument + "\"";
  command += "\"";
  long number = -1;
  if (FILE* child = _popen(command.c_str(), "r")) {
    if (std::fscanf(child, "%ld", &number) != 1) number = -1;
    if (_pclose(child) != 0) number = -1;
  }
  return number;
}
