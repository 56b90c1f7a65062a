#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BlockStorage.h"
#include "platform/FileHandles.h"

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
  // The end of the room Reserve gave: a writer that keeps its own cursor
  // into the buffer knows from it how much room is left.
  const char* RoomEnd() const { return buffer.data() + buffer.size(); }
  // Whether Reserve(size) finds the room without writing anything out.
  bool HasRoom(std::size_t size) const { return buffer.size() - used >= size; }
  // How many bytes were put since Create, written out or not.
  std::uint64_t Position() const { return written + used; }
  // Takes back everything put after position, cutting the file where it
  // was written out already. RewindQuietly does what it can and raises
  // nothing: for a run that is already failing.
  void Rewind(std::uint64_t position);
  void RewindQuietly(std::uint64_t position) noexcept;
  // Flushes and closes; raises the write error if the flush fails (the file
  // is closed all the same).
  void Close();
  // Writes out what is buffered and closes, ignoring any error: for a run
  // that is already failing.
  void CloseQuietly() noexcept;
  // From now on no file of this writer may grow beyond size bytes: what
  // would goes out as far as it fits, then fails with the system's error
  // code, as a disk that fills does. For checking how runs that fail at a
  // chosen byte end; code is not 0. NoSizeLimit lifts it.
  static constexpr std::uint64_t NoSizeLimit = ~std::uint64_t{0};
  void LimitSize(std::uint64_t size, int code) {
    sizeLimit = size;
    sizeLimitCode = code;
  }

private:
  void PutLong(std::string_view text);
  void MakeRoom(std::size_t size);
  void Flush();

  TFileHandle handle = NoFile;
  std::string name;
  TBlockStorage buffer;
  std::size_t used = 0;
  std::uint64_t written = 0;  // bytes in the file
  std::uint64_t sizeLimit = NoSizeLimit;
  int sizeLimitCode = 0;
};
