/*
 * Turns a Windows error code into one of the program's file messages.
 */
#include "platform/FileError.h"

#include <windows.h>

std::string FileErrorMsg(int code, const std::string& path) {
  // Checked first: SysOpen and its like answer such a path with ERROR_INVALID_NAME, which has no
  // case below.
  if (HasNulByte(path)) return std::string(InvalidFilenameMsg);
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return std::string(FileNotFoundMsg);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:  // longer than any path can be
      return std::string(InvalidFilenameMsg);
    case ERROR_TOO_MANY_OPEN_FILES: return std::string(TooManyOpenFilesMsg);
    case ERROR_ACCESS_DENIED: return std::string(FileAccessDeniedMsg);
    default: return IOErrorMsg(code);
  }
}
