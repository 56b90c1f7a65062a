#include "platform/TextWriter.h"

#include <algorithm>
#include <utility>

#include "platform/FileError.h"

namespace {

constexpr std::size_t WriteBufferSize = TTextWriter::BufferSize;

}  // namespace

TTextWriter::~TTextWriter() { CloseQuietly(); }

void TTextWriter::Create(const std::string& path) {
  CloseQuietly();
  handle = OpenFile(path, TOpenMode::CreateWrite);
  name = path;
  // A buffer grown for a long song is not kept for the next page.
  if (buffer.size() != WriteBufferSize) TBlockStorage(WriteBufferSize).swap(buffer);
  used = 0;
  written = 0;
}

void TTextWriter::MakeRoom(std::size_t size) {
  Flush();
  if (buffer.size() < size) buffer.resize(size);
}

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
    // As much as the size limit leaves room for, which is mostly all.
    const std::uint64_t room = sizeLimit - std::min(sizeLimit, written);
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(used - done, room));
    std::size_t put = 0;
    if (int code = size ? SysWrite(handle, buffer.data() + done, size, put) : sizeLimitCode) {
      used = 0;
      throw TError(IOErrorMsg(code));
    }
    done += put;
    written += put;
  }
  used = 0;
}

void TTextWriter::Rewind(std::uint64_t position) {
  // After a failed write out, less may be left than was put.
  if (position >= Position()) return;
  if (position >= written) {
    used = static_cast<std::size_t>(position - written);
    return;
  }
  used = 0;
  if (int code = SysTruncate(handle, position)) throw TError(IOErrorMsg(code));
  written = position;
}

void TTextWriter::RewindQuietly(std::uint64_t position) noexcept {
  if (handle == NoFile) return;
  try {
    Rewind(position);
  } catch (...) {
    // the run already failed; its error is the one reported
  }
}

void TTextWriter::Close() {
  if (handle == NoFile) return;
  try {
    Flush();
  } catch (...) {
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
