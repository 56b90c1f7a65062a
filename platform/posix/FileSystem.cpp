#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"

namespace {

// Only an absolute path counts, as the XDG base directories want.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat status {};
  if (HasNulByte(path) || ::stat(path.c_str(), &status) != 0) return std::nullopt;
  return S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : UINT64_MAX;
}

bool FolderIsWritable(const std::string& folder) {
  return !folder.empty() && !HasNulByte(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserConfigFolder() {
  std::string folder = AbsoluteVariable("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const std::string home = AbsoluteVariable("HOME");
    if (home.empty()) return {};
    folder = home + "/.config";
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

void MakeFoldersFor(const std::string& path) {
  if (HasNulByte(path)) throw TError(std::string(InvalidFilenameMsg));
  // Each folder on the way in turn; those that exist already are passed by.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // New folders are the user's alone, as configuration folders should be.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseFileError(errno, folder);
  }
}
