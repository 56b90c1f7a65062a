/*
 * Stops a write whose destination is its own source, refusing NUL bytes first.
 */
#include "platform/FileQueries.h"

#include "platform/FileError.h"

void RefuseSameFile(const std::string& source, const std::string& dest) {
  if (HasNulByte(source) || HasNulByte(dest)) RaiseInvalidFilename();
  if (SameFile(source, dest)) throw TError(std::string(SameFileMsg));
}
