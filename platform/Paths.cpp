/*
 * Takes paths apart as plain text, without asking the system; the extracted views point into the
 * caller's text.
 */
#include "platform/Paths.h"

namespace {

// For "a\b.txt" the result is 2, which both ends the folder part and starts the name; 0 leaves the
// folder empty.
std::size_t LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i;  // 1-based
  return 0;
}

}  // namespace

std::string_view ExtractFileExt(std::string_view path) {
  // The first dot or separator from the end decides.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (path[i - 1] == '.') return path.substr(i - 1);
    if (IsPathSeparator(path[i - 1])) break;
  }
  return {};
}

std::string_view ExtractFileName(std::string_view path) {
  return path.substr(LastSeparator(path));
}

std::string_view ExtractFilePath(std::string_view path) {
  return path.substr(0, LastSeparator(path));
}

// "song.txt" with ".pdf" keeps 8 - 4 characters, giving "song.pdf".
std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::string_view current = ExtractFileExt(path);
  std::string result(path.substr(0, path.size() - current.size()));
  result += ext;
  return result;
}
