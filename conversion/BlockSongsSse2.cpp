// The fast lane of the song loop with SSE2: sixteen bytes a step.
#include "conversion/BlockSongs.h"

#ifdef TUNELARK_SSE2

namespace {

class TSse2Lane : public song_writer::TBlockCopies, public entry_parts::TSeparatorSearch {
public:
  static constexpr std::size_t Block = song_writer::Block;
  static constexpr std::size_t CopyReach = Block;
  // Bit i set where byte i is at most Ctrl-Z: where adding the bias, up
  // to 255 at most, leaves its top bit clear.
  [[gnu::always_inline]] std::uint64_t Marks(const char* at) const {
    const __m128i bias = _mm_set1_epi8(static_cast<char>(127 - TTextReader::CtrlZ));
    std::uint64_t others = 0;
    for (std::size_t i = 0; i < 4; ++i)
      others |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_adds_epu8(LoadBlock(at + 16 * i), bias)))}
                << (16 * i);
    return ~others;
  }
  [[gnu::always_inline]] entry_parts::TPathMarks PathMarks(std::string_view line) const { return entry_parts::FindPathMarks(line); }
  // The path line follows a line break in the block, which ends the look
  // back from its end as a separator does. A type found within the block
  // is the line's own, as Type takes it.
  [[gnu::always_inline]] std::string_view FileType(const char* text, std::size_t start, std::size_t end) const {
    if (end >= Block) {
      const TTextBlock bytes = LoadBlock(text + end - Block);
      const unsigned separators = entry_parts::PathSeparatorMatches(bytes) | Matches(bytes, '\n');
      const int lastDot = std::bit_width(Matches(bytes, '.')), lastSeparator = std::bit_width(separators);
      if (lastDot > lastSeparator) return {text + end - Block - 1 + static_cast<std::size_t>(lastDot), Block + 1 - static_cast<std::size_t>(lastDot)};
      if (lastSeparator > 0) return {entry_parts::FileTypeText, 0};
    }
    return entry_parts::FileTypeAtLineEnd(text, start, end);
  }
};

}  // namespace

void AddBlockSongsSse2(bool withType) {
  if (withType)
    TBlockSongs<TSse2Lane>::Add<true>();
  else
    TBlockSongs<TSse2Lane>::Add<false>();
}

#endif
