#include "conversion/Reader.h"

#include <charconv>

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

void SetArtist(std::string& artist, std::string_view text) {
  artist.assign(text.empty() ? NoArtist : text);
}

// Fills the artist and title from a path line's file name.
void ReadPathLine(std::string_view line, TEntry& entry) {
  entry.FileType = AsciiLower(ExtractFileExt(line));
  entry.Length.assign(NoLength);
  std::string_view name = ExtractFileName(line);
  long long e = static_cast<long long>(name.size() - ExtractFileExt(name).size()) + 1;
  long long d = static_cast<long long>(Pos(Separator, name));
  if (d == 0) {
    entry.Artist.assign(NoArtist);
    entry.Title.assign(Copy(name, 1, e - 1));
  } else {
    SetArtist(entry.Artist, Copy(name, 1, d - 1));
    entry.Title.assign(Copy(name, d + 3, e - d - 3));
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
  std::string text(std::to_string(seconds / 60));
  std::int32_t rest = seconds % 60;
  char digits[4] = {':', '0'};
  char* end = std::to_chars(digits + (rest < 10 ? 2 : 1), digits + sizeof digits, rest).ptr;
  text.append(digits, end);
  return text;
}

void ReadNext(TEntry& entry) {
  static std::string line;  // kept to reuse its storage from line to line
  PlaylistIn.ReadLine(line);
  if (line.find(InfoMark) == std::string::npos) {
    ReadPathLine(line, entry);
    return;
  }

  std::string_view info = line;
  long long length = static_cast<long long>(info.size());
  long long c = static_cast<long long>(Pos(",", info));
  long long d = static_cast<long long>(Pos(Separator, info));
  if (d == 0) {
    entry.Artist.assign(NoArtist);
    entry.Title.assign(Copy(info, c + 1, length - c));
  } else {
    SetArtist(entry.Artist, Copy(info, c + 1, d - c - 1));
    entry.Title.assign(Copy(info, d + 3, length - d));
  }
  std::int32_t seconds = StrToInt(Copy(info, 9, c - 9));
  if (seconds < 0)
    entry.Length.assign(NoLength);
  else
    entry.Length = GetLengthStr(seconds);

  PlaylistIn.ReadLine(line);
  entry.FileType = AsciiLower(ExtractFileExt(line));
}
