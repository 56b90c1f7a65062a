/*
 * Wraps the system's file calls and words their errors. The Sys functions return 0 or an errno
 * value and hand their results back through reference parameters; FileErrorMsg turns such a code,
 * with the path it concerns, into a message.
 */
#include "platform/SystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace {

bool IsFolderMode(unsigned mode) { return (mode & S_IFMT) == S_IFDIR; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && IsFolderMode(info.st_mode);
}

int OpenFlags(TOpenMode mode) {
  switch (mode) {
    case TOpenMode::Read: return O_RDONLY;
    case TOpenMode::CreateWrite: return O_WRONLY | O_CREAT | O_TRUNC;
    case TOpenMode::ReadWrite: return O_RDWR;
    // Unlike CreateWrite, this also lets the new file be read back through the same handle.
    case TOpenMode::CreateRecord: return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

}  // namespace

std::string FileErrorMsg(int code, const std::string& path) {
  switch (code) {
    case ENOENT: {
      // The system reports a missing file and a missing folder on the way
      // alike; tell them apart as the messages do.
      std::string folder(ExtractFilePath(path));
      if (folder.empty() || IsFolder(folder)) return std::string(FileNotFoundMsg);
      return std::string(InvalidFilenameMsg);
    }
    case ENOTDIR:
      return std::string(InvalidFilenameMsg);
    case EMFILE:
    case ENFILE:
      return std::string(TooManyOpenFilesMsg);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return std::string(FileAccessDeniedMsg);
    default:
      return IOErrorMsg(code);
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  // Whatever is not a folder counts, devices and pipes included.
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !IsFolderMode(info.st_mode);
}

std::string ExecutableFolder() {
  std::string path(4096, '\0');
  for (;;) {
    long long length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    // readlink cuts a long path without an error and adds no terminating zero. A result that fills
    // the buffer may therefore be cut, so 4096 bytes returned into 4096 leads to another try with
    // 8192.
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::string(ExtractFilePath(path));
}

int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle) {
  handle = NoFile;
  int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  struct stat info {};
  // Linux opens a folder for reading without complaint, so it is turned away here, with a code
  // that FileErrorMsg words as access denied.
  if (::fstat(fd, &info) == 0 && IsFolderMode(info.st_mode)) {
    ::close(fd);
    return EACCES;
  }
  handle = fd;
  return 0;
}

int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got) {
  long long done;
  // A signal that arrives before any byte is read gives EINTR, and the call is simply made again.
  // Success with got at 0 means the end of the file when size is not 0.
  do done = ::read(static_cast<int>(handle), data, size); while (done < 0 && errno == EINTR);
  got = done < 0 ? 0 : static_cast<std::size_t>(done);
  return done < 0 ? errno : 0;
}

int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put) {
  long long done;
  do done = ::write(static_cast<int>(handle), data, size); while (done < 0 && errno == EINTR);
  // May be less than size even on success; the caller has to write the rest.
  put = done < 0 ? 0 : static_cast<std::size_t>(done);
  return done < 0 ? errno : 0;
}

int SysClose(TFileHandle handle) {
  // Not repeated after EINTR: Linux has released the descriptor by then, and its number may
  // already belong to another file.
  return ::close(static_cast<int>(handle)) == 0 ? 0 : errno;
}

bool IsDiskFull(int code) { return code == ENOSPC; }
