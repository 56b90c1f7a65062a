#include "platform/FileError.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/Paths.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string FileErrorMsg(int code, const std::string& path) {
  if (HasNulByte(path)) return std::string(InvalidFilenameMsg);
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
