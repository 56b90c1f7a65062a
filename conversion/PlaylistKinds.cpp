/*
 * Sorts playlists by the extension of their name and gives PLS and XSPF entries the shape of M3U
 * ones. A reader's fields go to TEntryTexts, which keeps them as an info line and a path line, or
 * a path line alone, and runs the entry_parts steps over these. The artist and title views then
 * point into the kept lines, so they last until the same TEntryTexts is filled again.
 */
#include "conversion/PlaylistKinds.h"

#include "conversion/EntryParts.h"

#include "conversion/PlsReader.h"
#include "conversion/XspfReader.h"
#include "platform/Paths.h"

namespace {

// text in store, followed by a block of zeros; the view of the text.
std::string_view Keep(std::string& store, std::string_view text) {
  store.assign(text);
  store.append(TTextReader::Slack, '\0');
  // Taken only after the append, which may move the characters; the size leaves the zeros out.
  return {store.data(), text.size()};
}

// The entry of a path line alone, from its text kept readable.
void ReadPath(std::string_view line, TEntryView& entry) {
  entry_parts::TPathMarks marks = entry_parts::FindPathMarks(line);
  entry_parts::ReadPathLine(line, marks, entry, true);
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

std::string PathTitle(std::string_view path) {
  std::string line;
  TEntryView entry;
  ReadPath(Keep(line, path), entry);
  // Copied out, since the title is a view that may not outlive line.
  return std::string(entry.Title);
}

void TEntryTexts::FromInfo(std::string_view text, std::int32_t seconds, std::string_view path, TEntryView& entry) {
  // 245 seconds and the text "A - B" make "#EXTINF:245,A - B".
  const std::string_view info = Keep(infoLine, "#EXTINF:" + std::to_string(seconds) + "," + std::string(text));
  std::size_t comma, separator;
  entry_parts::FindCommaAndSeparator(info, comma, separator);
  entry_parts::ReadInfoFields(info, comma, separator, entry);
  // A second string holds the path, so that the artist and title views into infoLine stay good.
  const std::string_view pathView = Keep(pathLine, path);
  entry.FileType = entry_parts::LowerFileType(pathView.substr(entry_parts::ExtensionStart(pathView)));
}

void TEntryTexts::FromPath(std::string_view path, TEntryView& entry) { ReadPath(Keep(pathLine, path), entry); }

void TEntryTexts::SetLength(std::int32_t seconds, TEntryView& entry) {
  entry.Length = seconds < 0 ? entry_parts::NoLength : entry_parts::LengthOf(seconds);
}
