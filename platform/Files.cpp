/*
 * Reads and writes text and fixed-size records over file descriptors, with thin wrappers that
 * level out Windows and POSIX. Files are opened through OpenFile, and failures leave as a TError
 * with the message for the user. The reader hands out the bytes between pos and end and fetches
 * another block once the two meet; the writer gathers text up to used and writes it out when the
 * buffer is full. Create has to come before any text, since it gives the buffer its size.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#include "platform/Paths.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t ReadBufferSize = 1 << 18;
constexpr std::size_t WriteBufferSize = 1 << 18;
constexpr char CtrlZ = 26;

#ifdef _WIN32
// Without this flag the Windows runtime would translate CR LF and take Ctrl-Z as the end, both of
// which the code below handles itself.
constexpr int BinaryFlag = O_BINARY;
int SysOpen(const char* path, int flags, int mode = 0) { return _open(path, flags, mode); }
long long SysRead(int fd, void* data, std::size_t size) { return _read(fd, data, static_cast<unsigned>(size)); }
long long SysWrite(int fd, const void* data, std::size_t size) { return _write(fd, data, static_cast<unsigned>(size)); }
int SysClose(int fd) { return _close(fd); }
#else
constexpr int BinaryFlag = O_CLOEXEC;
int SysOpen(const char* path, int flags, int mode = 0) { return ::open(path, flags, mode); }
long long SysRead(int fd, void* data, std::size_t size) {
  long long got;
  // A signal that arrives before any byte was read gives EINTR, which is no failure of the file.
  do got = ::read(fd, data, size); while (got < 0 && errno == EINTR);
  return got;
}
long long SysWrite(int fd, const void* data, std::size_t size) {
  long long put;
  do put = ::write(fd, data, size); while (put < 0 && errno == EINTR);
  return put;
}
// Not repeated on EINTR: Linux has released the descriptor by then, and its number may already
// belong to another file.
int SysClose(int fd) { return ::close(fd); }
#endif

// The type is a number within the mode, not a bit of its own: a block device (060000) also
// contains the folder bit (040000), hence the mask.
bool IsFolderMode(unsigned mode) { return (mode & S_IFMT) == S_IFDIR; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && IsFolderMode(info.st_mode);
}

// Opens path; a folder is refused as the system refuses to open a folder as a
// file elsewhere ("File access denied").
int OpenFile(const std::string& path, int flags) {
  int fd = SysOpen(path.c_str(), flags | BinaryFlag, 0666);
  if (fd < 0) RaiseFileError(errno, path);
  struct stat info {};
  // POSIX opens a folder for reading without complaint, so the open descriptor itself is asked,
  // not the path, which could meanwhile name something else.
  if (::fstat(fd, &info) == 0 && IsFolderMode(info.st_mode)) {
    SysClose(fd);
    RaiseFileError(EACCES, path);
  }
  return fd;
}

// Closes the descriptor when it goes out of scope, on every path.
struct TFileHandle {
  int fd;
  ~TFileHandle() {
    if (fd >= 0) SysClose(fd);
  }
};

}  // namespace

std::string IOErrorMsg(int code) { return "I/O error " + std::to_string(code); }

std::string FileErrorMsg(int code, const std::string& path) {
  switch (code) {
    case ENOENT: {
      // The system reports a missing file and a missing folder on the way
      // alike; tell them apart as the messages do.
      std::string folder(ExtractFilePath(path));
      // For "data/x.txt" the folder is "data/": if it exists, only the file is missing. An empty
      // folder part means the current folder.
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

void RaiseFileError(int code, const std::string& path) {
  throw TError(FileErrorMsg(code, path));
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !IsFolderMode(info.st_mode);
}

std::string ExecutableFolder() {
#ifdef _WIN32
  char buffer[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(ExtractFilePath(std::string_view(buffer, length)));
#else
  std::string path(4096, '\0');
  // readlink cuts a long path without saying so. A result that fills the buffer may be cut, so the
  // size doubles (4096, then 8192) until room is left over.
  for (;;) {
    long long length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::string(ExtractFilePath(path));
#endif
}

TTextReader::~TTextReader() { Close(); }

void TTextReader::Open(const std::string& path) {
  Close();
  handle = OpenFile(path, O_RDONLY);
  name = path;
  buffer.resize(ReadBufferSize);
  // Equal positions mean nothing is buffered, so the first Fill reads from the file.
  pos = end = 0;
}

void TTextReader::Close() noexcept {
  if (handle >= 0) SysClose(handle);
  handle = -1;
  pos = end = 0;
}

// True promises a readable byte at buffer[pos]. Unread bytes are never overwritten, because a new
// block is read only when pos has reached end.
bool TTextReader::Fill() {
  if (pos < end) return true;
  if (handle < 0) return false;
  long long got = SysRead(handle, buffer.data(), buffer.size());
  if (got < 0) RaiseFileError(errno, name);
  pos = 0;
  end = static_cast<std::size_t>(got);
  return end > 0;
}

// Fill has to come first, as it makes buffer[pos] valid. The Ctrl-Z is not consumed, so the answer
// stays true on later calls.
bool TTextReader::Eof() { return !Fill() || buffer[pos] == CtrlZ; }

void TTextReader::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return;
  bool skipping = false;  // past a Ctrl-Z: the rest of the line is not text
  while (Fill()) {
    const char* start = buffer.data() + pos;
    std::size_t available = end - pos;
    auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t length = lineFeed ? static_cast<std::size_t>(lineFeed - start) : available;
    // Moves past the whole piece, even text that is dropped below. For "ab\r\n" length is 3 and
    // pos advances by 4, while the loop below appends only "ab".
    pos += lineFeed ? length + 1 : length;
    if (!skipping) {
      if (auto* ctrlZ = static_cast<const char*>(std::memchr(start, CtrlZ, length))) {
        length = static_cast<std::size_t>(ctrlZ - start);
        skipping = true;
      }
      // Carriage returns never belong to a line's text.
      const char* piece = start;
      const char* stop = start + length;
      while (piece < stop) {
        auto* cr = static_cast<const char*>(std::memchr(piece, '\r', static_cast<std::size_t>(stop - piece)));
        const char* pieceEnd = cr ? cr : stop;
        line.append(piece, static_cast<std::size_t>(pieceEnd - piece));
        piece = cr ? cr + 1 : stop;
      }
    }
    // Without a line feed the line goes on in the next block; at the end of the file Fill ends the
    // loop and the text so far is the line.
    if (lineFeed) return;
  }
}

std::string TTextReader::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

// A destructor must not throw, so a write error is lost here; call Close to learn of it.
TTextWriter::~TTextWriter() { CloseQuietly(); }

void TTextWriter::Create(const std::string& path) {
  CloseQuietly();
  handle = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC);
  name = path;
  buffer.resize(WriteBufferSize);
  used = 0;
}

// Fills the buffer to the brim before writing it out. With 262140 of 262144 bytes used, a text of
// 10 puts in 4, flushes, then puts in 6.
void TTextWriter::PutLong(std::string_view text) {
  while (!text.empty()) {
    if (used == buffer.size()) Flush();
    std::size_t part = std::min(text.size(), buffer.size() - used);
    std::memcpy(buffer.data() + used, text.data(), part);
    used += part;
    text.remove_prefix(part);
  }
}

void TTextWriter::Flush() {
  std::size_t done = 0;
  while (done < used) {
    long long put = SysWrite(handle, buffer.data() + done, used - done);
    if (put < 0) {
      int code = errno;
      // Drops the text, so that closing after this failure does not try to write it again.
      used = 0;
      throw TError(IOErrorMsg(code));
    }
    done += static_cast<std::size_t>(put);
  }
  used = 0;
}

void TTextWriter::Close() {
  if (handle < 0) return;
  try {
    Flush();
  } catch (...) {
    // The handle is cleared as it is closed, so the destructor finds nothing left to close.
    SysClose(std::exchange(handle, -1));
    throw;
  }
  if (SysClose(std::exchange(handle, -1)) != 0) throw TError(IOErrorMsg(errno));
}

void TTextWriter::CloseQuietly() noexcept {
  if (handle < 0) return;
  try {
    Flush();
  } catch (...) {
    // the run already failed; its error is the one reported
  }
  SysClose(handle);
  handle = -1;
  used = 0;
}

void ReadRecordFile(const std::string& path, void* record, std::size_t size) {
  // Opening for writing too makes a write-protected file fail here, though only reads follow.
  TFileHandle file{OpenFile(path, O_RDWR)};
  auto* bytes = static_cast<char*>(record);
  std::size_t done = 0;
  while (done < size) {
    long long got = SysRead(file.fd, bytes + done, size - done);
    if (got < 0) RaiseFileError(errno, path);
    if (got == 0) throw TError(std::string(ReadBeyondEndMsg));
    done += static_cast<std::size_t>(got);
  }
}

void WriteRecordFile(const std::string& path, const void* record, std::size_t size) {
  TFileHandle file{OpenFile(path, O_RDWR | O_CREAT | O_TRUNC)};
  auto* bytes = static_cast<const char*>(record);
  std::size_t done = 0;
  while (done < size) {
    long long put = SysWrite(file.fd, bytes + done, size - done);
    if (put < 0 && errno != ENOSPC) RaiseFileError(errno, path);
    if (put <= 0) throw TError(std::string(DiskFullMsg));
    done += static_cast<std::size_t>(put);
  }
  // Taken from the guard first, so the descriptor is closed once and the result of closing can be
  // checked: some file systems report a failed write only then.
  int fd = file.fd;
  file.fd = -1;
  if (SysClose(fd) != 0) {
    if (errno == ENOSPC) throw TError(std::string(DiskFullMsg));
    RaiseFileError(errno, path);
  }
}
