#pragma once

// The song loop's fast lane: entries taken straight from the reader's block.
// The line ends of a block are found with one bit mask per 64 bytes (line
// feed, carriage return, Ctrl-Z), which every line within those bytes
// shares, and the entry's parts are taken from the lines where they stand.
// An entry this lane does not take as it stands (a line that runs past the
// block or holds a lone CR or a Ctrl-Z, a path line alone, an info line the
// full rules must read) is left where it starts, for ReadNextView: it reads
// the same entry by the same rules, only slower.
//
// TWindow::Marks(at) gives the mask of the 64 bytes at at; each scanning
// path has its own (BlockSongsSse2.cpp, BlockSongsAvx2.cpp). The code below
// is compiled once for each, with the instructions that path may use.

#include <cstddef>
#include <cstdint>

#include "conversion/EntryParts.h"
#include "conversion/Reader.h"
#include "conversion/SongWriter.h"

// Adds the songs of PlaylistIn's block up to the first entry the fast lane
// does not take, or the block's end; each scanning path with vector code
// has one.
void AddBlockSongsSse2(bool withType);
void AddBlockSongsAvx2(bool withType);

template <class TWindow>
class TBlockSongs {
public:
  template <bool WithType>
  static void Add() {
    const TTextReader::TBlock block = PlaylistIn.Block();
    TBlockSongs lines(block);
    std::size_t pos = block.pos;
    TEntryView entry;
    for (;;) {
      std::size_t infoEnd, pathStart, pathEnd, next;
      if (!lines.LineEnd(pos, infoEnd, pathStart)) break;
      const char* const info = block.text + pos;
      const std::size_t size = infoEnd - pos;
      if (!entry_parts::StartsWithInfoMark<true>({info, size})) {
        // A path line alone, unless the info mark is elsewhere in it.
        const std::string_view line(info, size);
        const entry_parts::TPathMarks marks = entry_parts::FindPathMarks(line);
        if (marks.infoMark) break;
        entry_parts::ReadPathLine(line, marks, entry, WithType);
        pos = pathStart;
        song_writer::AddSong<false>(entry, WithType);
        continue;
      }
      // "#EXTINF:", one to nine digits and the first comma; the line is
      // readable a block past its end, which no digit reaches.
      std::size_t k = entry_parts::InfoMark.size();
      std::int32_t seconds = 0;
      for (unsigned digit; k < entry_parts::InfoMark.size() + 9 &&
                           (digit = static_cast<unsigned char>(info[k]) - unsigned{'0'}) < 10;
           ++k)
        seconds = seconds * 10 + static_cast<std::int32_t>(digit);
      if (k == entry_parts::InfoMark.size() || k >= size || info[k] != ',') break;
      if (!lines.LineEnd(pathStart, pathEnd, next)) break;
      // The entry is taken: its lines are whole in the block.
      const std::string_view line(info, size);
      const std::size_t separator = entry_parts::SeparatorFrom(line, k + 1);
      if (separator == 0) {
        entry.Artist = entry_parts::NoArtist;
        entry.Title = {info + k + 1, size - (k + 1)};
      } else {
        entry.Artist = separator - 1 > k + 1 ? std::string_view(info + k + 1, separator - 1 - (k + 1))
                                             : entry_parts::NoArtist;
        entry.Title = {info + separator + 2, size - (separator + 2)};
      }
      entry.Length = entry_parts::LengthOf(seconds);
      if constexpr (WithType) {
        const std::string_view path(block.text + pathStart, pathEnd - pathStart);
        entry.FileType = entry_parts::LowerFileType(path.substr(entry_parts::ExtensionStart(path)));
      } else {
        entry.FileType = {entry_parts::FileTypeText, 0};
      }
      pos = next;
      song_writer::AddSong<false>(entry, WithType);
    }
    PlaylistIn.MoveTo(pos);
  }

private:
  static constexpr std::size_t Window = 64;
  static_assert(TTextReader::Slack >= Window);

  explicit TBlockSongs(const TTextReader::TBlock& block)
      : text(block.text), end(block.end), base(block.pos), marks(TWindow::Marks(text + base)) {}

  // The line that starts at pos when it ends in LF or CR LF within the
  // block: stop is its end, next the start of the line after it. The lines
  // are asked for in order: pos is never before the window.
  bool LineEnd(std::size_t pos, std::size_t& stop, std::size_t& next) {
    if (pos - base >= Window) {
      if (pos >= end) return false;
      base = pos;
      marks = TWindow::Marks(text + base);
    }
    std::uint64_t ahead = marks & (~std::uint64_t{0} << (pos - base));
    while (!ahead) {
      base += Window;
      if (base >= end) return false;
      ahead = marks = TWindow::Marks(text + base);
    }
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(ahead));
    if (at >= end) return false;
    stop = at;
    if (text[at] == '\n') {
      next = at + 1;
      return true;
    }
    next = at + 2;
    return text[at] == '\r' && at + 1 < end && text[at + 1] == '\n';
  }

  const char* text;
  std::size_t end;
  std::size_t base;     // where the window of marks begins
  std::uint64_t marks;  // bit i: text[base + i] is LF, CR or Ctrl-Z
};
