#pragma once

// How one song goes into the page: the markup pieces made for the run, the
// group's artist, the escaped copies of the playlist's texts straight into
// the page writer's buffer, the file-type filter. The song loops of every
// scanning path write their songs through AddSong.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "conversion/EntryParts.h"
#include "conversion/PageWriter.h"
#include "conversion/Reader.h"
#include "platform/TextBlocks.h"
#include "settings/Settings.h"

namespace song_writer {

// Text from the playlist never becomes markup: "<" and ">" are written as
// character references. "&" stays as it is, so ordinary playlists give the
// same pages as ever.
inline bool IsMarkupChar(char c) { return c == '<' || c == '>'; }

inline char* PutReference(char* out, char c) {
  std::memcpy(out, c == '<' ? "&lt;" : "&gt;", 4);
  return out + 4;
}

// Texts are copied in blocks of sixteen bytes where the source is known to
// be readable that far past its end (the reader's lines and texts, the
// markup pieces) and the destination has that much room to spare.
constexpr std::size_t Block = 16;
static_assert(TTextReader::Slack >= Block);

#ifdef TUNELARK_SSE2
static_assert(TextBlockSize == Block);
#endif

// Copies text to out with "<" and ">" replaced; out has room for four bytes
// for each of text's bytes, and a block more. Padded: text is readable a
// block past its end.
template <bool Padded>
[[gnu::always_inline]] inline char* PutEscaped(char* out, std::string_view text) {
  const char* at = text.data();
  std::size_t left = text.size();
#ifdef TUNELARK_SSE2
  while (left >= Block || (Padded && left > 0)) {
    const TTextBlock bytes = LoadBlock(at);
    StoreBlock(out, bytes);  // whatever follows the markup characters is written again
    unsigned mask = Matches(bytes, '<') | Matches(bytes, '>');
    if (left < Block) mask &= (1u << left) - 1;
    if (mask == 0) {
      std::size_t step = std::min(left, Block);
      at += step;
      out += step;
      left -= step;
      continue;
    }
    std::size_t plain = static_cast<std::size_t>(std::countr_zero(mask));
    out = PutReference(out + plain, at[plain]);
    at += plain + 1;
    left -= plain + 1;
  }
  // The blocks took a padded text to its end.
  if constexpr (Padded) return out;
#endif
  for (; left > 0; ++at, --left) {
    if (IsMarkupChar(*at))
      out = PutReference(out, *at);
    else
      *out++ = *at;
  }
  return out;
}

#ifndef TUNELARK_SSE2
inline char* PutPlain(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}
#endif

// A markup piece: one block for the short ones, two, four or eight for the
// longer ones (the table's, and the pieces around a length), without a
// loop up to eight blocks. The pieces are readable MarkupSpill bytes past
// their end, and a copy writes less than that past it.
constexpr std::size_t MarkupSpill = 4 * Block;

inline char* PutMarkup(char* out, std::string_view piece) {
#ifdef TUNELARK_SSE2
  const char* at = piece.data();
  StoreBlock(out, LoadBlock(at));
  if (piece.size() > Block) {
    StoreBlock(out + Block, LoadBlock(at + Block));
    if (piece.size() > 2 * Block) {
      StoreBlock(out + 2 * Block, LoadBlock(at + 2 * Block));
      StoreBlock(out + 3 * Block, LoadBlock(at + 3 * Block));
      if (piece.size() > 4 * Block) {
        StoreBlock(out + 4 * Block, LoadBlock(at + 4 * Block));
        StoreBlock(out + 5 * Block, LoadBlock(at + 5 * Block));
        StoreBlock(out + 6 * Block, LoadBlock(at + 6 * Block));
        StoreBlock(out + 7 * Block, LoadBlock(at + 7 * Block));
        for (std::size_t i = 8 * Block; i < piece.size(); i += Block) StoreBlock(out + i, LoadBlock(at + i));
      }
    }
  }
  return out + piece.size();
#else
  return PutPlain(out, piece);
#endif
}

// PutEscaped of a padded text, kept out of the song loops: they copy
// texts of up to two blocks with no markup character themselves.
[[gnu::noinline]] inline char* PutEscapedPadded(char* out, std::string_view text) { return PutEscaped<true>(out, text); }

// The copies of the sixteen-byte blocks; a song loop may bring wider ones
// of its own, which may hold what they compare with.
struct TBlockCopies {
  char* Escaped(char* out, std::string_view text) const {
#ifdef TUNELARK_SSE2
    // Mostly a text of one or two blocks and no markup character. The
    // second block is read only where the text reaches it.
    const std::size_t size = text.size();
    if (size - 1 < 2 * Block) {
      const TTextBlock first = LoadBlock(text.data());
      StoreBlock(out, first);
      std::uint64_t marks = Matches(first, '<') | Matches(first, '>');
      if (size > Block) {
        const TTextBlock second = LoadBlock(text.data() + Block);
        StoreBlock(out + Block, second);
        marks |= std::uint64_t{Matches(second, '<') | Matches(second, '>')} << Block;
      }
      if ((marks & ((std::uint64_t{1} << size) - 1)) == 0) return out + size;
    }
#endif
    return PutEscapedPadded(out, text);
  }
  // A file type, its capitals made small: one of up to a block may be the
  // path line's bytes as they stand (the fast lanes'), a longer one is
  // small already (the entry reader's are all).
  char* Type(char* out, std::string_view type) const {
#ifdef TUNELARK_SSE2
    const std::size_t size = type.size();
    if (size - 1 < Block) {
      const TTextBlock bytes = LowerAscii(LoadBlock(type.data()));
      StoreBlock(out, bytes);
      if (((Matches(bytes, '<') | Matches(bytes, '>')) & ((1u << size) - 1)) == 0) return out + size;
      StoreBlock(entry_parts::FileTypeText, bytes);
      type = {entry_parts::FileTypeText, size};
    }
#endif
    return PutEscapedPadded(out, type);
  }
  char* Markup(char* out, std::string_view piece) const { return PutMarkup(out, piece); }
};

// Writes straight into PageOut's buffer through a cursor kept for a song,
// or for a run of them in a song loop: the room left is known without
// asking PageOut, and is checked once a song (the most the song's bytes can
// take, and as far as the copies reach past the last of them; its texts
// are readable as far past their end). Commit hands the bytes over.
template <class TCopies = TBlockCopies>
class TRunSink {
public:
  explicit TRunSink(const TCopies& copies) : out(PageOut.Reserve(0)), end(PageOut.RoomEnd()), copies(copies) {}
  bool HasRoom(std::size_t room) const { return static_cast<std::size_t>(end - out) >= room; }
  // Writes out what the buffer holds and takes room for room bytes, no more
  // than the buffer's size; may raise the write error.
  void MakeRoom(std::size_t room) {
    PageOut.Commit(out);
    out = PageOut.Reserve(room);
    end = PageOut.RoomEnd();
  }
  void Commit() { PageOut.Commit(out); }
  // Takes back the last size bytes written.
  void Rewind(std::size_t size) { out -= size; }
  void Markup(std::string_view piece) { out = copies.Markup(out, piece); }
  void Length(std::string_view text) {
#ifdef TUNELARK_SSE2
    // A length takes eleven bytes at most ("35791394:07"): one block.
    StoreBlock(out, LoadBlock(text.data()));
    out += text.size();
#else
    out = PutPlain(out, text);
#endif
  }
  void Escaped(std::string_view text) { out = copies.Escaped(out, text); }
  void Type(std::string_view type) { out = copies.Type(out, type); }

private:
  char* out;
  const char* end;
  const TCopies& copies;
};

// Writes through PageOut in parts, for a song too long for the buffer.
class TStreamSink {
public:
  void Markup(std::string_view piece) { PageOut.Put(piece); }
  void Length(std::string_view text) { PageOut.Put(text); }
  void Escaped(std::string_view text) {
    // The most text whose escaped bytes always fit the buffer.
    constexpr std::size_t MaxPieceSize = TTextWriter::BufferSize / 4 - Block;
    while (!text.empty()) {
      std::string_view piece = text.substr(0, MaxPieceSize);
      char* out = PageOut.Reserve(4 * piece.size() + Block);
      PageOut.Commit(PutEscaped<false>(out, piece));
      text.remove_prefix(piece.size());
    }
  }
  // The entry reader's types are small already.
  void Type(std::string_view type) { Escaped(type); }
};

inline char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The file types the options can leave out, each with its flag; the flag
// "everything else" takes every other type, the empty one included. Both
// the filter and the test whether any type is left out at all read here.
struct TExcludedType {
  std::string_view Type;  // upper-cased, with its dot
  TFlag TSettings::*Flag;
};
constexpr TExcludedType ExcludedTypes[] = {
    {".AVI", &TSettings::ExcludeAVI}, {".WMA", &TSettings::ExcludeWMA}, {".WMV", &TSettings::ExcludeWMV},
    {".MP3", &TSettings::ExcludeMP3}, {".MPG", &TSettings::ExcludeMPG}, {".WAV", &TSettings::ExcludeWAV},
};

// The markup around each field of a song, made once per conversion from
// Settings. GroupHead[0] opens the first group, GroupHead[1] any later one;
// the other pieces are those of a song whose count has the parity digit
// of their index, side by side. A song loop may keep a copy for its run.
struct TSongPieces {
  std::string_view GroupHead[2];  // up to the artist
  struct TOfParity {
    std::string_view GroupTail;   // after the artist, up to the title
    std::string_view SameArtist;  // a song of the artist before, up to the title
    std::string_view AfterTitle;  // up to the length, the type or the song's end
    std::string_view AfterLength;
    std::string_view AfterType;
  } Parity[2];
  bool Length = false;  // the length is written
  bool Type = false;    // the file type is written
  std::size_t Room = 0;  // the most any song's markup takes
  // Where the length is written: AfterTitle, the length and AfterLength as
  // one piece, TitleEnds[parity * TitleEndCount + seconds] for each length
  // of entry_parts::ShortLengths, then that of no length.
  static constexpr std::size_t TitleEndCount = entry_parts::ShortLengthCount + 1;
  const std::string_view* TitleEnds = nullptr;
};

struct TMarkup {
  TSongPieces Song;
  // The fast lanes' pieces: as Song's, but a song's last piece is followed
  // by the next song's SameArtist, which they write ahead; and TitleEnds.
  TSongPieces LaneSong;
  std::string_view PageStart, Closings, Credit;  // the layout's, around the songs
  bool Filter = false;        // some file type is excluded
  std::vector<char> Storage;  // the pieces, each followed by a block
  std::vector<char> LaneStorage;
  std::vector<std::string_view> TitleEnds;
  std::vector<char> TitleEndStorage;  // as Storage
};

inline TMarkup Markup;

// The group's artist as first written, kept with a block to spare after it,
// so that it can be compared and mostly copied in blocks; LastArtist shows
// it from the end of a run until the next one starts. A very long artist is
// kept in the playlist line it came in, taken over from the reader rather
// than copied: a line of a gigabyte is then held once, not twice.
class TGroupArtist {
public:
  std::string_view View() const { return {at, size}; }
  bool Empty() const { return size == 0; }
  // Padded: artist is readable a block past its end.
  template <bool Padded>
  [[gnu::always_inline]] void Set(std::string_view artist) {
    // Mostly an artist of a block at most, into the storage there is.
#ifdef TUNELARK_SSE2
    if (Padded && artist.size() <= Block && capacity >= 4 * Block && capacity <= TakeOverSize) {
      at = text;
      size = artist.size();
      StoreBlock(text, LoadBlock(artist.data()));
      return;
    }
#endif
    SetAny<Padded>(artist);
  }

private:
  template <bool Padded>
  [[gnu::noinline]] void SetAny(std::string_view artist) {
    std::size_t offset;
    if (artist.size() >= TakeOverSize)
      if (char* line = PlaylistIn.ReleaseLineOf(artist, offset)) {
        Keep(line, line + offset, artist.size());
        return;
      }
    // Storage of the artist's size, shrunk again after a long one.
    if (artist.size() + Block > capacity || (capacity > TakeOverSize && artist.size() < TakeOverSize)) {
      const std::size_t wanted = std::max(2 * (artist.size() + Block), 4 * Block);
      // No zeros first: every byte compared or copied is written before.
      char* storage = static_cast<char*>(std::malloc(wanted));
      if (!storage) throw std::bad_alloc();
      if (!artist.empty()) std::memcpy(storage, artist.data(), artist.size());
      Keep(storage, storage, artist.size());
      capacity = wanted;
      return;
    }
    at = text;
    size = artist.size();
#ifdef TUNELARK_SSE2
    if (Padded && size <= Block) {
      StoreBlock(text, LoadBlock(artist.data()));
      return;
    }
#endif
    if (size) std::memcpy(text, artist.data(), size);
  }

  // Artists at least this long are taken over with their line where they can.
  static constexpr std::size_t TakeOverSize = std::size_t{1} << 20;
  // Frees the storage before and keeps the artist at artist in storage.
  void Keep(char* storage, const char* artist, std::size_t length) noexcept {
    std::free(text);
    text = storage;
    at = artist;
    size = length;
    capacity = 0;  // a taken-over line holds no other artist
  }

  char* text = static_cast<char*>(std::calloc(4 * Block, 1));
  const char* at = text;  // where the artist begins in text
  std::size_t size = 0;
  std::size_t capacity = 4 * Block;
};

inline TGroupArtist GroupArtist;
// A song that opens a group, up to its title.
template <class TSink>
[[gnu::always_inline]] inline void PutGroupStart(TSink& sink, const TSongPieces& m, const TEntryView& entry,
                                                 int parity) {
  sink.Markup(m.GroupHead[!GroupArtist.Empty()]);
  sink.Escaped(entry.Artist);
  sink.Markup(m.Parity[parity].GroupTail);
}

// A song up to its title, and what follows the title.
template <class TSink>
[[gnu::always_inline]] inline void PutSongStart(TSink& sink, const TSongPieces& m, const TEntryView& entry,
                                                bool newGroup, int parity) {
  if (newGroup) {
    PutGroupStart(sink, m, entry, parity);
  } else {
    sink.Markup(m.Parity[parity].SameArtist);
  }
  sink.Escaped(entry.Title);
}

// The song's end after its length, or after its title where the length is
// not written.
template <class TSink>
[[gnu::always_inline]] inline void PutTypeEnd(TSink& sink, const TSongPieces::TOfParity& pieces, const TEntryView& entry,
                                              bool type) {
  if (type) {
    sink.Type(entry.FileType);
    sink.Markup(pieces.AfterType);
  }
}

// Length and type: whether the length and the file type are written, as
// m says; a song loop may pass what it fixed for its run.
template <class TSink>
[[gnu::always_inline]] inline void PutSongEnd(TSink& sink, const TSongPieces& m, const TEntryView& entry, int parity,
                                              bool length, bool type) {
  // Pieces with no field between them were joined into the first of them.
  const TSongPieces::TOfParity& pieces = m.Parity[parity];
  sink.Markup(pieces.AfterTitle);
  if (length) {
    sink.Length(entry.Length);
    sink.Markup(pieces.AfterLength);
  }
  PutTypeEnd(sink, pieces, entry, type);
}

template <class TSink>
[[gnu::always_inline]] inline void PutSong(TSink& sink, const TSongPieces& m, const TEntryView& entry, bool newGroup,
                                           int parity, bool length, bool type) {
  PutSongStart(sink, m, entry, newGroup, parity);
  PutSongEnd(sink, m, entry, parity, length, type);
}

inline std::uint64_t Load8(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

#ifdef TUNELARK_SSE2
// Bit i set where byte i of the two blocks is the same.
inline unsigned SameBytes(TTextBlock a, TTextBlock b) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
}
#endif

// Padded: both texts are readable a block past their end.
template <bool Padded>
[[gnu::always_inline]] inline bool SameArtist(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
#ifdef TUNELARK_SSE2
  if (Padded && size <= Block) {
    const TTextBlock x = LoadBlock(a.data()), y = LoadBlock(b.data());
    const unsigned within = (1u << size) - 1;
    const unsigned differ = ~SameBytes(x, y) & within;
    if (differ == 0) return true;
    // Either case will do; bytes that differ in more than the case bit
    // differ in any case.
    if (differ & ~SameBytes(_mm_xor_si128(x, y), _mm_set1_epi8(0x20))) return false;
    return (~SameBytes(LowerAscii(x), LowerAscii(y)) & within) == 0;
  }
#endif
  std::size_t i = 0;
  // Eight bytes at a time up to the first that differ: mostly the very same
  // artist, or another one that differs in a byte that is not a letter.
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t x = Load8(a.data() + i), y = Load8(b.data() + i);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) i += static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
      break;
    }
  }
  for (; i < size; ++i)
    if (AsciiUpperChar(a[i]) != AsciiUpperChar(b[i])) return false;
  return true;
}

// The file-type filter, comparing without an upper-cased copy.
inline bool FilterRefuses(std::string_view type) {
  if (type.size() == 4 && type[0] == '.') {
    for (const TExcludedType& row : ExcludedTypes)
      if (AsciiUpperChar(type[1]) == row.Type[1] && AsciiUpperChar(type[2]) == row.Type[2] &&
          AsciiUpperChar(type[3]) == row.Type[3])
        return Settings.*row.Flag;
  }
  return Settings.ExcludeAllElse;
}

// Writes a song read whole, its texts readable a block past their end.
[[gnu::always_inline]] inline void PutWholeSong(const TEntryView& entry, bool newGroup, int parity) {
  const std::size_t room = Markup.Song.Room + 4 * (entry.Title.size() + entry.FileType.size()) +
                           (newGroup ? 4 * entry.Artist.size() : 0) + entry.Length.size() + Block;
  // A song that needs more room than the buffer has is written in parts,
  // rather than growing the buffer to four times its texts.
  if (PageOut.HasRoom(room) || room <= TTextWriter::BufferSize) [[likely]] {
    static constexpr TBlockCopies Copies;
    TRunSink sink(Copies);
    if (!sink.HasRoom(room)) sink.MakeRoom(room);
    PutSong(sink, Markup.Song, entry, newGroup, parity, Markup.Song.Length, Markup.Song.Type);
    sink.Commit();
  } else {
    TStreamSink sink;
    PutSong(sink, Markup.Song, entry, newGroup, parity, Markup.Song.Length, Markup.Song.Type);
  }
}

// Writes a song whose info line is too long to hold: its title as it is
// read, before its file type is known. False when the filter then leaves
// the song out; that, or a failure before its end, takes the page and the
// count back to where they were before the song.
[[gnu::cold, gnu::noinline]] inline bool PutLongSong(TEntryView& entry, bool withType, bool newGroup, int parity) {
  const std::uint64_t songStart = PageOut.Position();
  try {
    TStreamSink sink;
    PutSongStart(sink, Markup.Song, entry, newGroup, parity);
    for (std::string_view part; ReadTitlePart(part);) sink.Escaped(part);
    ReadEntryEnd(entry, withType);
    if (Markup.Filter && FilterRefuses(entry.FileType)) {
      --AddedCount;
      PageOut.Rewind(songStart);
      return false;
    }
    PutSongEnd(sink, Markup.Song, entry, parity, Markup.Song.Length, Markup.Song.Type);
    return true;
  } catch (...) {
    --AddedCount;
    PageOut.RewindQuietly(songStart);
    throw;
  }
}

// Filters one song, counts it and writes it: read whole, or a long one
// whose title is still to be read (its file type only after that).
template <bool Long>
[[gnu::always_inline]] inline void AddSong(TEntryView& entry, bool withType) {
  if (!Long && Markup.Filter && FilterRefuses(entry.FileType)) return;
  ++AddedCount;
  const int parity = AddedCount % 2 != 0;
  const bool newGroup = !SameArtist<!Long>(entry.Artist, GroupArtist.View());
  if constexpr (Long) {
    if (!PutLongSong(entry, withType, newGroup, parity)) return;
  } else {
    PutWholeSong(entry, newGroup, parity);
  }
  if (newGroup) GroupArtist.Set<!Long>(entry.Artist);
}

}  // namespace song_writer
