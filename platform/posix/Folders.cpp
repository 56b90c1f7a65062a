#include "platform/Folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"

namespace {

// Room left in a path for the names of the files the program keeps in its
// folder, temporary names included.
constexpr std::size_t NameRoom = 64;

// Only an absolute path counts, as the XDG base directories want.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string ExecutableFolder() {
  // The system names the running program in /proc. It cannot name one whose
  // path is longer than PATH_MAX (the call then fails), and without /proc it
  // names none: the folder is then unknown, and the working folder is no
  // stand-in for it.
  std::string path(PATH_MAX, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  // Up to the last "/": "\\" and ":" are ordinary characters in Linux names.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  std::string folder = path.substr(0, slash + 1);
  if (folder.front() != '/' || HasNulByte(folder)) return {};
  // A path the system would refuse as too long is no way to the files there.
  if (folder.size() + NameRoom >= PATH_MAX) return {};
  return folder;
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

// In lower case, as the XDG folders of Linux programs are.
std::string ProgramFolderName(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name + '/';
}

void MakeFoldersFor(const std::string& path) {
  if (HasNulByte(path)) RaiseInvalidFilename();
  // Each folder on the way in turn; those that exist already are passed by.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // New folders are the user's alone, as configuration folders should be.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseFileError(errno, folder);
  }
}
