#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextBlocks.h"

// The one error type of the program. what() is the exact text the user sees.
class TError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view FileNotFoundMsg = "File not found";
inline constexpr std::string_view InvalidFilenameMsg = "Invalid filename";
inline constexpr std::string_view TooManyOpenFilesMsg = "Too many open files";
inline constexpr std::string_view FileAccessDeniedMsg = "File access denied";
inline constexpr std::string_view ReadBeyondEndMsg = "Read beyond end of file";
inline constexpr std::string_view DiskFullMsg = "Disk full";
inline constexpr std::string_view SameFileMsg = "The destination file is the source file.";

// An open file of the system: a descriptor, or a handle on Windows.
using TFileHandle = std::intptr_t;
inline constexpr TFileHandle NoFile = -1;

// "I/O error %d" with the system's error code.
std::string IOErrorMsg(int code);

// The message for an error code of the system, met while working on path.
std::string FileErrorMsg(int code, const std::string& path);

[[noreturn]] void RaiseFileError(int code, const std::string& path);

// A path with a NUL byte in it: the system would read it only up to the NUL,
// so it names no file at all.
inline bool HasNulByte(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

// A regular file of that name exists, after following links. Folders,
// devices, pipes and sockets are not files.
bool FileExists(const std::string& path);

// The path as the system finds the file now: a relative path joined to the
// current folder (on Windows in the system's own spelling, as it opens it),
// so that it names the same file after the current folder changes. The path
// itself when the current folder cannot be told.
std::string FullPath(const std::string& path);

// Both paths name one and the same file, whatever the names: through a link,
// a hard link or another spelling. False when either names no file.
bool SameFile(const std::string& a, const std::string& b);

// Raises "The destination file is the source file." when writing dest would
// replace source, "Invalid filename" when either path has a NUL byte.
void RefuseSameFile(const std::string& source, const std::string& dest);

// Full path of the running executable's folder, ending in a separator; empty
// when the system cannot tell it, or when it is too long to name a file in it.
// On Windows a folder whose name the code page cannot spell is given by its
// short name.
std::string ExecutableFolder();

inline constexpr std::string_view NoProgramFolderMsg = "The program's folder cannot be found";
// Why ExecutableFolder() is empty, to begin a message with: NoProgramFolderMsg
// unless the system can tell more (a name it cannot spell on Windows).
std::string ExecutableFolderTrouble();

// Reads a text file line by line. A line ends at LF; every CR is dropped from
// the line's text (a CR before LF belongs to the line break, a lone CR is
// discarded). A Ctrl-Z inside a line ends its text and the rest of that
// physical line is skipped; a Ctrl-Z at the start of the remaining input is the
// end of the file. Reading past the end yields an empty line.
class TTextReader {
public:
  static constexpr char CtrlZ = 26;
  // Bytes that may be read after the end of every line view (their values
  // mean nothing), so that lines can be scanned in whole blocks.
  static constexpr std::size_t Slack = 16;

  TTextReader() = default;
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;
  ~TTextReader();

  void Open(const std::string& path);
  bool IsOpen() const { return handle != NoFile; }
  bool Eof() { return (pos >= end && !Fill()) || buffer[pos] == CtrlZ; }
  // The next line as a view into the reader's own storage, without a copy.
  // It stays valid while one more line is read, so that an entry of two
  // lines can use both; the second line after it may take its place.
  std::string_view ReadLineView() {
    // Most lines end in LF or CR LF within the block. The rest, the end of
    // the block and a Ctrl-Z (even one at the start) take the long way.
    const std::size_t mark = NextMark(pos);
    if (mark < end) {
      const std::size_t start = pos;
      if (buffer[mark] == '\n') {
        pos = mark + 1;
        return last = {buffer.data() + start, mark - start};
      }
      if (buffer[mark] == '\r' && mark + 1 < end && buffer[mark + 1] == '\n') {
        pos = mark + 2;
        return last = {buffer.data() + start, mark - start};
      }
    }
    return ReadLineAnyhow();
  }
  void ReadLine(std::string& line) {
    std::string_view view = ReadLineView();
    line.assign(view.data(), view.size());
  }
  std::string ReadLine() { return std::string(ReadLineView()); }
  void Close() noexcept;

private:
  bool Fill();
  std::string_view ReadLineAnyhow();
  std::string_view ReadPieces();
  // The first LF, CR or Ctrl-Z in the block from index from on, or end.
  // With SSE2 sixteen bytes at a time: the block is readable Slack bytes past
  // end, and a candidate found there counts as end.
  std::size_t NextMark(std::size_t from) const {
    const char* const text = buffer.data();
#ifdef TUNELARK_SSE2
    static_assert(Slack >= TextBlockSize);
    for (std::size_t i = from; i < end; i += TextBlockSize) {
      for (unsigned bits = AtMost(LoadBlock(text + i), CtrlZ); bits; bits &= bits - 1) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
        if (at >= end) return end;
        const char c = text[at];
        if (c == '\n' || c == '\r' || c == CtrlZ) return at;
      }
    }
#else
    for (std::size_t at = from; at < end; ++at) {
      const char c = text[at];
      if (c == '\n' || c == '\r' || c == CtrlZ) return at;
    }
#endif
    return end;
  }

  TFileHandle handle = NoFile;
  std::string name;
  std::vector<char> buffer;
  std::size_t pos = 0;
  std::size_t end = 0;
  // The block that holds the line handed out last while the next block is
  // read into the other one.
  std::vector<char> held;
  // Lines that are not one piece of a block (across a block's end, or with a
  // lone CR or a Ctrl-Z in them), taken in turns. Their storage grows with
  // realloc, which moves a large block without copying it where the system
  // can: a very long line is then held once, not once more as it grows.
  struct TPieced {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    void Append(const char* text, std::size_t count);
    void Release() noexcept;
  };
  TPieced pieced[2];
  std::string_view last;
};

// Buffered text writer; its line break is always CR LF. Write failures raise
// "I/O error %d" with the system's code.
class TTextWriter {
public:
  TTextWriter() = default;
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;
  ~TTextWriter();

  // Creates the file, emptying an existing one.
  void Create(const std::string& path);
  bool IsOpen() const { return handle != NoFile; }
  void Put(std::string_view text) {
    if (text.size() <= buffer.size() - used) {
      // An empty view may point nowhere, and memcpy may not be given that.
      if (!text.empty()) std::memcpy(buffer.data() + used, text.data(), text.size());
      used += text.size();
    } else {
      PutLong(text);
    }
  }
  void PutLine(std::string_view text = {}) {
    Put(text);
    Put("\r\n");
  }
  // Direct writing into the buffer: Reserve gives room for size bytes,
  // writing out what is buffered when there is too little left, and growing
  // the buffer for a request larger than BufferSize (until the next Create);
  // Commit takes the bytes up to end.
  static constexpr std::size_t BufferSize = 1 << 18;
  char* Reserve(std::size_t size) {
    if (buffer.size() - used < size) MakeRoom(size);
    return buffer.data() + used;
  }
  void Commit(const char* end) { used = static_cast<std::size_t>(end - buffer.data()); }
  // Flushes and closes; raises the write error if the flush fails (the file
  // is closed all the same).
  void Close();
  // Writes out what is buffered and closes, ignoring any error: for a run
  // that is already failing.
  void CloseQuietly() noexcept;

private:
  void PutLong(std::string_view text);
  void MakeRoom(std::size_t size);
  void Flush();

  TFileHandle handle = NoFile;
  std::string name;
  std::vector<char> buffer;
  std::size_t used = 0;
};

// Whether the first line of the file, read by the line rules of TTextReader,
// is exactly text. Reads no further than needed to tell: a first line that
// has grown longer than text, or differs from it, ends the reading.
bool FirstLineIs(const std::string& path, std::string_view text);

// Fixed-size record files, opened for reading and writing. A file that ends
// before the whole record was read raises "Read beyond end of file"; the bytes
// read so far are left in the record.
void ReadRecordFile(const std::string& path, void* record, std::size_t size);
// Writes the record to a new file beside path and moves it over path, so that
// an old file stays whole until the new one is complete (a link at path is
// followed: the file it leads to is replaced). A file that takes fewer bytes
// than written raises "Disk full"; on any failure the new file is removed and
// the old one is left as it was. A save that was killed midway leaves a
// temporary file beside path (on Linux); the next save removes it.
void WriteRecordFile(const std::string& path, const void* record, std::size_t size);
