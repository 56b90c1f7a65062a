#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/Files.h"
#include "platform/win32/Handles.h"

// On Windows the settings stay beside the program, as they always have: a
// program copied into a folder of one's own can write there.

std::optional<std::uint64_t> FileSize(const std::string& path) {
  TWinHandle file(OpenToAsk(path));
  if (!file.IsOpen()) return std::nullopt;
  if (!IsDiskFile(file.handle)) return UINT64_MAX;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.handle, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool FolderIsWritable(const std::string& folder) {
  if (folder.empty() || HasNulByte(folder)) return false;
  // The read-only mark of a folder says nothing about its files, and rights
  // are a matter of the folder's access list: the only sure answer is a file
  // made there, which goes again when it is closed.
  std::string probe = folder;
  if (probe.back() != '\\' && probe.back() != ':') probe += '\\';
  probe += "tunelark-" + std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  // A file of that name left behind by an earlier run of the same number
  // shows that the folder takes files.
  return GetLastError() == ERROR_FILE_EXISTS;
}

std::string UserConfigFolder() { return {}; }

void MakeFoldersFor(const std::string& path) {
  if (HasNulByte(path)) throw TError(std::string(InvalidFilenameMsg));
  // No folders lead to a device; writing to it is refused.
  if (IsDeviceName(path)) return;
  const auto slash = [&](std::size_t at) { return path.find_first_of("\\/", at); };
  for (std::size_t sep = slash(RootLength(path)); sep != std::string::npos; sep = slash(sep + 1)) {
    const std::string folder = path.substr(0, sep);
    // A drive ("C:") or the root is no folder to make.
    if (folder.empty() || folder.back() == ':' || folder.back() == '\\' || folder.back() == '/') continue;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      RaiseFileError(static_cast<int>(GetLastError()), folder);
  }
}
