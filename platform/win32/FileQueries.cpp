#include "platform/FileQueries.h"

#include <windows.h>

#include "platform/FileError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemPaths.h"
#include "platform/win32/WinHandles.h"

bool FileExists(const std::string& path) {
  // No file name holds a wildcard; the search would take it as a pattern.
  // The "?" of the prefix "\\?\" is none.
  if (path.empty() || HasNulByte(path) || NamesNoFile(path) || HasWildcard(path)) return false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(SystemPath(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  // A name found may still be a link that leads nowhere or to a folder, or
  // a device's name; only what opens as a file on a disk is one.
  TWinHandle file(OpenToAsk(path));
  return file.IsOpen() && IsDiskFile(file.handle);
}

std::string FullPath(const std::string& path) {
  if (path.empty() || HasNulByte(path)) return path;
  // The wide call, which is not held to MAX_PATH characters; the path
  // keeps its plain form, as the user would write it.
  const std::wstring name = WidePath(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()),
                                          full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return PathFromWide(full);
    }
    full.resize(length);  // the room it asks for, its terminating zero included
  }
}

// Windows takes ".." by the name, before it follows any link: the full path
// is the one it opens.
std::string RealPath(const std::string& path) {
  return FullPath(path);
}

bool SameFile(const std::string& a, const std::string& b) {
  TWinHandle first(OpenToAsk(a));
  if (!first.IsOpen()) return false;
  TWinHandle second(OpenToAsk(b));
  if (!second.IsOpen()) return false;
  BY_HANDLE_FILE_INFORMATION one, other;
  return GetFileInformationByHandle(first.handle, &one) &&
         GetFileInformationByHandle(second.handle, &other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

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
  HANDLE file = CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  // A file of that name left behind by an earlier run of the same number
  // shows that the folder takes files.
  return GetLastError() == ERROR_FILE_EXISTS;
}
