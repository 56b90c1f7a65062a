/*
 * Reads a PLS one line ahead: key lines gather in fields until one arrives that belongs to the
 * next entry, and only then is the finished entry made. That line is stored before ReadEntry
 * returns, so fields carries it over to the next call. MakeEntry empties fields and passes the
 * texts to TEntryTexts, whose copies keep the entry's views good after the strings here are gone.
 */
#include "conversion/PlsReader.h"

#include "platform/FileError.h"
#include "platform/Paths.h"

namespace {

constexpr std::string_view Header = "[PLAYLIST]";

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class TKey { Other, File, Title, Artist, Length };

TKey KeyNamed(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  if (upper == "FILE") return TKey::File;
  if (upper == "TITLE") return TKey::Title;
  if (upper == "ARTIST") return TKey::Artist;
  if (upper == "LENGTH") return TKey::Length;
  return TKey::Other;
}

}  // namespace

bool HasPlsHeader(const std::string& path) {
  TTextReader reader;
  reader.Open(path);
  // No more than the header's length and a byte is needed to tell.
  const std::string_view line = reader.ReadLineHead(Header.size() + 1);
  return AsciiUpper(line) == Header;
}

bool TPlsReader::ReadEntry(TEntryView& entry) {
  while (!PlaylistIn.Eof()) {
    const std::string_view line = PlaylistIn.ReadLineView();
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.starts_with('[')) {
      // Lines of other sections are passed over, though an entry already begun stays in fields
      // across them.
      inPlaylist = AsciiUpper(trimmed) == Header;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inPlaylist || equals == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    // "File012" splits into "File" and "012", and the number then becomes "12"; a key with no
    // digits at its end is skipped.
    std::size_t digits = key.size();
    while (digits > 0 && IsDigit(key[digits - 1])) --digits;
    const TKey kind = KeyNamed(key.substr(0, digits));
    if (kind == TKey::Other || digits == key.size()) continue;
    std::string_view number = key.substr(digits);
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);

    // Split at the first "=" only and not trimmed, so a later "=" and any blanks stay in the
    // value.
    const std::string_view value = line.substr(equals + 1);
    bool TFields::*has = kind == TKey::File    ? &TFields::HasFile
                         : kind == TKey::Title ? &TFields::HasTitle
                         : kind == TKey::Artist ? &TFields::HasArtist
                                                : &TFields::HasLength;
    std::string TFields::*text = kind == TKey::File    ? &TFields::File
                                 : kind == TKey::Title ? &TFields::Title
                                 : kind == TKey::Artist ? &TFields::Artist
                                                        : &TFields::Length;
    // Another number, or a key the entry has already, begins the next one.
    const bool ends = fields.Any && (number != fields.Number || fields.*has);
    // Must come before the assignments below, which would otherwise mix the new line into the
    // entry that ends.
    if (ends) MakeEntry(entry);
    if (!fields.Any) fields.Number.assign(number);
    fields.Any = true;
    fields.*has = true;
    (fields.*text).assign(value);
    if (ends) return true;
  }
  // At the end of the file the last entry is still waiting here; the call after it finds fields
  // empty.
  if (!fields.Any) return false;
  MakeEntry(entry);
  return true;
}

void TPlsReader::MakeEntry(TEntryView& entry) {
  TFields done = std::move(fields);
  // The move leaves the flags set, so fields is reset as a whole, before a malformed length can
  // raise.
  fields = {};
  if (done.HasTitle && !done.Title.empty()) {
    std::int32_t seconds = -1;
    if (done.HasLength) {
      try {
        seconds = StrToInt(done.Length);
      } catch (const TError& error) {
        throw TError(error.what(), PlaylistInIsUtf8());
      }
    }
    const std::string text = done.HasArtist && !done.Artist.empty() ? done.Artist + " - " + done.Title : done.Title;
    texts.FromInfo(text, seconds, done.File, entry);
  } else {
    texts.FromPath(done.File, entry);
  }
}
