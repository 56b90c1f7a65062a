#include "platform/win32/SystemPaths.h"

#include <windows.h>

#include "platform/Unicode.h"

namespace {

// The longest path in the plain form, as a folder needs it: room for a
// file's short name (8.3) within MAX_PATH.
constexpr std::size_t PlainPathLimit = MAX_PATH - 12;

}  // namespace

// wchar_t is a UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring WidePath(const std::string& path) {
  const std::u16string wide = Utf8ToUtf16(path);
  return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

std::string PathFromWide(std::wstring_view path) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
}

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* start) { return text.rfind(start, 0) == 0; }

// The path joined to the current folder, with "." and ".." taken out and
// "/" turned into "\" as the system does for the plain form; empty when
// the system cannot tell it.
std::wstring WholePath(const std::wstring& path) {
  std::wstring whole(PlainPathLimit, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    if (length == 0) return {};
    if (length < whole.size()) {
      whole.resize(length);
      return whole;
    }
    whole.resize(length);  // the room it asks for, its terminating zero included
  }
}

// The most characters a path can have for the system, its prefix included.
constexpr std::size_t SystemPathLimit = 32767;

std::wstring PrefixedPath(const std::string& path) {
  std::wstring wide = WidePath(path);
  // "\\?\" and "\??\" are taken as they stand; "\\.\" names a device or
  // leads to a volume by its own rules.
  if (wide.empty() || StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\??\\") ||
      StartsWith(wide, L"\\\\.\\"))
    return wide;
  const std::wstring whole = WholePath(wide);
  if (whole.size() < PlainPathLimit) return wide;
  if (StartsWith(whole, L"\\\\?\\") || StartsWith(whole, L"\\\\.\\")) return whole;
  if (StartsWith(whole, L"\\\\")) return L"\\\\?\\UNC\\" + whole.substr(2);
  return L"\\\\?\\" + whole;
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
  std::wstring system = PrefixedPath(path);
  // Longer, the system would take the path cut short, a name other than
  // the one asked for; empty, it names no file at all.
  if (system.size() > SystemPathLimit) return {};
  return system;
}
