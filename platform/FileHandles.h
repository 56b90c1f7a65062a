#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// An open file of the system: a descriptor, or a handle on Windows.
using TFileHandle = std::intptr_t;
inline constexpr TFileHandle NoFile = -1;

// The file calls of the operating system, one implementation per system. Each
// answers 0 or the system's own error code; the callers turn codes into the
// program's messages with FileErrorMsg. A path with a NUL byte in it names no
// file: every call refuses it (FileErrorMsg then says "Invalid filename").

enum class TOpenMode {
  Read,         // an existing file, for reading
  CreateWrite,  // created, or emptied when it exists, for writing
  ReadWrite     // an existing file, for reading and writing (record files)
};

// Opens path. Only regular files are opened: a folder, a device, a pipe or a
// socket is refused as "access denied" without waiting for a writer or reader
// at the other end.
int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle);
// Reads at most size bytes; got is 0 at the end of the file.
int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got);
// Writes at most size bytes; put says how many the system took.
int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put);
// Makes sure what was written is on the disk, not only in the system's cache.
int SysFlush(TFileHandle handle);
// Cuts a file opened for writing to its first size bytes and goes on
// writing from there.
int SysTruncate(TFileHandle handle, std::uint64_t size);
int SysClose(TFileHandle handle);

// Opens path as SysOpen does; raises the file error when the system refuses,
// "Invalid filename" for a path with a NUL byte.
TFileHandle OpenFile(const std::string& path, TOpenMode mode);
// Closes the file when it goes out of scope, on every path.
struct TFileCloser {
  TFileHandle handle;
  ~TFileCloser() {
    if (handle != NoFile) SysClose(handle);
  }
};

// Creates a new, empty file for writing in the folder of path under a name of
// its own (tempPath), to be moved over path by SysReplace once it is complete.
// Something already at path must be a regular file that could be written in
// place: a read-only file is refused as it would be when opened for writing,
// anything that is not a regular file as "access denied". The new file takes
// over the permissions of the file it is to replace. Temporary files of path
// that saves killed midway left behind (their processes have ended) are
// removed first.
int SysCreateTemp(const std::string& path, TFileHandle& handle, std::string& tempPath);
// The process that wrote a temporary file "FILE.<pid>-<n>.tmp" of the file
// FILE, as SysCreateTemp names them: 0 when name is no such file.
unsigned long TempFileWriter(std::string_view name, std::string_view file);
// SysCreateTemp's naming on every system: makes the temporary file of path
// for the process under the first free name "PATH.<pid>-<n>.tmp", n from 0
// to 99. create makes the file of a name and returns 0, taken when a file of
// that name is there already, or the error that ends the attempts. Returns
// 0 with the name in tempPath, that error, or taken when every name was.
int CreateTempFile(const std::string& path, unsigned long process, int taken,
                   const std::function<int(const std::string&)>& create, std::string& tempPath);
// Moves the file from over the file to, replacing it in one step: whoever
// looks finds the old file or the new one, never a part of either.
int SysReplace(const std::string& from, const std::string& to);
int SysRemove(const std::string& path);

// The path of the file that path leads to through links; path itself when it
// is no link or leads nowhere.
std::string FinalPath(const std::string& path);

// The code says that the disk ran out of room.
bool IsDiskFull(int code);
