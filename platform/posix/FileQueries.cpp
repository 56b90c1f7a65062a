/*
 * Answers questions about paths through stat, realpath, getcwd and access, without opening a file.
 * Failures come back as plain results (false, nullopt or a path that is not resolved), not as
 * exceptions.
 */
#include "platform/FileQueries.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && !HasNulByte(path) && ::stat(path.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

// Only puts the working folder in front: "." and ".." parts and links stay as they are.
std::string FullPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
  if (!here) return path;
  std::string full(here.get());
  if (full.back() != '/') full += '/';
  return full + path;
}

std::string RealPath(const std::string& path) {
  if (path.empty() || HasNulByte(path)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : FullPath(path);
}

// Compares device and inode, so two hard links to one file, or a link and its target, count as the
// same.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || HasNulByte(a) || HasNulByte(b)) return false;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat status {};
  if (HasNulByte(path) || ::stat(path.c_str(), &status) != 0) return std::nullopt;
  // UINT64_MAX marks something that exists but is no regular file, such as a folder or pipe;
  // nullopt means stat failed.
  return S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : UINT64_MAX;
}

bool FolderIsWritable(const std::string& folder) {
  return !folder.empty() && !HasNulByte(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}
