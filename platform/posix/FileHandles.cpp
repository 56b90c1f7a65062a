#include "platform/FileHandles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"

namespace {

bool IsFileMode(unsigned mode) { return (mode & S_IFMT) == S_IFREG; }

int OpenFlags(TOpenMode mode) {
  switch (mode) {
    case TOpenMode::Read: return O_RDONLY;
    case TOpenMode::CreateWrite: return O_WRONLY | O_CREAT | O_TRUNC;
    case TOpenMode::ReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

// Opens without waiting: a pipe opened for reading would wait for a writer,
// and one opened for writing for a reader. Anything but a regular file is
// closed again at once, before a byte is read or written.
int OpenRegular(const std::string& path, int flags, mode_t permissions, int& fd) {
  fd = -1;
  if (HasNulByte(path)) return EINVAL;
  // Looking first spares devices the side effects of being opened at all.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !IsFileMode(info.st_mode)) return EACCES;
  int opened;
  do opened = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions);
  while (opened < 0 && errno == EINTR);
  // ENXIO: a pipe that nobody reads, or a device without its driver.
  if (opened < 0) return errno == ENXIO ? EACCES : errno;
  if (::fstat(opened, &info) != 0 || !IsFileMode(info.st_mode)) {
    ::close(opened);
    return EACCES;
  }
  const int status = ::fcntl(opened, F_GETFL);
  if (status == -1 || ::fcntl(opened, F_SETFL, status & ~O_NONBLOCK) == -1) {
    const int code = errno;
    ::close(opened);
    return code;
  }
  fd = opened;
  return 0;
}

// The folder part of a path of this system, up to and including its last
// "/"; "\\" and ":" are ordinary characters in Linux names.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A save that was killed before it could move its temporary file into place
// left that file behind. Each save removes those of processes that have
// ended (and of this one, which saves one file at a time); a save still
// running in another process keeps its own.
void RemoveStaleTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string file = path.substr(folder.size());
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const auto writer = static_cast<pid_t>(TempFileWriter(entry->d_name, file));
    if (writer <= 0) continue;
    if (writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH))
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

int SysOpen(const std::string& path, TOpenMode mode, TFileHandle& handle) {
  handle = NoFile;
  int fd;
  if (int code = OpenRegular(path, OpenFlags(mode), 0666, fd)) return code;
  handle = fd;
  return 0;
}

int SysRead(TFileHandle handle, void* data, std::size_t size, std::size_t& got) {
  long long done;
  do done = ::read(static_cast<int>(handle), data, size); while (done < 0 && errno == EINTR);
  got = done < 0 ? 0 : static_cast<std::size_t>(done);
  return done < 0 ? errno : 0;
}

int SysWrite(TFileHandle handle, const void* data, std::size_t size, std::size_t& put) {
  long long done;
  do done = ::write(static_cast<int>(handle), data, size); while (done < 0 && errno == EINTR);
  put = done < 0 ? 0 : static_cast<std::size_t>(done);
  return done < 0 ? errno : 0;
}

int SysFlush(TFileHandle handle) {
  return ::fsync(static_cast<int>(handle)) == 0 ? 0 : errno;
}

int SysTruncate(TFileHandle handle, std::uint64_t size) {
  const int file = static_cast<int>(handle);
  int result;
  do result = ::ftruncate(file, static_cast<off_t>(size)); while (result != 0 && errno == EINTR);
  if (result != 0) return errno;
  return ::lseek(file, static_cast<off_t>(size), SEEK_SET) < 0 ? errno : 0;
}

int SysClose(TFileHandle handle) {
  return ::close(static_cast<int>(handle)) == 0 ? 0 : errno;
}

int SysCreateTemp(const std::string& path, TFileHandle& handle, std::string& tempPath) {
  handle = NoFile;
  tempPath.clear();
  if (HasNulByte(path)) return EINVAL;
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  if (replacing) {
    // The old file must be one the program could have rewritten in place.
    int fd;
    if (int code = OpenRegular(path, O_WRONLY, 0, fd)) return code;
    ::close(fd);
  }
  RemoveStaleTemps(path);
  int fd = -1;
  const auto create = [&fd](const std::string& name) {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? errno : 0;
  };
  if (int code = CreateTempFile(path, static_cast<unsigned long>(::getpid()), EEXIST, create, tempPath))
    return code;
  if (replacing) {
    // Keep owner and permissions; a change of owner is only up to root,
    // and a file of one's own needs none.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // not ours to give away: the new file stays the writer's own
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      // the new file keeps the permissions it was created with
    }
  }
  handle = fd;
  return 0;
}

int SysReplace(const std::string& from, const std::string& to) {
  if (HasNulByte(from) || HasNulByte(to)) return EINVAL;
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  // The new name is on the disk only once the folder is.
  const std::string folder = FolderOf(to);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return 0;
}

int SysRemove(const std::string& path) {
  if (HasNulByte(path)) return EINVAL;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

std::string FinalPath(const std::string& path) {
  if (HasNulByte(path)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

bool IsDiskFull(int code) { return code == ENOSPC || code == EDQUOT; }
