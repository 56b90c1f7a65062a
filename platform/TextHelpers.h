#pragma once

#include <string>
#include <string_view>

// Text helpers on 8-bit strings. Positions count from 1; 0 means "not found".

// Upper- and lower-casing change only the ASCII letters.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// First position of what in text, 0 when it does not occur.
std::size_t Pos(std::string_view what, std::string_view text);

// The characters of text from position start on, at most count of them.
// Inline: the playlist reader takes each entry's texts apart with it.
inline std::string_view Copy(std::string_view text, long long start, long long count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > static_cast<long long>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}
