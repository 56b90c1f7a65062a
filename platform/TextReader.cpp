#include "platform/TextReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/FileError.h"

namespace {

constexpr std::size_t ReadBufferSize = 1 << 18;
constexpr char CtrlZ = TTextReader::CtrlZ;

bool Holds(const TBlockStorage& block, std::string_view text) {
  auto first = reinterpret_cast<std::uintptr_t>(block.data());
  auto at = reinterpret_cast<std::uintptr_t>(text.data());
  return !block.empty() && at >= first && at < first + block.size();
}

}  // namespace

TTextReader::~TTextReader() { Close(); }

void TTextReader::Open(const std::string& path) {
  Close();
  beganWithMark = false;
  name = path;
  handle = OpenFile(path, TOpenMode::Read);
  buffer.resize(ReadBufferSize + Slack);
  run = {};
}

void TTextReader::Close() noexcept {
  if (handle != NoFile) SysClose(handle);
  handle = NoFile;
  run = {};
  // A very long line leaves no storage of its size behind.
  for (TPieced& line : pieced) line.Release();
  TBlockStorage().swap(held);
}

bool TTextReader::Fill() {
  if (run.pos < run.end) return true;
  if (handle == NoFile) return false;
  // The line handed out last may still be in use: its block is kept aside.
  if (Holds(buffer, run.last)) {
    buffer.swap(held);
    buffer.resize(ReadBufferSize + Slack);
  }
  std::size_t got;
  if (int code = SysRead(handle, buffer.data(), ReadBufferSize, got)) RaiseFileError(code, name);
  run.pos = 0;
  run.end = got;
  // A reader of the block's lines can look one byte past a CR, or scan on
  // for a line's end, without asking whether the block ends there: a
  // Ctrl-Z follows it.
  buffer[got] = CtrlZ;
  if (run.atStart) {
    run.atStart = false;
    beganWithMark = std::string_view(buffer.data(), got).starts_with(Utf8Mark);
    if (beganWithMark) {
      run.pos = Utf8Mark.size();
      // A file of the mark alone is empty.
      return Fill();
    }
  }
  return run.end > 0;
}

// A line that ReadLineView does not find whole in the block as it stands.
std::string_view TTextReader::ReadLineAnyhow(std::size_t limit) {
  if (Eof()) return run.last = {};
  return BlockLineOr([this, limit] { return run.last = ReadPieces(limit); });
}

void TTextReader::TPieced::Append(const char* text, std::size_t count) {
  if (capacity - size < count) {
    const std::size_t grown = std::max(2 * capacity, size + count);
    void* moved = std::realloc(data, grown);
    if (!moved) throw std::bad_alloc();
    data = static_cast<char*>(moved);
    capacity = grown;
  }
  if (count) std::memcpy(data + size, text, count);
  size += count;
}

std::string_view TTextReader::TPieced::Sealed() {
  const std::size_t length = size;
  static constexpr char Zeros[Slack] = {};
  Append(Zeros, Slack);
  return {data, length};
}

void TTextReader::TPieced::Release() noexcept {
  std::free(data);
  data = nullptr;
  size = capacity = 0;
}

// A line that is not one piece of the block, put together in storage of its
// own: all of it, or its head once that holds limit bytes.
std::string_view TTextReader::ReadPieces(std::size_t limit) {
  TPieced& line = run.last.data() && pieced[0].data == run.last.data() ? pieced[1] : pieced[0];
  line.size = 0;
  bool skipping = false;  // past a Ctrl-Z: the rest of the line is not text
  while (Fill()) {
    const char* start = buffer.data() + run.pos;
    std::size_t available = run.end - run.pos;
    auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t length = lineFeed ? static_cast<std::size_t>(lineFeed - start) : available;
    run.pos += lineFeed ? length + 1 : length;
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
        line.Append(piece, static_cast<std::size_t>(pieceEnd - piece));
        piece = cr ? cr + 1 : stop;
      }
    }
    if (lineFeed) break;
    if (!skipping && line.size >= limit) {
      run.goesOn = true;
      break;
    }
  }
  return line.Sealed();
}

std::string_view TTextReader::ReadLineRest() {
  while (run.goesOn) {
    // The part before a Ctrl-Z was handed out last time; reading on would
    // have overwritten it.
    if (run.afterCtrlZ) {
      SkipRestOfLine();
      break;
    }
    if (!Fill()) break;
    const std::size_t start = run.pos, mark = NextMark(run.pos);
    const std::string_view part(buffer.data() + start, mark - start);
    run.pos = mark == run.end ? run.end : mark + 1;
    if (mark < run.end && buffer[mark] == '\n') {
      run.goesOn = false;
      return part;
    }
    run.afterCtrlZ = mark < run.end && buffer[mark] == CtrlZ;
    if (!part.empty()) return part;
  }
  run.goesOn = run.afterCtrlZ = false;
  return {};
}

// Past a Ctrl-Z: the rest of the line up to its LF is not text.
void TTextReader::SkipRestOfLine() {
  while (Fill()) {
    auto* lineFeed = static_cast<const char*>(std::memchr(buffer.data() + run.pos, '\n', run.end - run.pos));
    if (lineFeed) {
      run.pos = static_cast<std::size_t>(lineFeed - buffer.data()) + 1;
      return;
    }
    run.pos = run.end;
  }
}

std::string_view TTextReader::JoinLineRest() {
  TPieced& line = pieced[0].data == run.last.data() ? pieced[0] : pieced[1];
  line.size = run.last.size();  // the padding goes
  while (run.goesOn) {
    const std::string_view part = ReadLineRest();
    line.Append(part.data(), part.size());
  }
  return run.last = line.Sealed();
}

char* TTextReader::ReleaseLineOf(std::string_view text, std::size_t& offset) noexcept {
  const auto at = reinterpret_cast<std::uintptr_t>(text.data());
  for (TPieced& line : pieced) {
    const auto first = reinterpret_cast<std::uintptr_t>(line.data);
    if (!line.data || at < first || at >= first + line.size) continue;
    offset = at - first;
    char* data = line.data;
    // Growth by doubling may have left as much again unused.
    if (void* fitted = std::realloc(data, line.size)) data = static_cast<char*>(fitted);
    if (run.last.data() == line.data) run.last = {data, run.last.size()};
    line.data = nullptr;
    line.size = line.capacity = 0;
    return data;
  }
  return nullptr;
}

bool FirstLineIs(const std::string& path, std::string_view text) {
  TFileCloser file{OpenFile(path, TOpenMode::Read)};
  // The line's text so far: carriage returns never belong to it, a Ctrl-Z
  // ends it (and one as the very first byte ends the file: an empty line).
  std::size_t matched = 0;
  char chunk[16384];
  for (bool atStart = true;; atStart = false) {
    std::size_t got;
    if (int code = SysRead(file.handle, chunk, sizeof chunk, got)) RaiseFileError(code, path);
    if (got == 0) return matched == text.size();
    const bool marked = atStart && std::string_view(chunk, got).starts_with(Utf8Mark);
    for (std::size_t i = marked ? Utf8Mark.size() : 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == '\n' || c == CtrlZ) return matched == text.size();
      if (c == '\r') continue;
      if (matched == text.size() || c != text[matched]) return false;
      ++matched;
    }
  }
}

bool ReadTextLines(const std::string& path, const std::function<bool(std::string_view line)>& addLine) {
  TTextReader file;
  file.Open(path);
  while (!file.Eof())
    if (!addLine(file.ReadLineView())) return false;
  return true;
}
