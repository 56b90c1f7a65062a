#include "platform/FileHandles.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "platform/FileError.h"
#include "platform/win32/DeviceNames.h"
#include "platform/win32/SystemPaths.h"
#include "platform/win32/WinHandles.h"

namespace {

HANDLE AsHandle(TFileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
DWORD Chunk(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

int LastError() { return static_cast<int>(GetLastError()); }

// Opens path as the mode asks, and only when it is a file on a disk: the
// name of a device or pipe is refused as "access denied" without being
// opened (a pipe's server would take the opening for a client), and
// anything else that opens as no file (a folder, a device the name did not
// tell) is closed again at once, before a byte is read or written. Others
// may read the file meanwhile, but not change it.
int OpenDiskFile(const std::string& path, DWORD access, DWORD disposition, HANDLE& file) {
  file = INVALID_HANDLE_VALUE;
  if (HasNulByte(path)) return ERROR_INVALID_NAME;
  if (NamesNoFile(path)) return ERROR_ACCESS_DENIED;
  const std::wstring name = SystemPath(path);
  // Looking first spares devices the side effects of being opened at all.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE))
    return ERROR_ACCESS_DENIED;
  HANDLE opened = CreateFileW(name.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return LastError();
  if (!IsDiskFile(opened)) {
    CloseHandle(opened);
    return ERROR_ACCESS_DENIED;
  }
  file = opened;
  return 0;
}

// Attributes a new file takes over from the one it is to replace.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A save that was killed before it could move its temporary file into place
// left that file behind. Each save removes those of processes that have
// ended (and of this one, which saves one file at a time); a save still
// running in another process keeps its own.
void RemoveStaleTemps(const std::string& path) {
  const std::size_t split = path.find_last_of("\\:/");
  const std::string folder = split == std::string::npos ? std::string() : path.substr(0, split + 1);
  const std::string file = path.substr(folder.size());
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(SystemPath(path + ".*-*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = PathFromWide(found.cFileName);
    const unsigned long writer = TempFileWriter(name, file);
    if (writer == 0 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    bool ended = writer == GetCurrentProcessId();
    if (!ended) {
      HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(writer));
      if (process) {
        ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        CloseHandle(process);
      } else {
        ended = GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
      }
    }
    if (ended) DeleteFileW(SystemPath(folder + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle) {
  handle = NoFile;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case TOpenMode::Read: break;
    case TOpenMode::CreateWrite: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case TOpenMode::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  HANDLE file;
  if (int code = OpenDiskFile(path, access, disposition, file)) return code;
  handle = reinterpret_cast<TFileHandle>(file);
  return 0;
}

int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got) {
  DWORD done = 0;
  BOOL ok = ReadFile(AsHandle(handle), data, Chunk(size), &done, nullptr);
  got = done;
  if (ok) return 0;
  int code = LastError();
  return code == ERROR_HANDLE_EOF ? 0 : code;
}

int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put) {
  DWORD done = 0;
  BOOL ok = WriteFile(AsHandle(handle), data, Chunk(size), &done, nullptr);
  put = done;
  return ok ? 0 : LastError();
}

int SysFlush(TFileHandle handle) { return FlushFileBuffers(AsHandle(handle)) ? 0 : LastError(); }

int SysTruncate(TFileHandle handle, std::uint64_t size) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(AsHandle(handle), to, nullptr, FILE_BEGIN)) return LastError();
  return SetEndOfFile(AsHandle(handle)) ? 0 : LastError();
}

int SysClose(TFileHandle handle) { return CloseHandle(AsHandle(handle)) ? 0 : LastError(); }

int SysCreateTemp(const std::string& path, TFileHandle& handle, std::string& tempPath) {
  handle = NoFile;
  tempPath.clear();
  if (HasNulByte(path)) return ERROR_INVALID_NAME;
  if (NamesNoFile(path)) return ERROR_ACCESS_DENIED;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  // Some devices (NUL) answer with the attributes of a file, others
  // (a Unix device under Wine) with none at all: what opens is there.
  if (TWinHandle(OpenToAsk(path)).IsOpen()) {
    // The old file must be one the program could have rewritten in place:
    // a read-only file, one held by another program, a folder or a device
    // is refused as opening it for writing would be.
    HANDLE file;
    if (int code = OpenDiskFile(path, GENERIC_WRITE, OPEN_EXISTING, file)) return code;
    CloseHandle(file);
    const DWORD old = GetFileAttributesW(SystemPath(path).c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & KeptAttributes)) attributes = old & KeptAttributes;
  }
  RemoveStaleTemps(path);
  HANDLE file = INVALID_HANDLE_VALUE;
  const auto create = [&file, attributes](const std::string& name) -> int {
    file = CreateFileW(SystemPath(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) return 0;
    const int code = LastError();
    return code == ERROR_ALREADY_EXISTS ? static_cast<int>(ERROR_FILE_EXISTS) : code;
  };
  if (int code = CreateTempFile(path, GetCurrentProcessId(), static_cast<int>(ERROR_FILE_EXISTS),
                                create, tempPath))
    return code;
  handle = reinterpret_cast<TFileHandle>(file);
  return 0;
}

int SysReplace(const std::string& from, const std::string& to) {
  if (HasNulByte(from) || HasNulByte(to)) return ERROR_INVALID_NAME;
  // Written through: the call returns once the move is on the disk.
  return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

int SysRemove(const std::string& path) {
  if (HasNulByte(path)) return ERROR_INVALID_NAME;
  return DeleteFileW(SystemPath(path).c_str()) ? 0 : LastError();
}

std::string FinalPath(const std::string& path) {
  // Links are rare on Windows and a file reached through one is replaced as
  // the link itself; the path stays as it is.
  return path;
}

bool IsDiskFull(int code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }
