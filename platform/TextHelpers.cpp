/*
 * Changes case by ASCII ranges, whatever the locale, and turns a search result into a position
 * counted from 1.
 */
#include "platform/TextHelpers.h"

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
  // An empty what gives 1, even in an empty text.
  return found == std::string_view::npos ? 0 : found + 1;
}
