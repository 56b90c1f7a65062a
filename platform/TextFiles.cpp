/*
 * Reads text files block by block and hands lines out as views, writes text through a buffer, and
 * loads and saves fixed-size records. A line found whole in the block is returned in place, while
 * ReadPieces joins one that is not; both ways leave the previous line's storage intact. Written
 * text gathers in the buffer until Flush; Close reports a failed write, whereas CloseQuietly and
 * the destructor swallow it. A record goes to a temporary file first, which replaces the target
 * only after it has been flushed and closed.
 */
#include "platform/Files.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/SystemFiles.h"

namespace {

constexpr std::size_t ReadBufferSize = 1 << 18;
constexpr std::size_t WriteBufferSize = TTextWriter::BufferSize;
constexpr char CtrlZ = TTextReader::CtrlZ;

// Compares addresses as integers, since ordering pointers into unrelated storage gives no
// dependable result. A view with a null pointer is in no block.
bool Holds(const std::vector<char>& block, std::string_view text) {
  auto first = reinterpret_cast<std::uintptr_t>(block.data());
  auto at = reinterpret_cast<std::uintptr_t>(text.data());
  return !block.empty() && at >= first && at < first + block.size();
}

[[noreturn]] void RaiseInvalidFilename() { throw TError(std::string(InvalidFilenameMsg)); }

TFileHandle OpenFile(const std::string& path, TOpenMode mode) {
  // A std::string may hold a NUL, at which a C-style path would end early and name another file.
  if (HasNulByte(path)) RaiseInvalidFilename();
  TFileHandle handle;
  if (int code = SysOpen(path, mode, handle)) RaiseFileError(code, path);
  return handle;
}

// Closes the file when it goes out of scope, on every path.
struct TFileCloser {
  TFileHandle handle;
  ~TFileCloser() {
    if (handle != NoFile) SysClose(handle);
  }
};

}  // namespace

// Takes names of the form file.PID-DIGITS.tmp and returns the PID; 0 means the name does not fit.
// The digits after the dash are checked but not returned.
unsigned long TempFileWriter(std::string_view name, std::string_view file) {
  if (!name.starts_with(file) || name.size() <= file.size() + 1 || name[file.size()] != '.' ||
      !name.ends_with(".tmp"))
    return 0;
  // The 5 counts the dot after file and ".tmp": for "a.m3u" and "a.m3u.123-4.tmp", 15 - 5 - 5
  // leaves the five characters "123-4". For "a.m3u.tmp" the count wraps round, substr stops at the
  // end, and "tmp" is turned down for want of a dash.
  std::string_view middle = name.substr(file.size() + 1, name.size() - file.size() - 5);
  const std::size_t dash = middle.find('-');
  // At most nine digits before the dash keep pid below 1,000,000,000, which fits a 32-bit unsigned
  // long.
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == middle.size()) return 0;
  unsigned long pid = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    if (i == dash) continue;
    if (middle[i] < '0' || middle[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + static_cast<unsigned long>(middle[i] - '0');
  }
  return pid;
}

std::string IOErrorMsg(int code) { return "I/O error " + std::to_string(code); }

void RaiseFileError(int code, const std::string& path) {
  throw TError(FileErrorMsg(code, path));
}

void RefuseSameFile(const std::string& source, const std::string& dest) {
  if (HasNulByte(source) || HasNulByte(dest)) RaiseInvalidFilename();
  if (SameFile(source, dest)) throw TError(std::string(SameFileMsg));
}

TTextReader::~TTextReader() { Close(); }

void TTextReader::Open(const std::string& path) {
  Close();
  handle = OpenFile(path, TOpenMode::Read);
  name = path;
  // Reads fill only ReadBufferSize bytes; the Slack after them lets a scan run past end without
  // leaving the buffer.
  buffer.resize(ReadBufferSize + Slack);
  pos = end = 0;
}

// Views handed out earlier end here, as the pieced lines and the held block are freed. The main
// buffer stays for the next Open.
void TTextReader::Close() noexcept {
  if (handle != NoFile) SysClose(handle);
  handle = NoFile;
  pos = end = 0;
  last = {};
  // A very long line leaves no storage of its size behind.
  for (TPieced& line : pieced) line.Release();
  std::vector<char>().swap(held);
}

bool TTextReader::Fill() {
  if (pos < end) return true;
  if (handle == NoFile) return false;
  // The line handed out last may still be in use: its block is kept aside.
  if (Holds(buffer, last)) {
    buffer.swap(held);
    buffer.resize(ReadBufferSize + Slack);
  }
  std::size_t got;
  if (int code = SysRead(handle, buffer.data(), ReadBufferSize, got)) RaiseFileError(code, name);
  pos = 0;
  end = got;
  return end > 0;
}

// A line that ReadLineView does not find whole in the block as it stands.
std::string_view TTextReader::ReadLineAnyhow() {
  if (Eof()) return last = {};
  // The search starts afresh because the end-of-file test may have brought in a new block, in
  // which the line can now be whole.
  const std::size_t mark = NextMark(pos);
  if (mark < end) {
    const std::size_t start = pos;
    if (buffer[mark] == '\n') {
      pos = mark + 1;
      return last = {buffer.data() + start, mark - start};
    }
    // A CR as the block's last byte cannot be judged yet, so it goes to ReadPieces, which drops it
    // and finds the LF in the next block.
    if (buffer[mark] == '\r' && mark + 1 < end && buffer[mark + 1] == '\n') {
      pos = mark + 2;
      return last = {buffer.data() + start, mark - start};
    }
  }
  return last = ReadPieces();
}

void TTextReader::TPieced::Append(const char* text, std::size_t count) {
  if (capacity - size < count) {
    // The sum covers the first allocation, where doubling 0 gives nothing, and a piece larger than
    // the doubled capacity.
    const std::size_t grown = std::max(2 * capacity, size + count);
    void* moved = std::realloc(data, grown);
    // A failed realloc leaves the old storage alive and still owned by data, so Release can free
    // it later.
    if (!moved) throw std::bad_alloc();
    data = static_cast<char*>(moved);
    capacity = grown;
  }
  if (count) std::memcpy(data + size, text, count);
  size += count;
}

void TTextReader::TPieced::Release() noexcept {
  std::free(data);
  data = nullptr;
  size = capacity = 0;
}

// A line that is not one piece of the block, put together in storage of its
// own.
std::string_view TTextReader::ReadPieces() {
  // Writes into the piece that the previous line does not use, so that line stays readable while
  // this one is built.
  TPieced& line = last.data() && pieced[0].data == last.data() ? pieced[1] : pieced[0];
  line.size = 0;
  bool skipping = false;  // past a Ctrl-Z: the rest of the line is not text
  while (Fill()) {
    // Taken anew in each round, since Fill may have swapped the buffers.
    const char* start = buffer.data() + pos;
    std::size_t available = end - pos;
    auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t length = lineFeed ? static_cast<std::size_t>(lineFeed - start) : available;
    pos += lineFeed ? length + 1 : length;
    if (!skipping) {
      if (auto* ctrlZ = static_cast<const char*>(std::memchr(start, CtrlZ, length))) {
        length = static_cast<std::size_t>(ctrlZ - start);
        skipping = true;
      }
      // Carriage returns never belong to a line's text.
      const char* piece = start;
      const char* stop = start + length;
      // For "ab", CR, "cd", Ctrl-Z, "xy", LF this appends "ab" and "cd", giving "abcd"; "xy" was
      // cut off above.
      while (piece < stop) {
        auto* cr = static_cast<const char*>(std::memchr(piece, '\r', static_cast<std::size_t>(stop - piece)));
        const char* pieceEnd = cr ? cr : stop;
        line.Append(piece, static_cast<std::size_t>(pieceEnd - piece));
        piece = cr ? cr + 1 : stop;
      }
    }
    if (lineFeed) break;
  }
  // The length is taken before the padding, so the zeros can be read after the line but are not
  // part of it. The pointer is taken afterwards, as Append may move the storage.
  const std::size_t length = line.size;
  static constexpr char Zeros[Slack] = {};
  line.Append(Zeros, Slack);
  return {line.data, length};
}

TTextWriter::~TTextWriter() { CloseQuietly(); }

void TTextWriter::Create(const std::string& path) {
  CloseQuietly();
  handle = OpenFile(path, TOpenMode::CreateWrite);
  name = path;
  // A buffer grown for a long song is not kept for the next page.
  if (buffer.size() != WriteBufferSize) std::vector<char>(WriteBufferSize).swap(buffer);
  used = 0;
}

void TTextWriter::MakeRoom(std::size_t size) {
  // Flushing first sets used to 0, so the buffer needs to hold only the new request. Growing it
  // invalidates pointers into it.
  Flush();
  if (buffer.size() < size) buffer.resize(size);
}

void TTextWriter::PutLong(std::string_view text) {
  while (!text.empty()) {
    if (used == buffer.size()) Flush();
    // With 4 bytes free and 10 to put, 4 are copied, the buffer is flushed, and the other 6
    // follow.
    std::size_t part = std::min(text.size(), buffer.size() - used);
    std::memcpy(buffer.data() + used, text.data(), part);
    used += part;
    text.remove_prefix(part);
  }
}

void TTextWriter::Flush() {
  std::size_t done = 0;
  while (done < used) {
    std::size_t put;
    if (int code = SysWrite(handle, buffer.data() + done, used - done, put)) {
      // What could not be written is dropped, so a later close does not try it again.
      used = 0;
      throw TError(IOErrorMsg(code));
    }
    done += put;
  }
  used = 0;
}

void TTextWriter::Close() {
  if (handle == NoFile) return;
  try {
    Flush();
  } catch (...) {
    // The handle is cleared before closing, so the destructor finds nothing left to close a second
    // time.
    SysClose(std::exchange(handle, NoFile));
    throw;
  }
  if (int code = SysClose(std::exchange(handle, NoFile))) throw TError(IOErrorMsg(code));
}

void TTextWriter::CloseQuietly() noexcept {
  if (handle == NoFile) return;
  try {
    Flush();
  } catch (...) {
    // the run already failed; its error is the one reported
  }
  SysClose(handle);
  handle = NoFile;
  used = 0;
}

bool FirstLineIs(const std::string& path, std::string_view text) {
  TFileCloser file{OpenFile(path, TOpenMode::Read)};
  // The line's text so far: carriage returns never belong to it, a Ctrl-Z
  // ends it (and one as the very first byte ends the file: an empty line).
  std::size_t matched = 0;
  char chunk[16384];
  for (;;) {
    std::size_t got;
    if (int code = SysRead(file.handle, chunk, sizeof chunk, got)) RaiseFileError(code, path);
    if (got == 0) return matched == text.size();
    for (std::size_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == '\n' || c == CtrlZ) return matched == text.size();
      if (c == '\r') continue;
      // The length test comes first, keeping text[matched] in range; it also refuses a line that
      // goes on after text has matched.
      if (matched == text.size() || c != text[matched]) return false;
      ++matched;
    }
  }
}

void ReadRecordFile(const std::string& path, void* record, std::size_t size) {
  TFileCloser file{OpenFile(path, TOpenMode::ReadWrite)};
  auto* bytes = static_cast<char*>(record);
  std::size_t done = 0;
  while (done < size) {
    std::size_t got;
    if (int code = SysRead(file.handle, bytes + done, size - done, got)) RaiseFileError(code, path);
    // A shorter file fails with the record already partly overwritten; bytes beyond size in a
    // longer one are ignored.
    if (got == 0) throw TError(std::string(ReadBeyondEndMsg));
    done += got;
  }
}

void WriteRecordFile(const std::string& path, const void* record, std::size_t size) {
  if (HasNulByte(path)) RaiseInvalidFilename();
  const std::string target = FinalPath(path);
  std::string temp;
  TFileCloser file{NoFile};
  if (int code = SysCreateTemp(target, file.handle, temp)) RaiseFileError(code, target);
  try {
    std::size_t put;
    int code = SysWrite(file.handle, record, size, put);
    if (code && !IsDiskFull(code)) RaiseFileError(code, target);
    // A short write without an error code counts as a full disk too.
    if (code || put < size) throw TError(std::string(DiskFullMsg));
    // Only a complete file on the disk may take the old one's place.
    code = SysFlush(file.handle);
    // Each step runs only if the one before succeeded, so code holds the first failure and the
    // target is replaced last.
    if (!code) code = SysClose(std::exchange(file.handle, NoFile));
    if (!code) code = SysReplace(temp, target);
    if (IsDiskFull(code)) throw TError(std::string(DiskFullMsg));
    if (code) RaiseFileError(code, target);
  } catch (...) {
    // Closed before removal, because some systems refuse to delete an open file.
    if (file.handle != NoFile) SysClose(std::exchange(file.handle, NoFile));
    SysRemove(temp);
    throw;
  }
}
