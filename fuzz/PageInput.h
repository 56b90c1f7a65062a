#pragma once

// The playlist part of a page fuzzer input is expanded before it is written,
// so that a few input bytes make songs of hundreds of kilobytes, across the
// buffers of the playlist reader and the page writer. The byte FF starts a
// repetition:
//   FF 00                  one byte FF
//   FF n c0 c1 c2 p1 .. pn the n bytes p1 to pn (n from 1 to 255) repeated
//                          c0 + 256 c1 + 65536 c2 times
// A repetition cut short by the end of the input repeats what there is of
// it, and the playlist stops growing at MaxPlaylist bytes.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxPlaylist = 1 << 20;
inline constexpr char RepeatMark = '\xFF';

inline std::string ExpandPlaylist(std::string_view input) {
  std::string playlist;
  std::size_t at = 0;
  while (at < input.size() && playlist.size() < MaxPlaylist) {
    const char c = input[at++];
    if (c != RepeatMark) {
      playlist += c;
      continue;
    }
    auto next = [&]() -> std::size_t { return at < input.size() ? static_cast<unsigned char>(input[at++]) : 0; };
    const std::size_t length = next();
    if (length == 0) {
      playlist += RepeatMark;
      continue;
    }
    std::size_t count = next();
    count |= next() << 8;
    count |= next() << 16;
    const std::string_view pattern = input.substr(at < input.size() ? at : input.size(), length);
    at += pattern.size();
    for (std::size_t i = 0; i < count && playlist.size() < MaxPlaylist && !pattern.empty(); ++i) playlist += pattern;
  }
  if (playlist.size() > MaxPlaylist) playlist.resize(MaxPlaylist);
  return playlist;
}

// The input bytes that expand to pattern repeated count times.
inline std::string Repeat(std::string_view pattern, std::size_t count) {
  std::string bytes{RepeatMark, static_cast<char>(pattern.size()), static_cast<char>(count & 0xFF),
                    static_cast<char>(count >> 8 & 0xFF), static_cast<char>(count >> 16 & 0xFF)};
  return bytes.append(pattern);
}

// Playlist text as input bytes: each FF written as FF 00.
inline std::string Literal(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    bytes += c;
    if (c == RepeatMark) bytes += '\0';
  }
  return bytes;
}
