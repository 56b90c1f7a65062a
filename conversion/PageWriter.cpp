#include "conversion/PageWriter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "conversion/PlaylistKinds.h"
#include "platform/DateTime.h"
#include "platform/FileError.h"
#include "platform/FileQueries.h"
#include "platform/Paths.h"
#include "platform/TextBlocks.h"
#include "platform/TextEncoding.h"
#include "platform/Unicode.h"
#include "settings/Settings.h"

std::string_view LastArtist;
std::int32_t AddedCount = 0;
TTextWriter PageOut;

namespace {

constexpr std::string_view HomePage = TUNELARK_HOMEPAGE;

// Text from the playlist never becomes markup: "<" and ">" are written as
// character references. "&" stays as it is, so ordinary playlists give the
// same pages as ever.
bool IsMarkupChar(char c) { return c == '<' || c == '>'; }

char* PutReference(char* out, char c) {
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
char* PutPlain(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}
#endif

// A markup piece: one block for the short ones, and four for those of the
// table, which take two to four, without a loop. The pieces are readable
// MarkupSpill bytes past their start.
constexpr std::size_t MarkupSpill = 4 * Block;

char* PutMarkup(char* out, std::string_view piece) {
#ifdef TUNELARK_SSE2
  const char* at = piece.data();
  StoreBlock(out, LoadBlock(at));
  if (piece.size() > Block) {
    StoreBlock(out + Block, LoadBlock(at + Block));
    StoreBlock(out + 2 * Block, LoadBlock(at + 2 * Block));
    StoreBlock(out + 3 * Block, LoadBlock(at + 3 * Block));
    for (std::size_t i = MarkupSpill; i < piece.size(); i += Block) StoreBlock(out + i, LoadBlock(at + i));
  }
  return out + piece.size();
#else
  return PutPlain(out, piece);
#endif
}

// Writes directly into PageOut's buffer, the room for the whole song taken
// at once: the most its bytes can take, and a block for the copies that
// reach past the last of them. The entry's texts are readable a block past
// their end.
class TBufferSink {
public:
  explicit TBufferSink(std::size_t room) : out(PageOut.Reserve(room)) {}
  ~TBufferSink() { PageOut.Commit(out); }
  void Markup(std::string_view piece) { out = PutMarkup(out, piece); }
  void Length(std::string_view text) {
#ifdef TUNELARK_SSE2
    // A length takes eleven bytes at most ("35791394:07"): one block.
    StoreBlock(out, LoadBlock(text.data()));
    out += text.size();
#else
    out = PutPlain(out, text);
#endif
  }
  void Escaped(std::string_view text) { out = PutEscaped<true>(out, text); }

private:
  char* out;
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
};

char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

bool FiltersAnyType() {
  return Settings.ExcludeAllElse ||
         std::any_of(std::begin(ExcludedTypes), std::end(ExcludedTypes),
                     [](const TExcludedType& row) { return Settings.*row.Flag != 0; });
}

// The markup around each field of a song, made once per conversion from
// Settings. [parity] is the parity digit of the count; GroupHead[0] opens
// the first group, GroupHead[1] any later one.
struct TMarkup {
  std::string_view GroupHead[2];   // up to the artist
  std::string_view GroupTail[2];   // after the artist, up to the title
  std::string_view SameArtist[2];  // a song of the artist before, up to the title
  std::string_view AfterTitle[2];  // up to the length, the type or the song's end
  std::string_view AfterLength[2];
  std::string_view AfterType[2];
  std::string_view PageStart, Closings, Credit;  // the layout's, around the songs
  bool Filter = false;        // some file type is excluded
  std::size_t Room = 0;       // the most any song's markup takes
  std::vector<char> Storage;  // the pieces, each followed by a block
};

TMarkup Markup;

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
  void Set(std::string_view artist) {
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

private:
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

TGroupArtist GroupArtist;

// "<tag>" and "</tag>" for a format, or empty texts for no markup.
std::pair<std::string, std::string> TagsFor(std::int32_t format, std::span<const std::string_view> tags) {
  std::optional<std::string_view> tag = TagFor(format, tags);
  if (!tag) return {};
  std::string open(1, '<'), close("</");
  open.append(*tag).append(">");
  close.append(*tag).append(">");
  return {open, close};
}

// What each layout writes around the page's songs, its groups and the
// fields of a song, in the order of TPageLayout; "#" stands for the song's
// parity digit. The elements chosen for the fields go inside these.
struct TLayoutMarkup {
  std::string_view PageStart;     // after the head
  std::string_view FirstGroup;    // up to the first artist
  std::string_view LaterGroup;    // up to any later artist
  std::string_view AfterArtist;   // up to the artist's first song
  std::string_view BetweenSongs;  // from a song to the next of the same artist
  std::string_view SongStart;     // up to the title
  std::string_view AfterTitle;    // up to the length
  std::string_view AfterLength;   // up to the type
  std::string_view SongEnd;
  std::string_view Closings;      // after the last song's line break
  std::string_view Credit;        // the credit paragraph's start
};
// The table's first row starts its line; every later one follows the row
// before it on that row's last line.
constexpr std::string_view FirstArtistRow = "   <tr>\r\n      <td class=\"artist\" colspan=\"3\">";
constexpr std::string_view ArtistRow = FirstArtistRow.substr(3);
constexpr std::string_view TitleCell = "<tr>\r\n      <td class=\"title#\">";
constexpr std::string_view LengthCell = "</td>\r\n      <td class=\"length#\">";
constexpr std::string_view TypeCell = "</td>\r\n      <td class=\"type#\">";
constexpr std::string_view RowEnd = "</td>\r\n   </tr>";
constexpr std::string_view TableStart = "\r\n<p align=\"center\">\r\n<table>\r\n";
constexpr std::string_view Credit = "<p class=\"converterinfo\" style=\"font-size: 7pt\">\r\n";
constexpr std::string_view CentredCredit = "<p class=\"converterinfo\" align=\"center\" style=\"font-size: 7pt\">\r\n";
constexpr TLayoutMarkup LayoutMarkup[] = {
    // Paragraphs: a paragraph for each artist, a line for each song.
    {"", "\r\n<p>\r\n", "\r\n<p>\r\n", "<p>\r\n", "<br>\r\n", "   ", "", "", "", "", Credit},
    // Lists: the artist, then a list of the songs.
    {"", "\r\n", "\r\n</ul><p>\r\n", "\r\n<ul>\r\n", "\r\n", "   <li><p>", "", "", "", "</ul>\r\n", Credit},
    // Table: a row for each artist, a row of three cells for each song.
    {TableStart, FirstArtistRow, ArtistRow, RowEnd, "", TitleCell, LengthCell, TypeCell, RowEnd, "</table>\r\n",
     CentredCredit},
    // Lists in a table: a list item for each song, followed by the cells.
    {TableStart, "", "</ul><p>\r\n", "\r\n<ul>\r\n", "\r\n", "   <li><p>", LengthCell, TypeCell, RowEnd,
     "</ul>\r\n</table>\r\n", CentredCredit},
};

void PrepareMarkup(TPageLayout layout) {
  const TLayoutMarkup& frame = LayoutMarkup[static_cast<int>(layout)];
  auto [artistOpen, artistClose] = TagsFor(Settings.ArtistFormat, ArtistTags);
  auto [titleOpen, titleClose] = TagsFor(Settings.TitleFormat, FieldTags);
  auto [lengthOpen, lengthClose] = TagsFor(Settings.LengthFormat, FieldTags);
  auto [typeOpen, typeClose] = TagsFor(Settings.TypeFormat, FieldTags);
  struct {
    std::string GroupHead[2], GroupTail[2], SameArtist[2], AfterTitle[2], AfterLength[2], AfterType[2];
  } m;
  m.GroupHead[0] = std::string(frame.FirstGroup) + artistOpen;
  m.GroupHead[1] = std::string(frame.LaterGroup) + artistOpen;
  for (int parity = 0; parity < 2; ++parity) {
    // The layout's pieces with the parity digit in place.
    auto piece = [digit = parity ? '1' : '0'](std::string_view text) {
      std::string piece(text);
      std::replace(piece.begin(), piece.end(), '#', digit);
      return piece;
    };
    const std::string songStart = piece(frame.SongStart) + titleOpen;
    m.GroupTail[parity] = artistClose + piece(frame.AfterArtist) + songStart;
    m.SameArtist[parity] = piece(frame.BetweenSongs) + songStart;
    m.AfterTitle[parity] = titleClose + piece(frame.AfterTitle);
    m.AfterLength[parity] = piece(frame.AfterLength);
    m.AfterType[parity] = piece(frame.SongEnd);
    if (Settings.IncludeLength) {
      m.AfterTitle[parity] += " " + lengthOpen;
      m.AfterLength[parity].insert(0, lengthClose);
    }
    if (Settings.IncludeType) {
      m.AfterLength[parity] += " " + typeOpen;
      m.AfterType[parity].insert(0, typeClose);
    }
  }
  // A field left out leaves the pieces around it side by side: they are
  // written as one.
  for (int parity = 0; parity < 2; ++parity) {
    if (!Settings.IncludeType) m.AfterLength[parity] += std::exchange(m.AfterType[parity], {});
    if (!Settings.IncludeLength) m.AfterTitle[parity] += std::exchange(m.AfterLength[parity], {});
  }
  std::string* texts[] = {m.GroupHead, m.GroupTail, m.SameArtist, m.AfterTitle, m.AfterLength, m.AfterType};
  std::string_view* pieces[] = {Markup.GroupHead,  Markup.GroupTail,   Markup.SameArtist,
                                Markup.AfterTitle, Markup.AfterLength, Markup.AfterType};
  std::size_t size = 0;
  for (std::string* text : texts) size += text[0].size() + text[1].size() + 2 * Block;
  // The last piece is readable MarkupSpill past its end as well.
  Markup.Storage.assign(size + MarkupSpill, '\0');
  char* at = Markup.Storage.data();
  // Room for the farthest a piece's copy reaches past its last byte, beyond
  // the block that every song's room holds.
  Markup.Room = MarkupSpill - Block;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    for (int k = 0; k < 2; ++k) {
      std::memcpy(at, texts[i][k].data(), texts[i][k].size());
      pieces[i][k] = {at, texts[i][k].size()};
      at += texts[i][k].size() + Block;
    }
    Markup.Room += std::max(texts[i][0].size(), texts[i][1].size());
  }
  Markup.Filter = FiltersAnyType();
  Markup.PageStart = frame.PageStart;
  Markup.Closings = frame.Closings;
  Markup.Credit = frame.Credit;
}

// A song up to its title, and what follows the title.
template <class TSink>
void PutSongStart(TSink& sink, const TEntryView& entry, bool newGroup, int parity) {
  const TMarkup& m = Markup;
  if (newGroup) {
    sink.Markup(m.GroupHead[!GroupArtist.Empty()]);
    sink.Escaped(entry.Artist);
    sink.Markup(m.GroupTail[parity]);
  } else {
    sink.Markup(m.SameArtist[parity]);
  }
  sink.Escaped(entry.Title);
}

template <class TSink>
void PutSongEnd(TSink& sink, const TEntryView& entry, int parity) {
  const TMarkup& m = Markup;
  // Pieces with no field between them were joined into the first of them.
  sink.Markup(m.AfterTitle[parity]);
  if (Settings.IncludeLength) {
    sink.Length(entry.Length);
    sink.Markup(m.AfterLength[parity]);
  }
  if (Settings.IncludeType) {
    sink.Escaped(entry.FileType);
    sink.Markup(m.AfterType[parity]);
  }
}

template <class TSink>
void PutSong(TSink& sink, const TEntryView& entry, bool newGroup, int parity) {
  PutSongStart(sink, entry, newGroup, parity);
  PutSongEnd(sink, entry, parity);
}

std::uint64_t Load8(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

#ifdef TUNELARK_SSE2
// Bit i set where byte i of the two blocks is the same.
unsigned SameBytes(TTextBlock a, TTextBlock b) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
}
#endif

// Padded: both texts are readable a block past their end.
template <bool Padded>
bool SameArtist(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
#ifdef TUNELARK_SSE2
  if (Padded && size <= Block) {
    const TTextBlock x = LoadBlock(a.data()), y = LoadBlock(b.data());
    const unsigned within = (1u << size) - 1;
    if ((~SameBytes(x, y) & within) == 0) return true;
    // Either case will do: small letters on both sides.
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
bool FilterRefuses(std::string_view type) {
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
  const std::size_t room = Markup.Room + 4 * (entry.Title.size() + entry.FileType.size()) +
                           (newGroup ? 4 * entry.Artist.size() : 0) + entry.Length.size() + Block;
  // A song that needs more room than the buffer has is written in parts,
  // rather than growing the buffer to four times its texts.
  if (PageOut.HasRoom(room) || room <= TTextWriter::BufferSize) [[likely]] {
    TBufferSink sink(room);
    PutSong(sink, entry, newGroup, parity);
  } else {
    TStreamSink sink;
    PutSong(sink, entry, newGroup, parity);
  }
}

// Writes a song whose info line is too long to hold: its title as it is
// read, before its file type is known. False when the filter then leaves
// the song out; that, or a failure before its end, takes the page and the
// count back to where they were before the song.
[[gnu::cold, gnu::noinline]] bool PutLongSong(TEntryView& entry, bool withType, bool newGroup, int parity) {
  const std::uint64_t songStart = PageOut.Position();
  try {
    TStreamSink sink;
    PutSongStart(sink, entry, newGroup, parity);
    for (std::string_view part; ReadTitlePart(part);) sink.Escaped(part);
    ReadEntryEnd(entry, withType);
    if (Markup.Filter && FilterRefuses(entry.FileType)) {
      --AddedCount;
      PageOut.Rewind(songStart);
      return false;
    }
    PutSongEnd(sink, entry, parity);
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
void AddSong(TEntryView& entry, bool withType) {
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

// Reads and writes songs up to the end of the playlist (false) or up to a
// song whose title goes on past what was read of it (true, in entry).
bool AddSongsUpToALongOne(TEntryView& entry, bool withType) {
  while (!PlaylistIn.Eof()) {
    if (!ReadNextView(entry, withType)) [[unlikely]]
      return true;
    AddSong<false>(entry, withType);
  }
  return false;
}

// Writes the songs of a PLS or XSPF playlist, read entry by entry as their
// M3U equivalents, through the same steps as those of an M3U playlist.
void AddListedSongs(TPlaylistKind kind, const std::string& sourcePath, bool withType) {
  const std::unique_ptr<TEntrySource> source = OpenEntrySource(kind, sourcePath);
  TEntryView entry;
  while (source->ReadEntry(entry)) AddSong<false>(entry, withType);
}

// Every text the program adds to a page follows the page: the system's code
// page, or UTF-8 for a UTF-8 playlist's page (with the charset line when it
// is complete). A text of the system's (an option typed, the locale's date)
// is in the code page.
std::string PageText(std::string_view systemText, bool utf8) {
  return utf8 ? SystemTextToUtf8(systemText) : std::string(systemText);
}

// A character the code page cannot hold, as the page names it.
std::string CharacterReference(char32_t code) { return "&#" + std::to_string(code) + ";"; }

// A path (the playlist's name in the default title) as the page holds it.
// Where paths are UTF-8 whatever the code page (Windows), a code page page
// gets each character its code page cannot hold as a character reference.
std::string PagePathText(std::string_view path, bool utf8) {
  if (!PathsAreUtf8()) return PageText(path, utf8);
  return utf8 ? ValidUtf8(path) : Utf8ToCodePage(path, &CharacterReference);
}

// The head of a complete page. That of a UTF-8 playlist names its character
// set first, where a browser looks for it before it reads any text.
void PutHead(const std::string& sourcePath, bool utf8) {
  PageOut.PutLine("<html>");
  PageOut.PutLine("<head>");
  if (utf8) PageOut.PutLine("<meta charset=\"utf-8\">");
  PageOut.Put("   <title>");
  if (!Settings.PageTitle.Empty()) {
    PageOut.Put(PageText(Settings.PageTitle.View(), utf8));
  } else {
    PageOut.Put("Playlist converted from ");
    TStreamSink().Escaped(PagePathText(ExtractFileName(sourcePath), utf8));
  }
  PageOut.PutLine("</title>");
  if (!Settings.StyleSheet.Empty()) {
    PageOut.Put("   <link rel=\"stylesheet\" href=\"");
    PageOut.Put(PageText(Settings.StyleSheet.View(), utf8));
    PageOut.PutLine("\" type=\"text/css\">");
  }
  PageOut.PutLine("</head>");
  PageOut.Put("<body>");
}

void PutTail(std::time_t now, bool utf8) {
  PageOut.PutLine();
  PageOut.Put(Markup.Closings);
  PageOut.Put(Markup.Credit);
  PageOut.Put("Created ");
  PageOut.Put(PageText(LocalDateTimeText(now), utf8));
  PageOut.Put(" using <a href=\"");
  PageOut.Put(HomePage);
  PageOut.PutLine("\" target=\"_new\">Tunelark</a> (freeware) by Brannoch");
  if (Settings.Fullpage) {
    PageOut.PutLine("</body>");
    PageOut.Put("</html>");
  }
}

}  // namespace

std::int32_t WritePage(const std::string& sourcePath, const std::string& destPath, std::time_t now) {
  RefuseSameFile(sourcePath, destPath);  // creating the page would empty the playlist
  LastArtist = {};
  GroupArtist.Set<false>({});
  AddedCount = 0;
  PrepareMarkup(PageLayout(Settings));
  // The playlist is open, and its header read, before the page is created:
  // where the system locks files (Windows) nobody may write to it meanwhile,
  // so a page that is the playlist under a name the check above could not
  // see through fails to be created instead of emptying it; and the head
  // can say whether the playlist's text is UTF-8, which its first bytes may
  // tell. A page that cannot be created is the error told first, as when
  // nothing was opened; a playlist that cannot be opened or read still
  // leaves the page as far as it goes before the songs.
  std::exception_ptr playlistError;
  // An XSPF is read by its own reader, as it goes: its first line may be the
  // whole document.
  const TPlaylistKind kind = PlaylistKindOf(sourcePath);
  try {
    PlaylistIn.Open(sourcePath);
    if (kind != TPlaylistKind::Xspf) PlaylistIn.ReadLine();
  } catch (...) {
    playlistError = std::current_exception();
  }
  try {
    PageOut.Create(destPath);
  } catch (...) {
    PlaylistIn.Close();
    throw;
  }
  try {
    const bool utf8 = PlaylistInIsUtf8();
    if (Settings.Fullpage) PutHead(sourcePath, utf8);
    PageOut.Put(Markup.PageStart);
    if (playlistError) std::rethrow_exception(playlistError);
    // The file type is looked for only where it is written or filtered.
    const bool withType = Settings.IncludeType || Markup.Filter;
    if (kind == TPlaylistKind::M3u) {
      TEntryView entry;
      while (AddSongsUpToALongOne(entry, withType)) AddSong<true>(entry, withType);
    } else {
      AddListedSongs(kind, sourcePath, withType);
    }
    LastArtist = GroupArtist.View();
    PlaylistIn.Close();
    PutTail(now, utf8);
    PageOut.Close();
  } catch (...) {
    // The page stays on disk as far as it was written.
    LastArtist = GroupArtist.View();
    PlaylistIn.Close();
    PageOut.CloseQuietly();
    throw;
  }
  return AddedCount;
}
