// The fast lane of the song loop with AVX2 and BMI2: thirty-two bytes a
// step. Everything the headers bring is compiled for every processor; only
// what this file defines, the lane and the loop made from it, may use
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

// Thirty-two bytes a step, with the constants compared with made once for
// the run. The texts of a song are readable that far past their end (the
// reader's lines, its own texts, the markup pieces), and the room for a
// song holds as much past its last byte.
class TAvx2Lane {
public:
  static constexpr std::size_t CopyReach = 32;
  static_assert(TTextReader::Slack >= 32 && song_writer::MarkupSpill >= 64);

  TAvx2Lane()
      : lessThan(Splat('<')), greaterThan(Splat('>')), blank(Splat(' ')), hyphen(Splat('-')), dot(Splat('.')),
        backslash(Splat('\\')), colon(Splat(':')), slash(Splat('/')), hash(Splat('#')), lineFeed(Splat('\n')),
        controlsClear(Splat(static_cast<char>(127 - TTextReader::CtrlZ))),
        toCapitals(Splat(static_cast<char>(128 - 'A'))), afterCapitals(Splat(static_cast<char>(-128 + 26))),
        toSmall(Splat('a' - 'A')) {}

  [[gnu::always_inline]] std::uint64_t Marks(const char* at) const {
    return ~(std::uint64_t{Others(at)} | std::uint64_t{Others(at + 32)} << 32);
  }

  // The first separator found may lie past the line's end, in the bytes
  // after it; then none lies within it.
  std::size_t Separator(std::string_view line, std::size_t from) const {
    const char* const at = line.data();
    for (std::size_t i = from - 1; i + 2 < line.size(); i += 32) {
      const __m256i starts = _mm256_and_si256(
          _mm256_and_si256(_mm256_cmpeq_epi8(Load(at + i), blank), _mm256_cmpeq_epi8(Load(at + i + 1), hyphen)),
          _mm256_cmpeq_epi8(Load(at + i + 2), blank));
      if (const std::uint32_t mask = Mask(starts)) {
        const std::size_t start = i + static_cast<std::size_t>(std::countr_zero(mask));
        return start + 2 < line.size() ? start + 1 : 0;
      }
    }
    return 0;
  }

  [[gnu::always_inline]] entry_parts::TPathMarks PathMarks(std::string_view line) const {
    entry_parts::TPathMarks marks;
    const char* const at = line.data();
    for (std::size_t i = 0; i < line.size(); i += 32) {
      const __m256i bytes = Load(at + i);
      const std::uint32_t within = _bzhi_u32(~std::uint32_t{0}, static_cast<unsigned>(std::min<std::size_t>(line.size() - i, 32)));
      for (std::uint32_t hashes = Mask(_mm256_cmpeq_epi8(bytes, hash)) & within; hashes; hashes &= hashes - 1)
        marks.infoMark = marks.infoMark ||
                         entry_parts::StartsWithInfoMark(line.substr(i + static_cast<std::size_t>(std::countr_zero(hashes))));
      __m256i separators = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, backslash), _mm256_cmpeq_epi8(bytes, colon));
      if (IsPathSeparator('/')) separators = _mm256_or_si256(separators, _mm256_cmpeq_epi8(bytes, slash));
      if (const std::uint32_t found = Mask(separators) & within)
        marks.separator = i + 32 - static_cast<std::size_t>(std::countl_zero(found));
      if (const std::uint32_t dots = Mask(_mm256_cmpeq_epi8(bytes, dot)) & within)
        marks.dot = i + 32 - static_cast<std::size_t>(std::countl_zero(dots));
    }
    return marks;
  }

  // The path line follows a line break in the block, which ends the look
  // back from its end as a separator does. A type found within the 32
  // bytes is the line's own, as Type takes it.
  [[gnu::always_inline]] std::string_view FileType(const char* text, std::size_t start, std::size_t end) const {
    if (end >= 32) {
      const __m256i bytes = Load(text + end - 32);
      const std::uint32_t dots = Mask(_mm256_cmpeq_epi8(bytes, dot));
      __m256i separators = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, backslash), _mm256_cmpeq_epi8(bytes, colon)),
                                           _mm256_cmpeq_epi8(bytes, lineFeed));
      if (IsPathSeparator('/')) separators = _mm256_or_si256(separators, _mm256_cmpeq_epi8(bytes, slash));
      const int lastDot = std::bit_width(dots), lastSeparator = std::bit_width(Mask(separators));
      if (lastDot > lastSeparator) return {text + end - 33 + static_cast<std::size_t>(lastDot), 33 - static_cast<std::size_t>(lastDot)};
      if (lastSeparator > 0) return {entry_parts::FileTypeText, 0};
    }
    return entry_parts::FileTypeAtLineEnd(text, start, end);
  }

  // A file type as FileType gives it: up to thirty-two bytes as they stand
  // in the line, made small here, or a longer one that is small already.
  char* Type(char* out, std::string_view type) const {
    const std::size_t size = type.size();
    if (size - 1 < 32) {
      // The capitals A to Z made small: a byte moved so that they come
      // first of the signed bytes, then compared.
      __m256i bytes = Load(type.data());
      const __m256i upper = _mm256_cmpgt_epi8(afterCapitals, _mm256_add_epi8(bytes, toCapitals));
      bytes = _mm256_add_epi8(bytes, _mm256_and_si256(upper, toSmall));
      Store(out, bytes);
      if (_bzhi_u32(Mask(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lessThan), _mm256_cmpeq_epi8(bytes, greaterThan))),
                    static_cast<unsigned>(size)) == 0)
        return out + size;
      Store(entry_parts::FileTypeText, bytes);
      type = {entry_parts::FileTypeText, size};
    }
    return EscapedSteps(out, type);
  }

  char* Escaped(char* out, std::string_view text) const {
    // Mostly a text of up to thirty-two bytes and no markup character.
    const std::size_t size = text.size();
    if (size - 1 < 32) {
      const __m256i bytes = Load(text.data());
      Store(out, bytes);
      if (_bzhi_u32(Mask(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lessThan), _mm256_cmpeq_epi8(bytes, greaterThan))),
                    static_cast<unsigned>(size)) == 0)
        return out + size;
    }
    return EscapedSteps(out, text);
  }

  // The same, a step of thirty-two bytes at a time, up to each markup
  // character. Static, so that the lane, and the song loop's state with
  // it, stays the loop's own.
  [[gnu::noinline]] static char* EscapedSteps(char* out, std::string_view text) {
    const __m256i lessThan = _mm256_set1_epi8('<'), greaterThan = _mm256_set1_epi8('>');
    const char* at = text.data();
    std::size_t left = text.size();
    // An empty text may point nowhere.
    while (left > 0) {
      const __m256i bytes = Load(at);
      Store(out, bytes);
      const std::uint32_t mask =
          Mask(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lessThan), _mm256_cmpeq_epi8(bytes, greaterThan)));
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

  // Pieces of up to 160 bytes, which all but the rarest are, in five steps
  // at most (the table's with the next song's start ahead take some 130).
  char* Markup(char* out, std::string_view piece) const {
    const char* at = piece.data();
    Store(out, Load(at));
    if (piece.size() > 32) {
      Store(out + 32, Load(at + 32));
      if (piece.size() > 64) {
        Store(out + 64, Load(at + 64));
        Store(out + 96, Load(at + 96));
        if (piece.size() > 128) {
          Store(out + 128, Load(at + 128));
          for (std::size_t i = 160; i < piece.size(); i += 32) Store(out + i, Load(at + i));
        }
      }
    }
    return out + piece.size();
  }

private:
  // Opaque to the compiler, so that it keeps the constant made once (in a
  // register, or on the stack to be compared with there) rather than make
  // it again at each use.
  static __m256i Splat(char c) {
    __m256i bytes = _mm256_set1_epi8(c);
    __asm__("" : "+x"(bytes));
    return bytes;
  }
  static __m256i Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static void Store(char* at, __m256i bytes) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes); }
  static std::uint32_t Mask(__m256i bytes) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes)); }
  // Bit i set where byte i, read as unsigned, is above Ctrl-Z: where
  // adding controlsClear, up to 255 at most, sets its top bit.
  std::uint32_t Others(const char* at) const { return Mask(_mm256_adds_epu8(Load(at), controlsClear)); }

  const __m256i lessThan, greaterThan, blank, hyphen, dot, backslash, colon, slash, hash, lineFeed, controlsClear;
  // A capital moved by toCapitals comes before afterCapitals, as a signed
  // byte; toSmall makes it small.
  const __m256i toCapitals, afterCapitals, toSmall;
};

}  // namespace

void AddBlockSongsAvx2(bool withType) {
  if (withType)
    TBlockSongs<TAvx2Lane>::Add<true>();
  else
    TBlockSongs<TAvx2Lane>::Add<false>();
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
