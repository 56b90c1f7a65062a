#include "platform/Folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <optional>

#include "platform/FileError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemPaths.h"

// A program copied into a folder of one's own keeps its settings beside
// itself; an installed one keeps each user's in their roaming application
// data folder (%APPDATA%).

namespace {

// Room left in a path for the names of the files the program keeps in its
// folder, temporary names included.
constexpr std::size_t NameRoom = 64;
// The longest path the system takes, in the form "\\?\C:\...".
constexpr std::size_t LongestPath = 32767;

// The text in the system's code page; nothing when a character has no byte
// there (the code page would put a "?" or a look-alike in its place).
std::optional<std::string> InCodePage(const std::wstring& text) {
  if (text.empty()) return std::string();
  // A code page of UTF-8 spells everything, and takes no such flags.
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

// The folder of the running program as the system names it, ending in a
// separator; empty when it cannot tell.
std::wstring ProgramFolderWide() {
  // The longest path the system can give is 32767 characters.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A name that filled the whole buffer may have been cut.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() > 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// The folder's short name (its 8.3 name in each part), which the system
// makes of characters every code page has; empty where the disk keeps none.
std::wstring ShortName(const std::wstring& folder) {
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = GetShortPathNameW(folder.c_str(), name.data(), static_cast<DWORD>(name.size()));
  if (length >= name.size()) {
    name.resize(length);
    length = GetShortPathNameW(folder.c_str(), name.data(), static_cast<DWORD>(name.size()));
  }
  if (length == 0 || length >= name.size()) return {};
  name.resize(length);
  return name;
}

// A folder in the code page the program's file calls take: by its own name
// where the code page can spell it, else by its short name.
std::optional<std::string> FolderInCodePage(const std::wstring& folder) {
  if (std::optional<std::string> named = InCodePage(folder)) return named;
  const std::wstring shortName = ShortName(folder);
  if (shortName.empty()) return std::nullopt;
  return InCodePage(shortName);
}

constexpr std::string_view UnspelledFolderMsg =
    "The program's folder has a name that this system's code page cannot spell, and no short "
    "name";

}  // namespace

std::string ExecutableFolder() {
  const std::wstring folder = ProgramFolderWide();
  if (folder.empty()) return {};
  const std::optional<std::string> named = FolderInCodePage(folder);
  // The program's files must fit beside it within the longest path the
  // system takes.
  if (!named || named->size() + NameRoom >= LongestPath) return {};
  return *named;
}

std::string ExecutableFolderTrouble() {
  const std::wstring folder = ProgramFolderWide();
  if (!folder.empty() && !FolderInCodePage(folder)) return std::string(UnspelledFolderMsg);
  return std::string(NoProgramFolderMsg);
}

std::string UserConfigFolder() {
  // The folder the system keeps for each user's program settings, which
  // roams with the user's profile; it need not exist yet.
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path);
  std::wstring folder = SUCCEEDED(result) && path ? path : L"";
  CoTaskMemFree(path);
  if (folder.empty()) return {};
  if (folder.back() != L'\\') folder += L'\\';
  const std::optional<std::string> named = FolderInCodePage(folder);
  if (!named || named->size() + NameRoom >= LongestPath) return {};
  return *named;
}

void MakeFoldersFor(const std::string& path) {
  if (HasNulByte(path)) RaiseInvalidFilename();
  // No folders lead to a device or a stream; writing to it is refused.
  if (NamesNoFile(path)) return;
  const auto slash = [&](std::size_t at) { return path.find_first_of("\\/", at); };
  for (std::size_t sep = slash(RootLength(path)); sep != std::string::npos; sep = slash(sep + 1)) {
    const std::string folder = path.substr(0, sep);
    // A drive ("C:") or the root is no folder to make.
    if (folder.empty() || folder.back() == ':' || folder.back() == '\\' || folder.back() == '/') continue;
    const std::wstring name = SystemPath(folder);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!CreateDirectoryW(name.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      RaiseFileError(static_cast<int>(GetLastError()), folder);
  }
}
