#include "conversion/PlaylistKinds.h"

#include "conversion/PlsReader.h"
#include "conversion/XspfReader.h"
#include "platform/Paths.h"

namespace {

constexpr std::string_view NoArtist = "no artist";
constexpr std::string_view NoLength = "N/A";
constexpr std::string_view Separator = " - ";

// text in store, followed by a block of zeros; the view of the text.
std::string_view Keep(std::string& store, std::string_view text) {
  store.assign(text);
  store.append(TTextReader::Slack, '\0');
  return {store.data(), text.size()};
}

}  // namespace

TPlaylistKind PlaylistKindOf(std::string_view path) {
  const std::string ext = AsciiUpper(ExtractFileExt(path));
  if (ext == ".PLS") return TPlaylistKind::Pls;
  if (ext == ".XSPF") return TPlaylistKind::Xspf;
  return TPlaylistKind::M3u;
}

bool IsPlaylistName(std::string_view path) {
  const std::string ext = AsciiUpper(ExtractFileExt(path));
  return ext == ".M3U" || ext == ".M3U8" || ext == ".PLS" || ext == ".XSPF";
}

std::unique_ptr<TEntrySource> OpenEntrySource(TPlaylistKind kind, const std::string& path) {
  if (kind == TPlaylistKind::Xspf) return std::make_unique<TXspfReader>(path);
  return std::make_unique<TPlsReader>();
}

bool HasPlaylistStart(TPlaylistKind kind, const std::string& path) {
  if (kind == TPlaylistKind::Xspf) return HasXspfRoot(path);
  if (kind == TPlaylistKind::Pls) return HasPlsHeader(path);
  return FirstLineIs(path, "#EXTM3U");
}

std::string_view PathTitle(std::string_view path) {
  const std::string_view name = ExtractFileName(path);
  const std::size_t end = name.size() - ExtractFileExt(name).size();
  const std::size_t separator = name.find(Separator);
  if (separator == std::string_view::npos) return name.substr(0, end);
  if (separator + Separator.size() >= end) return {};
  return name.substr(separator + Separator.size(), end - separator - Separator.size());
}

void TEntryTexts::FromInfo(std::string_view text, std::int32_t seconds, std::string_view path, TEntryView& entry) {
  const std::size_t separator = text.find(Separator);
  if (separator == std::string_view::npos) {
    entry.Artist = Keep(artist, NoArtist);
    entry.Title = Keep(title, text);
  } else {
    entry.Artist = Keep(artist, separator ? text.substr(0, separator) : NoArtist);
    entry.Title = Keep(title, text.substr(separator + Separator.size()));
  }
  entry.FileType = Keep(fileType, AsciiLower(ExtractFileExt(path)));
  SetLength(seconds, entry);
}

void TEntryTexts::FromPath(std::string_view path, TEntryView& entry) {
  const std::string_view name = ExtractFileName(path);
  const std::size_t separator = name.find(Separator);
  entry.Artist = Keep(artist, separator == std::string_view::npos || separator == 0 ? NoArtist
                                                                                    : name.substr(0, separator));
  entry.Title = Keep(title, PathTitle(path));
  entry.FileType = Keep(fileType, AsciiLower(ExtractFileExt(path)));
  SetLength(-1, entry);
}

void TEntryTexts::SetLength(std::int32_t seconds, TEntryView& entry) {
  entry.Length = Keep(length, seconds < 0 ? NoLength : std::string_view(GetLengthStr(seconds)));
}
