/*
 * Builds error texts and throws them as TError, so neither raising function returns.
 */
#include "platform/FileError.h"

std::string IOErrorMsg(int code) { return "I/O error " + std::to_string(code); }

void RaiseFileError(int code, const std::string& path) {
  throw TError(FileErrorMsg(code, path));
}

void RaiseInvalidFilename() { throw TError(std::string(InvalidFilenameMsg)); }
