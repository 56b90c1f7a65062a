/*
 * Opens files, raising failures as exceptions, and both makes and recognises temporary file names.
 * TempFileWriter takes apart the names CreateTempFile builds, so a change to the pattern must be
 * made in both.
 */
#include "platform/FileHandles.h"

#include "platform/FileError.h"

TFileHandle OpenFile(const std::string& path, TOpenMode mode) {
  if (HasNulByte(path)) RaiseInvalidFilename();
  TFileHandle handle;
  if (int code = SysOpen(path, mode, handle)) RaiseFileError(code, path);
  return handle;
}

int CreateTempFile(const std::string& path, unsigned long process, int taken,
                   const std::function<int(const std::string&)>& create, std::string& tempPath) {
  // Cleared first, so tempPath stays empty whenever an error is returned.
  tempPath.clear();
  const std::string stem = path + "." + std::to_string(process) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(attempt) + ".tmp";
    const int code = create(name);
    if (code == taken) continue;
    if (code == 0) tempPath = std::move(name);
    return code;
  }
  return taken;
}

unsigned long TempFileWriter(std::string_view name, std::string_view file) {
  if (!name.starts_with(file) || name.size() <= file.size() + 1 || name[file.size()] != '.' ||
      !name.ends_with(".tmp"))
    return 0;
  // The 5 counts the dot after the file name and ".tmp": "a.m3u.123-4.tmp" leaves "123-4".
  std::string_view middle = name.substr(file.size() + 1, name.size() - file.size() - 5);
  const std::size_t dash = middle.find('-');
  // At most nine digits before the dash, so pid cannot overflow even a 32-bit unsigned long.
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == middle.size()) return 0;
  unsigned long pid = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    if (i == dash) continue;
    if (middle[i] < '0' || middle[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + static_cast<unsigned long>(middle[i] - '0');
  }
  return pid;
}
