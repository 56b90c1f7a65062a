#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/Reader.h"

// The playlists the program reads, told apart by the name's extension in
// any letter case: extended M3U (".m3u", ".m3u8"), PLS (".pls") and XSPF
// (".xspf").
enum class TPlaylistKind { M3u, Pls, Xspf };

// The kind a playlist's name says; M3U for any other name.
TPlaylistKind PlaylistKindOf(std::string_view path);
// Whether the name is one of a playlist the program reads.
bool IsPlaylistName(std::string_view path);

// A PLS or XSPF playlist read entry by entry, each entry handed on as the
// info line and path line of its extended M3U equivalent would give it. The
// texts are readable TTextReader::Slack bytes past their end, as the M3U
// reader's are, and valid until the next entry is read.
class TEntrySource {
public:
  virtual ~TEntrySource() = default;
  // The next entry; false at the end of the playlist. Raises the errors of
  // a malformed playlist and of the file.
  virtual bool ReadEntry(TEntryView& entry) = 0;
};

// A PLS reads from PlaylistIn, which the caller has opened and whose header
// line it has read; an XSPF opens the file at path itself.
std::unique_ptr<TEntrySource> OpenEntrySource(TPlaylistKind kind, const std::string& path);

// Whether the playlist at path begins as its kind must: a PLS with the
// header "[playlist]", an XSPF with the root element "playlist". Raises file
// errors, and the error of a document type declared before the root.
bool HasPlaylistStart(TPlaylistKind kind, const std::string& path);

// The texts of one entry made from its M3U equivalent, an info line and
// its path line or a path line alone, by the M3U reader's own steps; each
// line kept with a block of readable bytes after it.
class TEntryTexts {
public:
  // "#EXTINF:<seconds>," text, then the path line path; a negative number
  // of seconds shows "N/A".
  void FromInfo(std::string_view text, std::int32_t seconds, std::string_view path, TEntryView& entry);
  // A path line alone, its length "N/A".
  void FromPath(std::string_view path, TEntryView& entry);
  // The length shown for a number of seconds, "N/A" when negative.
  static void SetLength(std::int32_t seconds, TEntryView& entry);

private:
  std::string infoLine, pathLine;
};

// The title the file name of a path line gives: between the first " - "
// and the extension, or the name without its extension.
std::string PathTitle(std::string_view path);
