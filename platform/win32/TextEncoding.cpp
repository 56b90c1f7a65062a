#include "platform/TextEncoding.h"

#include <windows.h>

#include "platform/Unicode.h"
#include "platform/win32/SystemPaths.h"

// Texts are in the ANSI code page, one byte a character or two in the code
// pages of East Asia; paths are UTF-8, UTF-16 at the system.

bool SystemIsUtf8() { return false; }

bool PathsAreUtf8() { return true; }

bool WindowTextIsUtf8() { return false; }

std::string SystemTextToUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

namespace {

// UTF-16 text in the code page; nothing when a character has no byte there.
std::optional<std::string> WideInCodePage(std::wstring_view text) {
  if (text.empty()) return std::string();
  // A code page of UTF-8 holds everything but a lone surrogate, and takes
  // no other flags.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lost = FALSE;
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr,
                                       utf8 ? nullptr : &lost);
  if (size <= 0 || lost) return std::nullopt;
  std::string result(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, text.data(), length, result.data(), size, nullptr,
                          utf8 ? nullptr : &lost) != size || lost)
    return std::nullopt;
  return result;
}

}  // namespace

std::optional<std::string> Utf8InCodePage(std::string_view text) {
  return WideInCodePage(WidePath(std::string(text)));
}

std::string Utf8ToCodePage(std::string_view text, std::string (*standIn)(char32_t)) {
  if (std::optional<std::string> whole = Utf8InCodePage(text)) return *whole;
  // Character by character, then.
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    const std::size_t length = PathCharAt(text, i, code);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (std::optional<std::string> held = surrogate ? std::nullopt : Utf8InCodePage(text.substr(i, length)))
      result += *held;
    else  // a lone surrogate is no character to name
      result += standIn(surrogate ? 0xFFFD : code);
    i += length;
  }
  return result;
}
