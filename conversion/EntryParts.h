#pragma once

// The parts of a playlist entry as the reader finds them: the info line's
// marks, the separator, the file type and the length. Shared by the reader
// of single entries and the song loops that read a block's entries in bulk.

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "conversion/Reader.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TextBlocks.h"

namespace entry_parts {

constexpr std::string_view InfoMark = "#EXTINF:";
// A line longer than this may be taken in parts, not held whole.
constexpr std::size_t LongLineHead = std::size_t{1} << 16;
// Texts the reader hands out are followed by readable bytes, as the lines
// of TTextReader are, so that the page writer can copy them in blocks.
constexpr std::size_t Slack = TTextReader::Slack;
constexpr char NoArtistText[16 + Slack] = "no artist";
constexpr char NoLengthText[16 + Slack] = "N/A";
constexpr std::string_view NoArtist(NoArtistText, 9);
constexpr std::string_view NoLength(NoLengthText, 3);

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] inline void RaiseNotInteger(std::string_view text) {
  throw TError("'" + std::string(text) + "' is not a valid integer value");
}

// Padded: a line of the reader, followed by its line break or padding. No
// line shorter than the mark matches all eight bytes then, whatever its
// length.
template <bool Padded = false>
inline bool StartsWithInfoMark(std::string_view line) {
  static_assert(InfoMark.size() == sizeof(std::uint64_t));
  static_assert(Slack >= InfoMark.size());
  if (!Padded && line.size() < InfoMark.size()) return false;
  std::uint64_t start, mark;
  std::memcpy(&start, line.data(), sizeof start);
  std::memcpy(&mark, InfoMark.data(), sizeof mark);
  return start == mark;
}

// A hyphen at index i of text is the middle of a " - ".
inline bool IsSeparatorAt(std::string_view text, std::size_t i) {
  return i > 0 && i + 1 < text.size() && text[i - 1] == ' ' && text[i + 1] == ' ';
}

// First position of " - " in text, 0 when there is none.
inline std::size_t SeparatorPos(std::string_view text) {
#ifdef TUNELARK_SSE2
  for (std::size_t i = 0; i < text.size(); i += TextBlockSize)
    for (unsigned dashes = Matches(LoadBlock(text.data() + i), '-', text.size() - i); dashes; dashes &= dashes - 1) {
      std::size_t at = i + static_cast<std::size_t>(std::countr_zero(dashes));
      if (IsSeparatorAt(text, at)) return at;
    }
#else
  for (std::size_t at = 1; at + 1 < text.size(); ++at)
    if (text[at] == '-' && IsSeparatorAt(text, at)) return at;
#endif
  return 0;
}

// First positions of "," and of " - " in an info line, found in one pass;
// 0 where there is none.
inline void FindCommaAndSeparator(std::string_view line, std::size_t& comma, std::size_t& separator) {
  comma = separator = 0;
#ifdef TUNELARK_SSE2
  for (std::size_t i = 0; i < line.size() && (comma == 0 || separator == 0); i += TextBlockSize) {
    const TTextBlock bytes = LoadBlock(line.data() + i);
    const std::size_t count = line.size() - i;
    if (comma == 0)
      if (unsigned commas = Matches(bytes, ',', count)) comma = i + static_cast<std::size_t>(std::countr_zero(commas)) + 1;
    for (unsigned dashes = separator ? 0 : Matches(bytes, '-', count); dashes; dashes &= dashes - 1) {
      std::size_t at = i + static_cast<std::size_t>(std::countr_zero(dashes));
      if (IsSeparatorAt(line, at)) {
        separator = at;
        break;
      }
    }
  }
#else
  const void* found = std::memchr(line.data(), ',', line.size());
  comma = found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) + 1 : 0;
  separator = SeparatorPos(line);
#endif
}

// What one pass over a line that does not start with the info mark finds:
// whether the mark is elsewhere in it, and where its last separator and
// last dot lie (positions from 1, 0 for none).
struct TPathMarks {
  bool infoMark = false;
  std::size_t separator = 0;
  std::size_t dot = 0;
};

[[gnu::always_inline]] inline TPathMarks FindPathMarks(std::string_view line) {
  TPathMarks marks;
  auto checkMark = [&](std::size_t at) {
    if (!marks.infoMark && StartsWithInfoMark(line.substr(at))) marks.infoMark = true;
  };
#ifdef TUNELARK_SSE2
  for (std::size_t i = 0; i < line.size(); i += TextBlockSize) {
    const TTextBlock bytes = LoadBlock(line.data() + i);
    const std::size_t count = line.size() - i;
    for (unsigned hashes = Matches(bytes, '#', count); hashes; hashes &= hashes - 1)
      checkMark(i + static_cast<std::size_t>(std::countr_zero(hashes)));
    unsigned separators = Matches(bytes, '\\', count) | Matches(bytes, ':', count);
    if (IsPathSeparator('/')) separators |= Matches(bytes, '/', count);
    if (separators) marks.separator = i + 32 - static_cast<std::size_t>(std::countl_zero(separators));
    if (unsigned dots = Matches(bytes, '.', count)) marks.dot = i + 32 - static_cast<std::size_t>(std::countl_zero(dots));
  }
#else
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#') checkMark(i);
    if (IsPathSeparator(line[i])) marks.separator = i + 1;
    if (line[i] == '.') marks.dot = i + 1;
  }
#endif
  return marks;
}

#ifdef TUNELARK_SSE2
// Bit i set where byte i of the block is a path separator.
inline unsigned PathSeparatorMatches(TTextBlock bytes) {
  unsigned separators = Matches(bytes, '\\') | Matches(bytes, ':');
  if (IsPathSeparator('/')) separators |= Matches(bytes, '/');
  return separators;
}
#endif

// Where the extension of path begins (its dot), or path.size() when it has
// none: the rule of ExtractFileExt, taken sixteen bytes at a time, as every
// path line needs it (ExtractFileExt there costs a tenth of the speed).
inline std::size_t ExtensionStart(std::string_view path) {
  std::size_t i = path.size();
#ifdef TUNELARK_SSE2
  // From the end, sixteen bytes at a time, while they lie within the path.
  for (; i >= TextBlockSize; i -= TextBlockSize) {
    const TTextBlock bytes = LoadBlock(path.data() + i - TextBlockSize);
    const unsigned dots = Matches(bytes, '.'), separators = PathSeparatorMatches(bytes);
    if (dots | separators) {
      // The last one decides: std::countl_zero is 32 for no bit at all.
      if (std::countl_zero(dots) < std::countl_zero(separators))
        return i - TextBlockSize + 31 - static_cast<std::size_t>(std::countl_zero(dots));
      return path.size();
    }
  }
#endif
  for (; i > 0; --i) {
    if (path[i - 1] == '.') return i - 1;
    if (IsPathSeparator(path[i - 1])) break;
  }
  return path.size();
}

// The reused storage of the texts the reader makes itself.
inline char FileTypeText[48 + Slack];
inline std::string LongFileTypeText;
inline char LengthText[16 + Slack];

// Longer extensions, and every one without the vector code.
inline std::string_view LowerLongFileType(std::string_view extension) {
  char* text = FileTypeText;
  if (extension.size() > 48) {
    LongFileTypeText.assign(extension.size() + Slack, '\0');
    text = LongFileTypeText.data();
  }
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = extension[i];
    text[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return {text, extension.size()};
}

inline std::string_view LowerFileType(std::string_view extension) {
#ifdef TUNELARK_SSE2
  // From one to sixteen bytes; an empty extension may point nowhere.
  if (extension.size() - 1 < TextBlockSize) {
    // The extension is readable a block past its end, as the line it is in.
    StoreBlock(FileTypeText, LowerAscii(LoadBlock(extension.data())));
    return {FileTypeText, extension.size()};
  }
#endif
  if (extension.empty()) return {FileTypeText, 0};
  return LowerLongFileType(extension);
}

// "00" to "59", the seconds of a length.
constexpr char SecondsDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930"
    "31323334353637383940414243444546474849505152535455565758596061";

inline std::size_t FormatLength(char* text, std::int32_t seconds) {
  const std::int32_t minutes = seconds / 60, rest = seconds % 60;
  char* end = minutes < 10 ? (*text = static_cast<char>('0' + minutes), text + 1)
                           : std::to_chars(text, text + 11, minutes).ptr;
  *end = ':';
  std::memcpy(end + 1, SecondsDigits + 2 * rest, 2);
  return static_cast<std::size_t>(end + 3 - text);
}

// The lengths of songs under ten minutes, "0:00" to "9:59", four bytes each
// and a block to spare after the last: most songs take theirs from here.
constexpr std::size_t ShortLengthCount = 600;
constexpr auto ShortLengths = [] {
  std::array<char, 4 * ShortLengthCount + Slack> texts{};
  for (std::size_t seconds = 0; seconds < ShortLengthCount; ++seconds) {
    char* text = texts.data() + 4 * seconds;
    text[0] = static_cast<char>('0' + seconds / 60);
    text[1] = ':';
    text[2] = static_cast<char>('0' + seconds % 60 / 10);
    text[3] = static_cast<char>('0' + seconds % 10);
  }
  return texts;
}();

// The length text of a duration of no less than zero seconds.
[[gnu::always_inline]] inline std::string_view LengthOf(std::int32_t seconds) {
  if (static_cast<std::uint32_t>(seconds) < ShortLengthCount)
    return {ShortLengths.data() + 4 * static_cast<std::size_t>(seconds), 4};
  return {LengthText, FormatLength(LengthText, seconds)};
}

// A duration that is not plain digits, by the full rules. The error of a
// malformed one quotes the playlist's text, UTF-8 when the playlist is.
inline std::int32_t ReadOtherDuration(std::string_view text) {
  try {
    return StrToInt(text);
  } catch (const TError& error) {
    throw TError(error.what(), PlaylistInIsUtf8());
  }
}

// The duration: plain digits directly, anything else by the full rules.
inline std::int32_t ReadDuration(std::string_view text) {
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return ReadOtherDuration(text);
      value = value * 10 + (c - '0');
    }
    return value;
  }
  return ReadOtherDuration(text);
}

// The first " - " at or after index from (from > 0), 0 when there is none:
// the place of its hyphen. With SSE2 sixteen places a step, each place
// tested for the blank, the hyphen and the blank at once.
[[gnu::always_inline]] inline std::size_t SeparatorFrom(std::string_view text, std::size_t from) {
#ifdef TUNELARK_SSE2
  // i is where a separator's first blank may stand; its last one must lie
  // within the text, and the blocks read from i + 2 lie within its padding.
  // The first one found may lie past the text's end, in its padding; then
  // none lies within it.
  static_assert(Slack >= TextBlockSize + 2);
  const char* const at = text.data();
  for (std::size_t i = from - 1; i + 2 < text.size(); i += TextBlockSize) {
    const unsigned starts =
        Matches(LoadBlock(at + i), ' ') & Matches(LoadBlock(at + i + 1), '-') & Matches(LoadBlock(at + i + 2), ' ');
    if (starts) {
      const std::size_t start = i + static_cast<std::size_t>(std::countr_zero(starts));
      return start + 2 < text.size() ? start + 1 : 0;
    }
  }
  return 0;
#else
  std::size_t at = SeparatorPos(text.substr(from - 1));
  return at ? at + from - 1 : 0;
#endif
}

// The file type of the path line text[start, end), lowered, by the rule of
// ExtensionStart: most extensions lie within the last sixteen bytes of the
// line, which one block read back from its end tells. The text is readable
// from text on.
inline std::string_view FileTypeAtLineEnd(const char* text, std::size_t start, std::size_t end) {
#ifdef TUNELARK_SSE2
  if (end >= TextBlockSize) {
    const TTextBlock bytes = LoadBlock(text + end - TextBlockSize);
    const std::size_t length = end - start;
    // The bytes of the line: the block's last length ones, or all of them.
    const unsigned within = length >= TextBlockSize ? 0xFFFFu : 0xFFFFu & (0xFFFFu << (TextBlockSize - length));
    const unsigned dots = Matches(bytes, '.') & within;
    const unsigned separators = PathSeparatorMatches(bytes) & within;
    // The last one decides; bit_width is one past a bit's place, 0 for none.
    const int lastDot = std::bit_width(dots), lastSeparator = std::bit_width(separators);
    if (lastDot > lastSeparator) {
      StoreBlock(FileTypeText, LowerAscii(bytes));
      const std::size_t dot = static_cast<std::size_t>(lastDot - 1);
      return {FileTypeText + dot, TextBlockSize - dot};
    }
    if (lastSeparator > 0 || length <= TextBlockSize) return {FileTypeText, 0};
  }
#endif
  const std::string_view path(text + start, end - start);
  return LowerFileType(path.substr(ExtensionStart(path)));
}

// The artist, title and length of an info line, from the places of its
// first comma and first separator.
inline void ReadInfoFields(std::string_view line, std::size_t comma, std::size_t separator, TEntryView& entry) {
  long long length = static_cast<long long>(line.size());
  long long c = static_cast<long long>(comma), d = static_cast<long long>(separator);
  if (d == 0) {
    entry.Artist = NoArtist;
    entry.Title = Copy(line, c + 1, length - c);
  } else {
    std::string_view artist = Copy(line, c + 1, d - c - 1);
    entry.Artist = artist.empty() ? NoArtist : artist;
    entry.Title = Copy(line, d + 3, length - d);
  }
  std::int32_t seconds = ReadDuration(Copy(line, 9, c - 9));
  entry.Length = seconds < 0 ? NoLength : LengthOf(seconds);
}

// The usual info line, "#EXTINF:" with one to nine digits and the first
// comma, read in one go: its artist and title, and its duration into
// seconds; false for any other, which the full rules read. search.Separator
// finds the first " - " as SeparatorFrom does: TSeparatorSearch, or a song
// loop's own.
template <class TSearch>
[[gnu::always_inline]] inline bool ReadPlainInfoFields(std::string_view line, TEntryView& entry, std::int32_t& seconds,
                                                       const TSearch& search) {
  const std::size_t size = line.size();
  const char* const text = line.data();
  std::size_t k = InfoMark.size();
  std::int32_t value = 0;
  // Up to nine digits, which the line's block to spare keeps readable even
  // where the line ends first: digits read past its end send it to the
  // full rules, as k is then no comma's place within the line.
  static_assert(Slack >= 9);
  for (unsigned digit; k < InfoMark.size() + 9 && (digit = static_cast<unsigned char>(text[k]) - unsigned{'0'}) < 10; ++k)
    value = value * 10 + static_cast<std::int32_t>(digit);
  if (k == InfoMark.size() || k >= size || text[k] != ',') return false;
  seconds = value;
  // The comma is the first one: only digits lie between the mark and it.
  const std::size_t separator = search.Separator(line, k + 1);
  // The comma lies within the line, and the separator's closing blank too:
  // the texts need no bounds checks.
  if (separator == 0) {
    entry.Artist = NoArtist;
    entry.Title = {text + k + 1, size - (k + 1)};
  } else {
    entry.Artist = separator - 1 > k + 1 ? std::string_view(text + k + 1, separator - 1 - (k + 1)) : NoArtist;
    entry.Title = {text + separator + 2, size - (separator + 2)};
  }
  return true;
}

// The same, with the length's text.
template <class TSearch>
[[gnu::always_inline]] inline bool ReadPlainInfoLine(std::string_view line, TEntryView& entry, const TSearch& search) {
  std::int32_t seconds;
  if (!ReadPlainInfoFields(line, entry, seconds, search)) return false;
  entry.Length = LengthOf(seconds);
  return true;
}

struct TSeparatorSearch {
  [[gnu::always_inline]] std::size_t Separator(std::string_view text, std::size_t from) const {
    return SeparatorFrom(text, from);
  }
};

// Fills the entry from a path line's file name.
[[gnu::always_inline]] inline void ReadPathLine(std::string_view line, const TPathMarks& marks, TEntryView& entry, bool withType) {
  std::size_t dot = marks.dot > marks.separator ? marks.dot - 1 : line.size();
  entry.FileType = withType ? LowerFileType(line.substr(dot)) : std::string_view(FileTypeText, 0);
  entry.Length = NoLength;
  std::string_view name = line.substr(marks.separator);
  long long e = static_cast<long long>(dot - marks.separator) + 1;
  long long d = static_cast<long long>(SeparatorPos(name));
  if (d == 0) {
    entry.Artist = NoArtist;
    entry.Title = Copy(name, 1, e - 1);
  } else {
    std::string_view artist = Copy(name, 1, d - 1);
    entry.Artist = artist.empty() ? NoArtist : artist;
    entry.Title = Copy(name, d + 3, e - d - 3);
  }
}

}  // namespace entry_parts
