#pragma once

#include <cstddef>
#include <string>

#include "platform/Files.h"

// The file calls of the operating system, one implementation per system. Each
// answers 0 or the system's own error code; the callers turn codes into the
// program's messages with FileErrorMsg.

enum class TOpenMode {
  Read,         // an existing file, for reading
  CreateWrite,  // created, or emptied when it exists, for writing
  ReadWrite,    // an existing file, for reading and writing (record files)
  CreateRecord  // created or emptied, for reading and writing (record files)
};

// Opens path; a folder is refused as "access denied", as the system refuses
// to open a folder as a file elsewhere.
int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle);
// Reads at most size bytes; got is 0 at the end of the file.
int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got);
// Writes at most size bytes; put says how many the system took.
int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put);
int SysClose(TFileHandle handle);

// The code says that the disk ran out of room.
bool IsDiskFull(int code);
