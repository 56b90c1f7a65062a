#include "conversion/PageWriter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "conversion/BlockSongs.h"
#include "conversion/ScanPath.h"
#include "conversion/SongWriter.h"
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

using namespace song_writer;

constexpr std::string_view HomePage = TUNELARK_HOMEPAGE;

// Whether the options leave any file type out.
bool FiltersAnyType() {
  return Settings.ExcludeAllElse ||
         std::any_of(std::begin(ExcludedTypes), std::end(ExcludedTypes),
                     [](const TExcludedType& row) { return Settings.*row.Flag != 0; });
}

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

// The markup pieces of a song as texts, by the fields of TMarkup.
struct TMarkupTexts {
  std::string GroupHead[2], GroupTail[2], SameArtist[2], AfterTitle[2], AfterLength[2], AfterType[2];
};

// The pieces of the layout and the options, with the elements chosen for
// the fields in place and the fields left out left out.
TMarkupTexts BuildMarkupPieces(const TLayoutMarkup& frame) {
  auto [artistOpen, artistClose] = TagsFor(Settings.ArtistFormat, ArtistTags);
  auto [titleOpen, titleClose] = TagsFor(Settings.TitleFormat, FieldTags);
  auto [lengthOpen, lengthClose] = TagsFor(Settings.LengthFormat, FieldTags);
  auto [typeOpen, typeClose] = TagsFor(Settings.TypeFormat, FieldTags);
  TMarkupTexts m;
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
  return m;
}

// The pieces of the fast lanes, which write the start of a song of the
// same artist ahead, with the song before: a song's last piece (the one
// after its type, its length or its title, whichever is written last) is
// followed by the next song's SameArtist.
TMarkupTexts WithNextStartAhead(TMarkupTexts m) {
  for (int parity = 0; parity < 2; ++parity) {
    std::string& last = Settings.IncludeType     ? m.AfterType[parity]
                        : Settings.IncludeLength ? m.AfterLength[parity]
                                                 : m.AfterTitle[parity];
    last += m.SameArtist[!parity];
  }
  return m;
}

// Puts the pieces into storage, each followed by a block that its copies
// may read, and works out the room a song's markup takes.
void PackMarkup(TMarkupTexts& m, TSongPieces& song, std::vector<char>& storage) {
  std::string* texts[] = {m.GroupHead, m.GroupTail, m.SameArtist, m.AfterTitle, m.AfterLength, m.AfterType};
  // The piece for texts[field][k].
  auto pieceOf = [&song](std::size_t field, int k) -> std::string_view& {
    TSongPieces::TOfParity& parity = song.Parity[k];
    std::string_view* const pieces[] = {&song.GroupHead[k],  &parity.GroupTail,   &parity.SameArtist,
                                        &parity.AfterTitle, &parity.AfterLength, &parity.AfterType};
    return *pieces[field];
  };
  std::size_t size = 0;
  for (std::string* text : texts) size += text[0].size() + text[1].size() + 2 * Block;
  // The last piece is readable MarkupSpill past its end as well.
  storage.assign(size + MarkupSpill, '\0');
  char* at = storage.data();
  // Room for the farthest a piece's copy reaches past its last byte, beyond
  // the block that every song's room holds.
  song.Room = MarkupSpill - Block;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    for (int k = 0; k < 2; ++k) {
      std::memcpy(at, texts[i][k].data(), texts[i][k].size());
      pieceOf(i, k) = {at, texts[i][k].size()};
      at += texts[i][k].size() + Block;
    }
    song.Room += std::max(texts[i][0].size(), texts[i][1].size());
  }
}

// Where the length is written, the pieces around it with each short length
// and with none between them, each piece followed by a block as in
// PackMarkup: most songs then take the markup from their title to their
// type in one copy.
void PackTitleEnds(const TMarkupTexts& m) {
  constexpr std::size_t count = TSongPieces::TitleEndCount;
  auto lengthOf = [](std::size_t seconds) {
    return seconds < entry_parts::ShortLengthCount ? entry_parts::LengthOf(static_cast<std::int32_t>(seconds))
                                                   : entry_parts::NoLength;
  };
  std::size_t size = 0;
  for (int k = 0; k < 2; ++k)
    for (std::size_t seconds = 0; seconds < count; ++seconds)
      size += m.AfterTitle[k].size() + lengthOf(seconds).size() + m.AfterLength[k].size() + Block;
  Markup.TitleEndStorage.assign(size + MarkupSpill, '\0');
  Markup.TitleEnds.resize(2 * count);
  char* at = Markup.TitleEndStorage.data();
  for (int k = 0; k < 2; ++k)
    for (std::size_t seconds = 0; seconds < count; ++seconds) {
      char* const start = at;
      for (std::string_view text : {std::string_view(m.AfterTitle[k]), lengthOf(seconds), std::string_view(m.AfterLength[k])}) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
      }
      Markup.TitleEnds[k * count + seconds] = {start, static_cast<std::size_t>(at - start)};
      at += Block;
    }
  Markup.LaneSong.TitleEnds = Markup.TitleEnds.data();
}

void PrepareMarkup(TPageLayout layout) {
  const TLayoutMarkup& frame = LayoutMarkup[static_cast<int>(layout)];
  TMarkupTexts texts = BuildMarkupPieces(frame);
  PackMarkup(texts, Markup.Song, Markup.Storage);
  TMarkupTexts ahead = WithNextStartAhead(texts);
  PackMarkup(ahead, Markup.LaneSong, Markup.LaneStorage);
  Markup.LaneSong.TitleEnds = nullptr;
  if (Settings.IncludeLength) PackTitleEnds(ahead);
  for (TSongPieces* song : {&Markup.Song, &Markup.LaneSong}) {
    song->Length = Settings.IncludeLength;
    song->Type = Settings.IncludeType;
  }
  Markup.Filter = FiltersAnyType();
  Markup.PageStart = frame.PageStart;
  Markup.Closings = frame.Closings;
  Markup.Credit = frame.Credit;
}

// The fast lane of a scanning path, none for the plain one.
void (*BlockSongsOf(TScanPath path))(bool) {
  switch (path) {
#ifdef TUNELARK_SSE2
    case TScanPath::Sse2: return AddBlockSongsSse2;
#endif
#ifdef TUNELARK_AVX2
    case TScanPath::Avx2: return AddBlockSongsAvx2;
#endif
    default: return nullptr;
  }
}

// Reads and writes songs up to the end of the playlist (false) or up to a
// song whose title goes on past what was read of it (true, in entry). The
// scanning path's fast lane takes the entries of each block that it can;
// every other entry is read by ReadNextView.
bool AddSongsUpToALongOne(TEntryView& entry, bool withType) {
  void (*const addBlockSongs)(bool) = BlockSongsOf(CurrentScanPath());
  while (!PlaylistIn.Eof()) {
    if (addBlockSongs) {
      addBlockSongs(withType);
      if (PlaylistIn.Eof()) break;
    }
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
