#include "platform/Folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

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

// The folder as the program names it; empty when the program's files
// would not fit in it within the longest path the system takes.
std::string FolderPath(const std::wstring& folder) {
  if (folder.empty() || folder.size() + NameRoom >= LongestPath) return {};
  return PathFromWide(folder);
}

}  // namespace

std::string ExecutableFolder() { return FolderPath(ProgramFolderWide()); }

std::string UserConfigFolder() {
  // The folder the system keeps for each user's program settings, which
  // roams with the user's profile; it need not exist yet.
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path);
  std::wstring folder = SUCCEEDED(result) && path ? path : L"";
  CoTaskMemFree(path);
  if (folder.empty()) return {};
  if (folder.back() != L'\\') folder += L'\\';
  return FolderPath(folder);
}

// As the program's title reads, as Windows programs name theirs.
std::string ProgramFolderName(std::string_view title) {
  return std::string(title) + '\\';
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
