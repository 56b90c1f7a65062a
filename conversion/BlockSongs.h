#pragma once

// The song loop's fast lane: entries taken straight from the reader's block.
// Each line's end is found in a bit mask of the control characters in the
// 64 bytes from its start, and the entry's parts are taken from the lines
// where they stand; the songs go into the page through one cursor for the
// run. An entry this lane does not take as it stands (a line that runs
// past the block or holds a lone CR or a Ctrl-Z, a path line with the info
// mark in it, an info line the full rules must read, a song too long for
// the page's buffer) is left where it starts, for ReadNextView: it reads
// the same entry by the same rules, only slower.
//
// What differs between the scanning paths is their lane (TLane, made once
// for a run in BlockSongsSse2.cpp and BlockSongsAvx2.cpp): Marks(at), bit i
// set where byte i of the 64 at at is at most Ctrl-Z; Separator, PathMarks
// and FileType by the rules of entry_parts::SeparatorFrom, FindPathMarks
// and FileTypeAtLineEnd, the last for a path line after a line break and
// with its capitals left for Type to make small; the copies into the page,
// Escaped, Type and Markup, which write at most CopyReach bytes past what
// they copy. The code below is compiled once for each, with the
// instructions that path may use.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conversion/EntryParts.h"
#include "conversion/Reader.h"
#include "conversion/SongWriter.h"

// Adds the songs of PlaylistIn's block up to the first entry the fast lane
// does not take, or the block's end; each scanning path with vector code
// has one.
void AddBlockSongsSse2(bool withType);
void AddBlockSongsAvx2(bool withType);

template <class TLane>
class TBlockSongs {
public:
  // The loop is made for each of what the run fixes: whether the file type
  // is read (for the filter, or to be written), and whether the length is
  // written.
  template <bool WithType>
  static void Add() {
    if (song_writer::Markup.Song.Length)
      Run<WithType, true>();
    else
      Run<WithType, false>();
  }

private:
  // What a run keeps: where it stands in the block, the count and the
  // page's cursor, handed back when it ends or before anything may fail.
  // The next song's start is written ahead, as if it were of the artist
  // before: with the song before, in its last piece, or as the run starts.
  // A song of another artist takes it back, and so do the run's end and
  // the making of room, which writes it again after; ahead says whether
  // it stands in the sink.
  struct TRun {
    explicit TRun(const TTextReader::TBlock& block)
        : lines(block), pos(block.pos), sink(lines.lane), pieces(song_writer::Markup.LaneSong) {}
    TBlockSongs lines;
    std::size_t pos;
    std::int32_t count = AddedCount;
    song_writer::TRunSink<TLane> sink;
    const song_writer::TSongPieces pieces;
    const bool filter = song_writer::Markup.Filter;
    bool ahead = false;
    // The start written ahead for a song whose count has the parity digit
    // parity.
    std::string_view Ahead(int parity) const { return pieces.Parity[parity].SameArtist; }
  };

  template <bool WithType, bool Length>
  static void Run() {
    TRun run(PlaylistIn.Block());
    try {
      const std::size_t room = run.pieces.Room + Block + TLane::CopyReach;
      if (!run.sink.HasRoom(room)) run.sink.MakeRoom(room);
      run.sink.Markup(run.Ahead((run.count + 1) & 1));
      run.ahead = true;
      // Songs in pairs, so that each knows its parity as it is made: the
      // next song's is the count's, turned.
      if ((run.count & 1) == 0 || AddOne<WithType, Length, 0>(run))
        while (AddOne<WithType, Length, 1>(run) && AddOne<WithType, Length, 0>(run)) {
        }
    } catch (...) {
      // What was written ahead is no part of the page yet.
      if (run.ahead) run.sink.Rewind(run.Ahead((run.count + 1) & 1).size());
      run.sink.Commit();
      AddedCount = run.count;
      throw;
    }
    run.sink.Commit();
    AddedCount = run.count;
    PlaylistIn.MoveTo(run.pos);
  }

  // Adds the entries from the run's place up to its next song, whose
  // count has the parity digit Parity; false where the lane stops first.
  template <bool WithType, bool Length, int Parity>
  [[gnu::always_inline]] static bool AddOne(TRun& run) {
    for (TEntryView entry;;) {
      std::size_t next, titleEnd;
      if (!TakeEntry<WithType>(run.lines, run.pos, entry, titleEnd, next)) {
        run.sink.Rewind(run.Ahead(Parity).size());
        return false;
      }
      if (WithType && run.filter && song_writer::FilterRefuses(entry.FileType)) {
        run.pos = next;
        continue;
      }
      // The song's texts lie within its lines, and their escaped copies
      // take four bytes for each of theirs at most; its length takes a
      // block at most.
      const std::size_t room = run.pieces.Room + 4 * (next - run.pos) + Block + TLane::CopyReach;
      if (!run.sink.HasRoom(room)) [[unlikely]] {
        run.sink.Rewind(run.Ahead(Parity).size());
        // A song too long for the buffer is written in parts, elsewhere.
        if (room > TTextWriter::BufferSize) return false;
        AddedCount = run.count + 1;
        run.ahead = false;
        run.sink.MakeRoom(room);
        run.sink.Markup(run.Ahead(Parity));
        run.ahead = true;
      }
      ++run.count;
      const bool newGroup = !song_writer::SameArtist<true>(entry.Artist, song_writer::GroupArtist.View());
      if (newGroup) {
        run.sink.Rewind(run.Ahead(Parity).size());
        song_writer::PutGroupStart(run.sink, run.pieces, entry, Parity);
      }
      run.sink.Escaped(entry.Title);
      const bool type = WithType && run.pieces.Type;
      if (Length && titleEnd < TitleEndCount) {
        run.sink.Markup(run.pieces.TitleEnds[Parity * TitleEndCount + titleEnd]);
        song_writer::PutTypeEnd(run.sink, run.pieces.Parity[Parity], entry, type);
      } else {
        song_writer::PutSongEnd(run.sink, run.pieces, entry, Parity, Length, type);
      }
      if (newGroup) song_writer::GroupArtist.Set<true>(entry.Artist);
      run.pos = next;
      return true;
    }
  }

  static constexpr std::size_t TitleEndCount = song_writer::TSongPieces::TitleEndCount;
  static constexpr std::size_t Block = song_writer::Block;
  static constexpr std::size_t Window = 64;
  static constexpr std::uint16_t CrLf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
  static_assert(TTextReader::Slack >= Window);

  explicit TBlockSongs(const TTextReader::TBlock& block)
      : text(block.text) {}

  const char* const text;
  const TLane lane{};

  // Takes the entry that starts at pos into entry when the fast lane can,
  // with next the start of the line after it. Its length is told by
  // titleEnd, its place in the pieces' TitleEnds: its seconds, or
  // ShortLengthCount for none; a longer one is TitleEndCount, with its
  // text in entry.Length.
  template <bool WithType>
  [[gnu::always_inline]] static bool TakeEntry(TBlockSongs& lines, std::size_t pos, TEntryView& entry,
                                               std::size_t& titleEnd, std::size_t& next) {
    const char* const text = lines.text;
    std::size_t infoEnd, pathStart;
    if (!lines.LineEnd(pos, infoEnd, pathStart)) return false;
    const char* const info = text + pos;
    const std::size_t size = infoEnd - pos;
    if (!entry_parts::StartsWithInfoMark<true>({info, size})) {
      // A path line alone, unless the info mark is elsewhere in it.
      const std::string_view line(info, size);
      const entry_parts::TPathMarks marks = lines.lane.PathMarks(line);
      if (marks.infoMark) return false;
      entry_parts::ReadPathLine(line, marks, entry, WithType);
      titleEnd = entry_parts::ShortLengthCount;
      next = pathStart;
      return true;
    }
    // The path line's end and type first: the info line's fields are read
    // last, right before the song is written.
    std::size_t pathEnd;
    if (!lines.LineEnd(pathStart, pathEnd, next)) return false;
    entry.FileType = WithType ? lines.lane.FileType(text, pathStart, pathEnd)
                              : std::string_view(entry_parts::FileTypeText, 0);
    std::int32_t seconds;
    if (!entry_parts::ReadPlainInfoFields({info, size}, entry, seconds, lines.lane)) return false;
    titleEnd = static_cast<std::size_t>(seconds);
    if (titleEnd >= entry_parts::ShortLengthCount) [[unlikely]] {
      titleEnd = TitleEndCount;
      entry.Length = entry_parts::LengthOf(seconds);
    }
    return true;
  }

  // The line that starts at pos when it ends in LF or CR LF within the
  // block: stop is its end, next the start of the line after it. The marks
  // of the 64 bytes from the line's start on are every byte up to Ctrl-Z,
  // of which the lines' other control characters are passed over; most
  // lines end within them. The block's end is the Ctrl-Z after it.
  [[gnu::always_inline]] bool LineEnd(std::size_t pos, std::size_t& stop, std::size_t& next) const {
    for (std::size_t from = pos;; from += Window) {
      for (std::uint64_t marks = lane.Marks(text + from); marks; marks &= marks - 1) {
        const std::size_t at = from + static_cast<std::size_t>(std::countr_zero(marks));
        // Mostly CR LF, or LF.
        std::uint16_t pair;
        std::memcpy(&pair, text + at, sizeof pair);
        if (pair == CrLf) {
          stop = at;
          next = at + 2;
          return true;
        }
        const char c = text[at];
        if (c == '\n') {
          stop = at;
          next = at + 1;
          return true;
        }
        // A lone CR, or a Ctrl-Z.
        if (c == '\r' || c == TTextReader::CtrlZ) return false;
      }
    }
  }
};
