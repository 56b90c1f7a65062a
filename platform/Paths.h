#pragma once

#include <string>
#include <string_view>

// Paths.h has always brought the text helpers along.
#include "platform/TextHelpers.h"
// Which separators this system has: each system answers in its own folder.
#include "SystemPathRules.h"

// The names of files and folders in 8-bit paths, as the program takes them
// apart.

// Path separators: "\" and ":" always; "/" as well where it is the system's.
inline bool IsPathSeparator(char c) {
  return c == '\\' || c == ':' || (SlashSeparatesPaths && c == '/');
}

// The text from the last "." after the last separator to the end, dot included.
std::string_view ExtractFileExt(std::string_view path);
// The text after the last separator.
std::string_view ExtractFileName(std::string_view path);
// The text up to and including the last separator.
std::string_view ExtractFilePath(std::string_view path);
// The path with its extension replaced by ext, or ext appended when it has none.
std::string ChangeFileExt(std::string_view path, std::string_view ext);
