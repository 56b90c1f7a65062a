// The fast lane of the song loop with SSE2: sixteen bytes a step.
#include "conversion/BlockSongs.h"

#ifdef TUNELARK_SSE2

namespace {

struct TSse2Window {
  static std::uint64_t Marks(const char* at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
      const __m128i ends = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
          _mm_cmpeq_epi8(bytes, _mm_set1_epi8(TTextReader::CtrlZ)));
      bits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(ends))} << (16 * i);
    }
    return bits;
  }
};

}  // namespace

void AddBlockSongsSse2(bool withType) {
  if (withType)
    TBlockSongs<TSse2Window>::Add<true>();
  else
    TBlockSongs<TSse2Window>::Add<false>();
}

#endif
