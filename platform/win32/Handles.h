#pragma once

#include <windows.h>

#include <string>

#include "platform/Files.h"

// Small pieces the Windows files share.

// A name that leads to a device rather than to a file on a disk, told from
// the name alone so that nothing is opened: every form of the system's device
// and object names ("\\.\pipe\x", "//./pipe/x", "\??\PIPE\x",
// "\\.\GLOBALROOT\Device\NamedPipe\x", "\\.\COM1"), a network path to the
// pipes or mailslots of a server, and the reserved names (CON, NUL, COM1 and
// the rest) with any extension in any folder. "\\?\C:\x" and
// "\\?\UNC\server\share\x" name files.
bool IsDeviceName(const std::string& path);

// A "*" or "?" in path, outside the prefix "\\?\" or "\??\": no file's name
// holds one.
bool HasWildcard(const std::string& path);

// How much of path comes before its first folder: the drive and its root
// ("C:\"), the prefix with its drive or volume ("\\?\C:\"), or a network
// path's server and share ("\\server\share\", "\\?\UNC\server\share\").
std::size_t RootLength(const std::string& path);

// Opens path only to ask about it: no right to read or write is asked for,
// so the file opens even while another program holds it without sharing,
// and a folder opens as well. INVALID_HANDLE_VALUE when nothing is there.
inline HANDLE OpenToAsk(const std::string& path) {
  if (path.empty() || HasNulByte(path) || IsDeviceName(path)) return INVALID_HANDLE_VALUE;
  return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The handle is a file on a disk: no folder, no device (NUL, CON, COM1)
// and no pipe.
inline bool IsDiskFile(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Closes a handle when it goes out of scope.
struct TWinHandle {
  HANDLE handle;
  explicit TWinHandle(HANDLE h) : handle(h) {}
  TWinHandle(const TWinHandle&) = delete;
  TWinHandle& operator=(const TWinHandle&) = delete;
  ~TWinHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
};
