// The fast lane of the song loop with SSE2: sixteen bytes a step.
#include "conversion/BlockSongs.h"

#ifdef TUNELARK_SSE2

namespace {

struct TSse2Window {
  using TCopies = song_writer::TBlockCopies;
  // How far a copy may write past its last byte.
  static constexpr std::size_t CopyReach = song_writer::Block;
  static std::uint64_t Marks(const char* at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
      bits |= std::uint64_t{AtMost(LoadBlock(at + 16 * i), TTextReader::CtrlZ)} << (16 * i);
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
