#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// A text of the system's code page, or of another (CP_UTF8), in UTF-16 for
// the system's wide calls. Bytes that are not UTF-8 become replacement
// characters.
inline std::wstring WideText(std::string_view text, UINT codePage = CP_ACP) {
  const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}
