#pragma once

#include <string>
#include <vector>

// What the benchmark asks of the system, one source file per system.

// The most memory this process has held so far, in KiB (its resident set,
// counted afresh for every new program).
long PeakMemoryKiB();

// Runs this program again with the arguments and answers the first number
// it prints; -1 when it cannot be started, prints none or fails.
long RunThisProgram(const std::vector<std::string>& arguments);
