#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextReader.h"

// One song of the playlist as display texts.
struct TEntry {
  std::string Artist;
  std::string Title;
  std::string FileType;
  std::string Length;
};

// One song as views: the artist and title into the playlist's lines, the
// file type and length into the reader's own storage. Valid until the next
// entry is read.
struct TEntryView {
  std::string_view Artist;
  std::string_view Title;
  std::string_view FileType;
  std::string_view Length;
};

// The playlist being read; opened by the command that reads it.
extern TTextReader PlaylistIn;

// Whether a playlist's name says its text is UTF-8: ".m3u8" or ".xspf", in
// any letter case.
bool HasUtf8PlaylistName(std::string_view path);
// Whether the text of the playlist PlaylistIn opened last is UTF-8: by its
// name, or by the byte-order mark it began with. Known once reading has
// begun, and still after the playlist is closed.
bool PlaylistInIsUtf8();

// Reads the next entry from PlaylistIn: an info line and its path line, or a
// path line alone. Raises "'%s' is not a valid integer value" for a malformed
// duration. Callers test PlaylistIn.Eof() before each call.
void ReadNext(TEntry& entry);
// The same, without copying the texts. Without withType the file type is
// left empty, and the path line after an info line is only passed over.
// An info line too long to hold whose artist and length are known from its
// first part is not held whole: the entry then has only the first part of
// its title and the result is false; ReadTitlePart gives the rest and
// ReadEntryEnd the file type. Otherwise the result is true.
bool ReadNextView(TEntryView& entry, bool withType = true);
// The next part of a title that goes on; false once it has ended.
bool ReadTitlePart(std::string_view& part);
// After the last part of the title: the path line.
void ReadEntryEnd(TEntryView& entry, bool withType);

// Minutes, a colon and two-digit seconds: 245 gives "4:05".
std::string GetLengthStr(std::int32_t seconds);

// Reads text as a 32-bit signed integer: leading blanks, one sign, decimal or
// hexadecimal ("$", "0x", "x") digits, nothing after them.
std::int32_t StrToInt(std::string_view text);
