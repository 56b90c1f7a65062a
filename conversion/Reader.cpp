#include "conversion/Reader.h"

#include <cstring>

#include "conversion/EntryParts.h"
#include "platform/FileError.h"
#include "platform/Paths.h"

TTextReader PlaylistIn;

bool HasUtf8PlaylistName(std::string_view path) {
  const std::string ext = AsciiUpper(ExtractFileExt(path));
  return ext == ".M3U8" || ext == ".XSPF";
}

bool PlaylistInIsUtf8() {
  return PlaylistIn.BeganWithMark() || HasUtf8PlaylistName(PlaylistIn.Path());
}

using namespace entry_parts;

namespace {

// Takes the path line after an info line and fills the entry's file type,
// or leaves it empty when the caller has no use for it.
[[gnu::always_inline]] inline void ReadTypeOfPath(TEntryView& entry, bool withType) {
  // The info line stays readable while its path line is read.
  std::string_view path = PlaylistIn.ReadLineView();
  entry.FileType = withType ? LowerFileType(path.substr(ExtensionStart(path))) : std::string_view(FileTypeText, 0);
}

void ReadInfoLine(std::string_view line, TEntryView& entry, bool withType) {
  std::size_t comma, separator;
  FindCommaAndSeparator(line, comma, separator);
  ReadInfoFields(line, comma, separator, entry);
  ReadTypeOfPath(entry, withType);
}

// Takes the head of a line too long to hold when it is an info line whose
// first comma and separator lie within it: everything but the title is
// known then, and the title is the rest of the line.
[[gnu::cold, gnu::noinline]] bool ReadLongInfoHead(std::string_view head, TEntryView& entry) {
  if (head.find(InfoMark) == std::string_view::npos) return false;
  std::size_t comma, separator;
  FindCommaAndSeparator(head, comma, separator);
  if (comma == 0 || separator == 0) return false;
  ReadInfoFields(head, comma, separator, entry);
  return true;
}

// Out of line, so that the reading of every line does not carry it.
[[gnu::cold, gnu::noinline]] std::string_view JoinLongLine() { return PlaylistIn.JoinLineRest(); }

// An info line that starts with the info mark: the usual "#EXTINF:" digits
// "," are read in one go, anything else by the full rules.
void ReadMarkedInfoLine(std::string_view line, TEntryView& entry, bool withType) {
  if (!ReadPlainInfoLine(line, entry, TSeparatorSearch{})) return ReadInfoLine(line, entry, withType);
  ReadTypeOfPath(entry, withType);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) RaiseNotInteger(text);

  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) RaiseNotInteger(text);
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // More than eight hexadecimal digits, or beyond what a 32-bit magnitude
    // can hold: no later digit can bring it back.
    if (value > 0xFFFFFFFFull) RaiseNotInteger(text);
  }

  std::uint32_t bits;
  if (hex) {
    bits = static_cast<std::uint32_t>(value);
  } else {
    if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) RaiseNotInteger(text);
    bits = static_cast<std::uint32_t>(value);
  }
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

std::string GetLengthStr(std::int32_t seconds) {
  char text[16];
  return std::string(text, FormatLength(text, seconds));
}

bool ReadNextView(TEntryView& entry, bool withType) {
  std::string_view line = PlaylistIn.ReadLineHead(LongLineHead);
  if (PlaylistIn.LineGoesOn()) [[unlikely]] {
    if (ReadLongInfoHead(line, entry)) return false;
    line = JoinLongLine();
  }
  if (StartsWithInfoMark<true>(line)) {
    ReadMarkedInfoLine(line, entry, withType);
    return true;
  }
  TPathMarks marks = FindPathMarks(line);
  if (marks.infoMark)
    ReadInfoLine(line, entry, withType);
  else
    ReadPathLine(line, marks, entry, withType);
  return true;
}

bool ReadTitlePart(std::string_view& part) {
  if (!PlaylistIn.LineGoesOn()) return false;
  part = PlaylistIn.ReadLineRest();
  return true;
}

void ReadEntryEnd(TEntryView& entry, bool withType) { ReadTypeOfPath(entry, withType); }

void ReadNext(TEntry& entry) {
  TEntryView view;
  const bool whole = ReadNextView(view);
  entry.Artist.assign(view.Artist);
  entry.Title.assign(view.Title);
  if (!whole) {
    for (std::string_view part; ReadTitlePart(part);) entry.Title += part;
    ReadEntryEnd(view, true);
  }
  entry.FileType.assign(view.FileType);
  entry.Length.assign(view.Length);
}
