#include "conversion/TextList.h"

#include "conversion/PlaylistKinds.h"
#include "settings/Settings.h"

namespace {

// Closes the shared playlist however the listing ends.
struct TPlaylistCloser {
  ~TPlaylistCloser() { PlaylistIn.Close(); }
};

// A text-list line put together piece by piece, of no more than keep bytes.
class TListLine {
public:
  TListLine(std::string& line, std::size_t keep) : Line(line), Keep(keep) { Line.clear(); }
  void Put(std::string_view text) {
    if (Line.size() < Keep)
      Line.append(text.substr(0, Keep - Line.size()));
  }
  // Up to the title: the title may go on in parts.
  void PutStart(const TEntryView& entry) {
    Put(entry.Artist);
    Put(" - ");
    Put(entry.Title);
  }
  void PutEnd(const TEntryView& entry) {
    // The type starts with its dot, so it follows the title with no blank.
    if (Settings.IncludeType)
      Put(entry.FileType);
    if (Settings.IncludeLength) {
      Put("  (");
      Put(entry.Length);
      Put(")");
    }
  }

private:
  std::string& Line;
  std::size_t Keep;
};

}  // namespace

std::string TextListLine(const TEntry& entry) {
  const TEntryView view{entry.Artist, entry.Title, entry.FileType, entry.Length};
  std::string line;
  TListLine list(line, std::string::npos);
  list.PutStart(view);
  list.PutEnd(view);
  return line;
}

namespace {

// The lines of a PLS or XSPF playlist, read entry by entry as their M3U
// equivalents.
bool ListOtherPlaylist(TPlaylistKind kind, const std::string& path, const TAddLine& addLine, std::size_t keep) {
  if (kind != TPlaylistKind::Xspf) PlaylistIn.ReadLine();
  const std::unique_ptr<TEntrySource> source = OpenEntrySource(kind, path);
  TEntryView entry;
  std::string line;
  while (source->ReadEntry(entry)) {
    TListLine list(line, keep);
    list.PutStart(entry);
    list.PutEnd(entry);
    if (!addLine(line))
      return false;
  }
  return true;
}

}  // namespace

bool ListPlaylist(const std::string& path, const TAddLine& addLine, std::size_t keep) {
  PlaylistIn.Open(path);
  TPlaylistCloser closer;
  const TPlaylistKind kind = PlaylistKindOf(path);
  if (kind != TPlaylistKind::M3u)
    return ListOtherPlaylist(kind, path, addLine, keep);
  PlaylistIn.ReadLine();
  TEntryView entry;
  std::string line;
  while (!PlaylistIn.Eof()) {
    TListLine list(line, keep);
    const bool whole = ReadNextView(entry);
    list.PutStart(entry);
    if (!whole) {
      for (std::string_view part; ReadTitlePart(part);)
        list.Put(part);
      ReadEntryEnd(entry, true);
    }
    list.PutEnd(entry);
    if (!addLine(line))
      return false;
  }
  return true;
}

