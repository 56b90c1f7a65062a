#include "platform/SystemFiles.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/Paths.h"
#include "platform/win32/Handles.h"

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
  if (IsDeviceName(path)) return ERROR_ACCESS_DENIED;
  // Looking first spares devices the side effects of being opened at all.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE))
    return ERROR_ACCESS_DENIED;
  HANDLE opened = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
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

// Room left in a path for the names of the files the program keeps in its
// folder, temporary names included.
constexpr std::size_t NameRoom = 64;

}  // namespace

std::string FileErrorMsg(int code, const std::string& path) {
  if (HasNulByte(path)) return std::string(InvalidFilenameMsg);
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
  // The "?" of the prefix "\\?\" is none.
  if (path.empty() || HasNulByte(path) || IsDeviceName(path) || HasWildcard(path)) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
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
  std::string full(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()),
                                          full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // the room it asks for, its terminating zero included
  }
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

namespace {

// A save that was killed before it could move its temporary file into place
// left that file behind. Each save removes those of processes that have
// ended (and of this one, which saves one file at a time); a save still
// running in another process keeps its own.
void RemoveStaleTemps(const std::string& path) {
  const std::size_t split = path.find_last_of("\\:/");
  const std::string folder = split == std::string::npos ? std::string() : path.substr(0, split + 1);
  const std::string file = path.substr(folder.size());
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + ".*-*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const unsigned long writer = TempFileWriter(found.cFileName, file);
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
    if (ended) DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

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

// The program's folder in the code page the program's file calls take:
// by its own name where the code page can spell it, else by its short name.
std::optional<std::string> ProgramFolderInCodePage(const std::wstring& folder) {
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
  const std::optional<std::string> named = ProgramFolderInCodePage(folder);
  // The program's files must fit beside it within the length the system's
  // "A" calls take.
  if (!named || named->size() + NameRoom >= MAX_PATH) return {};
  return *named;
}

std::string ExecutableFolderTrouble() {
  const std::wstring folder = ProgramFolderWide();
  if (!folder.empty() && !ProgramFolderInCodePage(folder)) return std::string(UnspelledFolderMsg);
  return std::string(NoProgramFolderMsg);
}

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

int SysClose(TFileHandle handle) { return CloseHandle(AsHandle(handle)) ? 0 : LastError(); }

int SysCreateTemp(const std::string& path, TFileHandle& handle, std::string& tempPath) {
  handle = NoFile;
  tempPath.clear();
  if (HasNulByte(path)) return ERROR_INVALID_NAME;
  if (IsDeviceName(path)) return ERROR_ACCESS_DENIED;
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
    const DWORD old = GetFileAttributesA(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & KeptAttributes)) attributes = old & KeptAttributes;
  }
  RemoveStaleTemps(path);
  const std::string stem = path + "." + std::to_string(GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(attempt) + ".tmp";
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const int code = LastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      return code;
    }
    handle = reinterpret_cast<TFileHandle>(file);
    tempPath = std::move(name);
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

int SysReplace(const std::string& from, const std::string& to) {
  if (HasNulByte(from) || HasNulByte(to)) return ERROR_INVALID_NAME;
  // Written through: the call returns once the move is on the disk.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

int SysRemove(const std::string& path) {
  if (HasNulByte(path)) return ERROR_INVALID_NAME;
  return DeleteFileA(path.c_str()) ? 0 : LastError();
}

std::string FinalPath(const std::string& path) {
  // Links are rare on Windows and a file reached through one is replaced as
  // the link itself; the path stays as it is.
  return path;
}

bool IsDiskFull(int code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }
