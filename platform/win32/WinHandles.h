#pragma once

#include <windows.h>

#include <string>

#include "platform/FileError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemPaths.h"

// Handles of the system that the Windows files share.

// Opens path only to ask about it: no right to read or write is asked for,
// so the file opens even while another program holds it without sharing,
// and a folder opens as well. INVALID_HANDLE_VALUE when nothing is there.
inline HANDLE OpenToAsk(const std::string& path) {
  if (path.empty() || HasNulByte(path) || NamesNoFile(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
