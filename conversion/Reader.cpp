#include "conversion/Reader.h"

#include <charconv>
#include <cstring>

#include "platform/Paths.h"

TTextReader PlaylistIn;

namespace {

constexpr std::string_view InfoMark = "#EXTINF:";
constexpr std::string_view Separator = " - ";
constexpr std::string_view NoArtist = "no artist";
constexpr std::string_view NoLength = "N/A";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  throw TError("'" + std::string(text) + "' is not a valid integer value");
}

// copy(text, start, count) with positions from 1: at most count characters
// from position start on, none when count is not positive.
std::string_view CopyText(std::string_view text, std::size_t start, long long count) {
  if (count <= 0 || start > text.size()) return {};
  return text.substr(start - 1, static_cast<std::size_t>(count));
}

// First position of " - " in text, 0 when there is none. The hyphen is
// looked for, being rarer than the blank.
std::size_t SeparatorPos(std::string_view text) {
  const char* first = text.data();
  const char* stop = first + text.size();
  for (const char* at = first + 1; at + 1 < stop; ++at) {
    at = static_cast<const char*>(std::memchr(at, '-', static_cast<std::size_t>(stop - 1 - at)));
    if (!at) break;
    if (at[-1] == ' ' && at[1] == ' ') return static_cast<std::size_t>(at - first);
  }
  return 0;
}

bool IsInfoLine(std::string_view line) {
  if (line.starts_with(InfoMark)) return true;
  const char* first = line.data();
  const char* stop = first + line.size();
  for (const char* at = first; stop - at >= static_cast<std::ptrdiff_t>(InfoMark.size()); ++at) {
    at = static_cast<const char*>(std::memchr(at, '#', static_cast<std::size_t>(stop - at)));
    if (!at) return false;
    if (std::string_view(at, static_cast<std::size_t>(stop - at)).starts_with(InfoMark)) return true;
  }
  return false;
}

// Where the extension of path begins (its dot), or path.size() when it has none.
std::size_t ExtensionStart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (path[i - 1] == '.') return i - 1;
    if (IsPathSeparator(path[i - 1])) break;
  }
  return path.size();
}

// Where the file name begins: after the last separator before stop.
std::size_t NameStart(std::string_view path, std::size_t stop) {
  for (std::size_t i = stop; i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i;
  return 0;
}

// The reused storage of the texts the reader makes itself.
std::string FileTypeText;
char LengthText[16];

std::string_view LowerFileType(std::string_view extension) {
  FileTypeText.assign(extension);
  for (char& c : FileTypeText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return FileTypeText;
}

std::size_t FormatLength(char* text, std::int32_t seconds) {
  char* end = std::to_chars(text, text + 11, seconds / 60).ptr;
  std::int32_t rest = seconds % 60;
  *end++ = ':';
  *end++ = static_cast<char>('0' + rest / 10);
  *end++ = static_cast<char>('0' + rest % 10);
  return static_cast<std::size_t>(end - text);
}

// The duration: plain digits directly, anything else by the full rules.
std::int32_t ReadDuration(std::string_view text) {
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return StrToInt(text);
      value = value * 10 + (c - '0');
    }
    return value;
  }
  return StrToInt(text);
}

// Fills the artist and title from a path line's file name.
void ReadPathLine(std::string_view line, TEntryView& entry) {
  std::size_t dot = ExtensionStart(line);
  entry.FileType = LowerFileType(line.substr(dot));
  entry.Length = NoLength;
  std::size_t nameStart = NameStart(line, dot);
  std::string_view name = line.substr(nameStart);
  long long e = static_cast<long long>(dot - nameStart) + 1;
  long long d = static_cast<long long>(SeparatorPos(name));
  if (d == 0) {
    entry.Artist = NoArtist;
    entry.Title = CopyText(name, 1, e - 1);
  } else {
    std::string_view artist = CopyText(name, 1, d - 1);
    entry.Artist = artist.empty() ? NoArtist : artist;
    entry.Title = CopyText(name, static_cast<std::size_t>(d + 3), e - d - 3);
  }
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

void ReadNextView(TEntryView& entry) {
  std::string_view line = PlaylistIn.ReadLineView();
  if (!IsInfoLine(line)) {
    ReadPathLine(line, entry);
    return;
  }

  long long length = static_cast<long long>(line.size());
  const void* comma = std::memchr(line.data(), ',', line.size());
  long long c = comma ? static_cast<const char*>(comma) - line.data() + 1 : 0;
  long long d = static_cast<long long>(SeparatorPos(line));
  if (d == 0) {
    entry.Artist = NoArtist;
    entry.Title = CopyText(line, static_cast<std::size_t>(c + 1), length - c);
  } else {
    std::string_view artist = CopyText(line, static_cast<std::size_t>(c + 1), d - c - 1);
    entry.Artist = artist.empty() ? NoArtist : artist;
    entry.Title = CopyText(line, static_cast<std::size_t>(d + 3), length - d);
  }
  std::int32_t seconds = ReadDuration(CopyText(line, 9, c - 9));
  entry.Length = seconds < 0 ? NoLength : std::string_view(LengthText, FormatLength(LengthText, seconds));

  // The info line stays readable while its path line is read.
  std::string_view path = PlaylistIn.ReadLineView();
  entry.FileType = LowerFileType(path.substr(ExtensionStart(path)));
}

void ReadNext(TEntry& entry) {
  TEntryView view;
  ReadNextView(view);
  entry.Artist.assign(view.Artist);
  entry.Title.assign(view.Title);
  entry.FileType.assign(view.FileType);
  entry.Length.assign(view.Length);
}
