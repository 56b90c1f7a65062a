#pragma once

// Text taken sixteen bytes at a time with SSE2: the one set of block helpers
// that the line reader, the entry reader and the page writer scan and copy
// with. TUNELARK_SSE2 is defined where they exist: the build asks for them
// (the CMake option TUNELARK_VECTOR_SCAN, on by default) and the processor
// has SSE2 (every 64-bit x86 one; a 32-bit build only with -msse2).
// Everywhere else the callers take their plain byte loops, which the build
// with the option off runs and tests.
#if !defined(TUNELARK_VECTOR_SCAN) || !defined(TUNELARK_AVX2_LANE)
#error "TUNELARK_VECTOR_SCAN and TUNELARK_AVX2_LANE come from the tunelark_platform target"
#endif

#if TUNELARK_VECTOR_SCAN && (defined(__SSE2__) || defined(_M_X64))
#define TUNELARK_SSE2 1

#include <cstddef>

#include <emmintrin.h>

using TTextBlock = __m128i;

inline constexpr std::size_t TextBlockSize = 16;

inline TTextBlock LoadBlock(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

inline void StoreBlock(char* at, TTextBlock bytes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }

// Bit i set where byte i of the block equals c; only the first count bytes
// count (the bytes after a text are readable, but not part of it).
inline unsigned Matches(TTextBlock bytes, char c, std::size_t count = TextBlockSize) {
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  return count >= TextBlockSize ? mask : mask & ((1u << count) - 1);
}

// Bit i set where byte i, read as unsigned, is at most highest.
inline unsigned AtMost(TTextBlock bytes, unsigned char highest) {
  const __m128i top = _mm_set1_epi8(static_cast<char>(highest));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, top), bytes)));
}

// The block with its ASCII capitals A to Z made small; every other byte stays.
inline TTextBlock LowerAscii(TTextBlock bytes) {
  const __m128i upper = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(128 - 'A'))),
                                       _mm_set1_epi8(static_cast<char>(-128 + 26)));
  return _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8('a' - 'A')));
}

// TUNELARK_AVX2 is defined where a 64-bit x86 build has the song loop's AVX2
// lane too (the CMake option TUNELARK_AVX2_LANE, on by default), which runs
// only where the processor has AVX2 and BMI2.
#if TUNELARK_AVX2_LANE && (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
#define TUNELARK_AVX2 1
#endif
#endif
