#pragma once

#include <span>
#include <string_view>

// The ways the song loop can scan a playlist's text. Every one gives the
// same page, byte for byte; they differ only in speed.
//   Plain  bytes one at a time: the build without the vector code
//   Sse2   sixteen bytes at a time: every 64-bit x86 processor, and 32-bit
//          ones since the Pentium 4
//   Avx2   thirty-two bytes at a time with AVX2 and BMI2, where the
//          processor has them
enum class TScanPath { Plain, Sse2, Avx2 };

// The paths this build has and this processor can run, slowest first.
std::span<const TScanPath> ScanPaths();
std::string_view ScanPathName(TScanPath path);
// The path conversions take: the fastest there is, unless the environment
// variable TUNELARK_SCAN names another one ("plain", "sse2", "avx2") that
// is there. SetScanPath chooses it from the program (tests, the fuzzer).
TScanPath CurrentScanPath();
void SetScanPath(TScanPath path);
