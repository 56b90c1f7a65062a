#pragma once

#include <bit>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BlockStorage.h"
#include "platform/FileHandles.h"
#include "platform/TextBlocks.h"

// Reads a text file line by line. A line ends at LF; every CR is dropped from
// the line's text (a CR before LF belongs to the line break, a lone CR is
// discarded). A Ctrl-Z inside a line ends its text and the rest of that
// physical line is skipped; a Ctrl-Z at the start of the remaining input is the
// end of the file. Reading past the end yields an empty line. A UTF-8
// byte-order mark at the very start of the file is no part of its text.
class TTextReader {
public:
  static constexpr char CtrlZ = 26;
  // Bytes that may be read after the end of every line view (their values
  // mean nothing), so that lines can be scanned in whole blocks.
  static constexpr std::size_t Slack = 64;

  TTextReader() = default;
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;
  ~TTextReader();

  void Open(const std::string& path);
  bool IsOpen() const { return handle != NoFile; }
  bool Eof() { return (run.pos >= run.end && !Fill()) || buffer[run.pos] == CtrlZ; }
  // The next line as a view into the reader's own storage, without a copy.
  // It stays valid while one more line is read, so that an entry of two
  // lines can use both; the second line after it may take its place.
  std::string_view ReadLineView() {
    // Most lines end in LF or CR LF within the block. The rest, the end of
    // the block and a Ctrl-Z (even one at the start) take the long way.
    return BlockLineOr([this] { return ReadLineAnyhow(WholeLine); });
  }
  // The same, but of a line longer than limit bytes only a first part, of
  // limit bytes or more: LineGoesOn() then says so until ReadLineRest has
  // given the rest or JoinLineRest has added it. No other line may be read
  // meanwhile. A very long line need not be held whole this way.
  std::string_view ReadLineHead(std::size_t limit) {
    return BlockLineOr([this, limit] { return ReadLineAnyhow(limit); });
  }
  bool LineGoesOn() const { return run.goesOn; }
  // The next part of the line that goes on, by the same rules as whole
  // lines (without its carriage returns, up to a Ctrl-Z); the part is valid
  // until the next call. At the line's end LineGoesOn() turns false, and
  // the last part may be empty. The head stays valid meanwhile.
  std::string_view ReadLineRest();
  // The whole line whose head was read, as ReadLineView would have given it.
  std::string_view JoinLineRest();
  // The storage of a line put together in pieces, one of the last two lines
  // read, that holds text: handed over to the caller, who frees it with
  // std::free, so that a very long line's text can be kept without a copy.
  // The line stays there as it was, its Slack bytes too; offset is where
  // text now begins in it. Null when no such line holds text.
  char* ReleaseLineOf(std::string_view text, std::size_t& offset) noexcept;
  void ReadLine(std::string& line) {
    std::string_view view = ReadLineView();
    line.assign(view.data(), view.size());
  }
  std::string ReadLine() { return std::string(ReadLineView()); }
  void Close() noexcept;
  // Whether the file last opened began with the UTF-8 byte-order mark,
  // known once anything has been read from it; kept after Close until the
  // next Open. The path last given to Open, kept as long.
  bool BeganWithMark() const { return beganWithMark; }
  const std::string& Path() const { return name; }
  // The block as it stands, for a reader that takes the whole lines in it
  // itself: text[pos, end) is unread, and readable Slack bytes past end;
  // text[end] is Ctrl-Z, at which a scan for a line's end stops.
  // Such a reader says where it stopped with MoveTo(pos); the lines it took
  // are no longer in use then.
  struct TBlock {
    const char* text;
    std::size_t pos;
    std::size_t end;
  };
  TBlock Block() const { return {buffer.data(), run.pos, run.end}; }
  void MoveTo(std::size_t pos) {
    run.pos = pos;
    run.last = {};
  }

private:
  bool Fill();
  // The line at pos when it ends in LF or CR LF within the block, taken as
  // the last line with pos moved past its line break; otherwise what
  // otherwise() gives.
  template <typename TOtherwise>
  std::string_view BlockLineOr(TOtherwise otherwise) {
    const std::size_t mark = NextMark(run.pos);
    if (mark < run.end) {
      const std::size_t start = run.pos;
      if (buffer[mark] == '\n') {
        run.pos = mark + 1;
        return run.last = {buffer.data() + start, mark - start};
      }
      if (buffer[mark] == '\r' && mark + 1 < run.end && buffer[mark + 1] == '\n') {
        run.pos = mark + 2;
        return run.last = {buffer.data() + start, mark - start};
      }
    }
    return otherwise();
  }
  static constexpr std::size_t WholeLine = ~std::size_t{0};
  std::string_view ReadLineAnyhow(std::size_t limit);
  std::string_view ReadPieces(std::size_t limit);
  void SkipRestOfLine();
  // The first LF, CR or Ctrl-Z in the block from index from on, or end.
  // With SSE2 thirty-two bytes at a time: the block is readable Slack bytes
  // past end, and a candidate found there counts as end.
  std::size_t NextMark(std::size_t from) const {
    const char* const text = buffer.data();
#ifdef TUNELARK_SSE2
    // Two blocks a step: most lines end within the first two or three.
    static_assert(Slack >= 2 * TextBlockSize);
    for (std::size_t i = from; i < run.end; i += 2 * TextBlockSize) {
      unsigned bits = AtMost(LoadBlock(text + i), CtrlZ) |
                      AtMost(LoadBlock(text + i + TextBlockSize), CtrlZ) << TextBlockSize;
      for (; bits; bits &= bits - 1) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
        if (at >= run.end) return run.end;
        const char c = text[at];
        if (c == '\n' || c == '\r' || c == CtrlZ) return at;
      }
    }
#else
    for (std::size_t at = from; at < run.end; ++at) {
      const char c = text[at];
      if (c == '\n' || c == '\r' || c == CtrlZ) return at;
    }
#endif
    return run.end;
  }

  TFileHandle handle = NoFile;
  std::string name;
  bool beganWithMark = false;
  TBlockStorage buffer;
  // The block that holds the line handed out last while the next block is
  // read into the other one.
  TBlockStorage held;
  // Lines that are not one piece of a block (across a block's end, or with a
  // lone CR or a Ctrl-Z in them), taken in turns. Their storage grows with
  // realloc, which moves a large block without copying it where the system
  // can: a very long line is then held once, not once more as it grows.
  struct TPieced {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    void Append(const char* text, std::size_t count);
    // The text so far, with Slack zeros appended after it.
    std::string_view Sealed();
    void Release() noexcept;
  };
  TPieced pieced[2];
  // Where reading stands in the file that is open: all of it starts anew
  // with each file, so that nothing of a reading that failed half-way
  // reaches the next one.
  struct TReadState {
    std::size_t pos = 0;
    std::size_t end = 0;
    std::string_view last;
    bool goesOn = false;      // last is the head of a line whose rest is unread
    bool afterCtrlZ = false;  // and the rest of it is no longer text
    bool atStart = true;      // nothing read yet: a byte-order mark may come
  };
  TReadState run;
};

// The UTF-8 byte-order mark.
inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Whether the first line of the file, read by the line rules of TTextReader
// (a byte-order mark before it skipped), is exactly text. Reads no further
// than needed to tell: a first line that has grown longer than text, or
// differs from it, ends the reading.
bool FirstLineIs(const std::string& path, std::string_view text);

// Hands each line of the text file at path to addLine until addLine finds no
// room; false then.
bool ReadTextLines(const std::string& path, const std::function<bool(std::string_view line)>& addLine);
