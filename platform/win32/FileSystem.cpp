#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/Files.h"

// On Windows the settings stay beside the program, as they always have: a
// program copied into a folder of one's own can write there.

std::optional<std::uint64_t> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (HasNulByte(path) || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return UINT64_MAX;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FolderIsWritable(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string UserConfigFolder() { return {}; }

void MakeFoldersFor(const std::string& path) {
  if (HasNulByte(path)) throw TError(std::string(InvalidFilenameMsg));
  for (std::size_t sep = path.find('\\'); sep != std::string::npos; sep = path.find('\\', sep + 1)) {
    const std::string folder = path.substr(0, sep);
    // A drive ("C:") or the start of a network path is no folder to make.
    if (folder.empty() || folder.back() == ':' || folder.back() == '\\') continue;
    if (!CreateDirectoryA(folder.c_str(), nullptr)) {
      const DWORD code = GetLastError();
      if (code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED) RaiseFileError(static_cast<int>(code), folder);
    }
  }
}
