/*
 * Loads and saves whole records of fixed size. A save fills a temporary file, flushes and closes
 * it, and only then moves it over the target; a failure on the way removes it and passes the error
 * on.
 */
#include "platform/RecordFile.h"

#include <utility>

#include "platform/FileError.h"
#include "platform/FileHandles.h"

void ReadRecordFile(const std::string& path, void* record, std::size_t size) {
  TFileCloser file{OpenFile(path, TOpenMode::ReadWrite)};
  auto* bytes = static_cast<char*>(record);
  std::size_t done = 0;
  while (done < size) {
    std::size_t got;
    if (int code = SysRead(file.handle, bytes + done, size - done, got)) RaiseFileError(code, path);
    if (got == 0) throw TError(std::string(ReadBeyondEndMsg));
    done += got;
  }
}

void WriteRecordFile(const std::string& path, const void* record, std::size_t size) {
  if (HasNulByte(path)) RaiseInvalidFilename();
  const std::string target = FinalPath(path);
  std::string temp;
  TFileCloser file{NoFile};
  // Outside the try block, since a failed creation leaves nothing to remove.
  if (int code = SysCreateTemp(target, file.handle, temp)) RaiseFileError(code, target);
  try {
    std::size_t put;
    int code = SysWrite(file.handle, record, size, put);
    if (code && !IsDiskFull(code)) RaiseFileError(code, target);
    // A short write without an error code also counts as a full disk.
    if (code || put < size) throw TError(std::string(DiskFullMsg));
    // Only a complete file on the disk may take the old one's place.
    code = SysFlush(file.handle);
    // The handle is cleared before the result is known, so the handler below cannot close it
    // twice.
    if (!code) code = SysClose(std::exchange(file.handle, NoFile));
    if (!code) code = SysReplace(temp, target);
    if (IsDiskFull(code)) throw TError(std::string(DiskFullMsg));
    if (code) RaiseFileError(code, target);
  } catch (...) {
    if (file.handle != NoFile) SysClose(std::exchange(file.handle, NoFile));
    SysRemove(temp);
    throw;
  }
}
