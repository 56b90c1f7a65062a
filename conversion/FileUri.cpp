/*
 * Turns a playlist location into a path: the server name is split off before percent-decoding,
 * while drive letters and separators are handled after it, so escaped ones count there too.
 */
#include "conversion/FileUri.h"

#include "platform/Paths.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" as the byte XX; a "%" without two hexadecimal digits stays.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int high, low;
    // The bound leaves a cut-off "%4" at the end as it is, and && sets both digits before their
    // use: "%2F" gives 2 * 16 + 15 = 47, a slash.
    if (text[i] == '%' && i + 2 < text.size() && (high = HexValue(text[i + 1])) >= 0 &&
        (low = HexValue(text[i + 2])) >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string LocationPath(std::string_view location) {
  constexpr std::string_view Scheme = "FILE:";
  if (location.size() < Scheme.size() || AsciiUpper(location.substr(0, Scheme.size())) != Scheme)
    return std::string(location);
  std::string_view rest = location.substr(Scheme.size());
  std::string server;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    // Without a slash, npos makes all of rest the host and the path empty.
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && AsciiUpper(host) != "LOCALHOST") server = "//" + PercentDecoded(host);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  std::string path = PercentDecoded(rest);
  // "/C:/..." (or the older "/C|/...") is a drive's path.
  if (server.empty() && path.size() >= 3 && path[0] == '/' && IsLetter(path[1]) && (path[2] == ':' || path[2] == '|')) {
    // The erase moves the letter to index 0, so "/C|/x" becomes "C|/x", then "C:/x".
    path.erase(0, 1);
    path[1] = ':';
  }
  // Inserted before the loop so that Windows gets backslashes in the server part too.
  path.insert(0, server);
#ifdef _WIN32
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}
