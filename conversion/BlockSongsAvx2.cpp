// The fast lane of the song loop with AVX2 and BMI2: thirty-two bytes a
// step. Everything the headers bring is compiled for every processor; only
// what this file defines, the window and the loop made from it, may use
// AVX2, and only runs where the processor has it (ScanPath.cpp).
#include "conversion/EntryParts.h"
#include "conversion/Reader.h"
#include "conversion/SongWriter.h"

#ifdef TUNELARK_AVX2

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2")
#endif

#include "conversion/BlockSongs.h"

namespace {

struct TAvx2Window {
  static __m256i Ends(__m256i bytes) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))),
        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(TTextReader::CtrlZ)));
  }
  static std::uint64_t Marks(const char* at) {
    const auto low = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(Ends(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)))));
    const auto high = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(Ends(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32)))));
    return std::uint64_t{low} | std::uint64_t{high} << 32;
  }
};

}  // namespace

void AddBlockSongsAvx2(bool withType) {
  if (withType)
    TBlockSongs<TAvx2Window>::Add<true>();
  else
    TBlockSongs<TAvx2Window>::Add<false>();
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
