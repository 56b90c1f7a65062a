#include "platform/Paths.h"

namespace {

std::size_t LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i;  // 1-based
  return 0;
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string AsciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::size_t Pos(std::string_view what, std::string_view text) {
  std::size_t found = text.find(what);
  return found == std::string_view::npos ? 0 : found + 1;
}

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

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::string_view current = ExtractFileExt(path);
  std::string result(path.substr(0, path.size() - current.size()));
  result += ext;
  return result;
}
