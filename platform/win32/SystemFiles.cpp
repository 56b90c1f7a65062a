#include "platform/SystemFiles.h"

#include <windows.h>

#include <algorithm>

#include "platform/Paths.h"

namespace {

HANDLE AsHandle(TFileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
DWORD Chunk(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

int LastError() { return static_cast<int>(GetLastError()); }

}  // namespace

std::string FileErrorMsg(int code, const std::string&) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return std::string(FileNotFoundMsg);
    case ERROR_PATH_NOT_FOUND: return std::string(InvalidFilenameMsg);
    case ERROR_TOO_MANY_OPEN_FILES: return std::string(TooManyOpenFilesMsg);
    case ERROR_ACCESS_DENIED: return std::string(FileAccessDeniedMsg);
    default: return IOErrorMsg(code);
  }
}

bool FileExists(const std::string& path) {
  // No file name holds a wildcard; the search would take it as a pattern.
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ExecutableFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A name that filled the whole buffer may have been cut.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::string(ExtractFilePath(path));
}

int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle) {
  handle = NoFile;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case TOpenMode::Read: break;
    case TOpenMode::CreateWrite: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case TOpenMode::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    case TOpenMode::CreateRecord: access = GENERIC_READ | GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
  }
  // Others may read the file meanwhile, but not change it.
  HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    return ERROR_ACCESS_DENIED;
  }
  handle = reinterpret_cast<TFileHandle>(file);
  return 0;
}

int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got) {
  DWORD done = 0;
  BOOL ok = ReadFile(AsHandle(handle), data, Chunk(size), &done, nullptr);
  got = done;
  if (ok) return 0;
  int code = LastError();
  // The writing end of a pipe closed: the end of the input.
  return code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE ? 0 : code;
}

int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put) {
  DWORD done = 0;
  BOOL ok = WriteFile(AsHandle(handle), data, Chunk(size), &done, nullptr);
  put = done;
  return ok ? 0 : LastError();
}

int SysClose(TFileHandle handle) { return CloseHandle(AsHandle(handle)) ? 0 : LastError(); }

bool IsDiskFull(int code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }
