#include "conversion/TextList.h"

#include "platform/TextReader.h"
#include "settings/Settings.h"

namespace {

// Closes the shared playlist however the listing ends.
struct TPlaylistCloser {
  ~TPlaylistCloser() { PlaylistIn.Close(); }
};

}  // namespace

std::string TextListLine(const TEntry& entry) {
  std::string line = entry.Artist + " - " + entry.Title;
  // The type starts with its dot, so it follows the title with no blank.
  if (Settings.IncludeType)
    line += entry.FileType;
  if (Settings.IncludeLength)
    line += "  (" + entry.Length + ")";
  return line;
}

bool ListPlaylist(const std::string& path, const TAddLine& addLine) {
  PlaylistIn.Open(path);
  TPlaylistCloser closer;
  PlaylistIn.ReadLine();
  TEntry entry;
  while (!PlaylistIn.Eof()) {
    ReadNext(entry);
    if (!addLine(TextListLine(entry)))
      return false;
  }
  return true;
}

bool ReadTextLines(const std::string& path,
                   const std::function<bool(std::string_view line)>& addLine) {
  TTextReader file;
  file.Open(path);
  std::string line;
  while (!file.Eof()) {
    file.ReadLine(line);
    if (!addLine(line))
      return false;
  }
  return true;
}
