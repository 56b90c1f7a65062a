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

// Escaped copies thirty-two bytes a step: the texts of a song are readable
// that far past their end (the reader's lines, its own texts), and the
// room for the song holds as much past its last byte.
class TAvx2Copies {
public:
  TAvx2Copies() : lessThan(_mm256_set1_epi8('<')), greaterThan(_mm256_set1_epi8('>')) {}
  char* Escaped(char* out, std::string_view text) const {
    static_assert(TTextReader::Slack >= 32);
    const char* at = text.data();
    std::size_t left = text.size();
    // An empty text may point nowhere.
    while (left > 0) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
      const __m256i markup = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, lessThan), _mm256_cmpeq_epi8(bytes, greaterThan));
      const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(markup));
      // Mostly the whole text, in one step.
      if (left <= 32) {
        const std::uint32_t within = _bzhi_u32(mask, static_cast<unsigned>(left));
        if (within == 0) return out + left;
        const std::size_t plain = static_cast<std::size_t>(std::countr_zero(within));
        out = song_writer::PutReference(out + plain, at[plain]);
        at += plain + 1;
        left -= plain + 1;
      } else if (mask == 0) {
        at += 32;
        out += 32;
        left -= 32;
      } else {
        const std::size_t plain = static_cast<std::size_t>(std::countr_zero(mask));
        out = song_writer::PutReference(out + plain, at[plain]);
        at += plain + 1;
        left -= plain + 1;
      }
    }
    return out;
  }

private:
  const __m256i lessThan, greaterThan;
};

struct TAvx2Window {
  using TCopies = TAvx2Copies;
  // How far a copy may write past its last byte.
  static constexpr std::size_t CopyReach = 32;
  // Bit i set where byte i, read as unsigned, is at most Ctrl-Z.
  static std::uint32_t Controls(const char* at) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i low = _mm256_min_epu8(bytes, _mm256_set1_epi8(TTextReader::CtrlZ));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, bytes)));
  }
  static std::uint64_t Marks(const char* at) {
    return std::uint64_t{Controls(at)} | std::uint64_t{Controls(at + 32)} << 32;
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
