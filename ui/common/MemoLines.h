#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How much the output area of a front end can take: characters in all (a
// line break counts as one), and characters in one line, as the area holds
// them: UTF-16 units, for Qt's strings and the Windows controls alike. The
// whole is counted in bytes, which a text never has fewer of than units (so
// that a page can be measured by its size before it is read); a line in the
// units the area makes of it, for UTF-8 text as for text in the system's
// encoding. The line limit is what keeps the area responsive: laying out one
// very long line costs far more than many short ones.
struct TMemoCapacity {
  std::size_t Chars;
  std::size_t LineChars;
};

// The longest line an output area takes: a longer one would take the
// toolkits' edit controls seconds to lay out.
inline constexpr std::size_t MemoLineChars = 32 * 1024;

// What the output area of every front end takes.
inline constexpr TMemoCapacity OutputAreaCapacity{4 * 1024 * 1024, MemoLineChars};

// The lines for the output area, gathered within its capacity.
class TMemoLines {
public:
  explicit TMemoLines(TMemoCapacity capacity) : Capacity(capacity) {}

  // Adds a line, a NUL byte in it as a blank; false, adding nothing, when
  // the area has no room for it.
  bool Add(std::string_view line);
  // The area's last line (if any) gives way to one that says why it stops.
  void EndWith(std::string_view line);
  // Only this line, whatever was there.
  void ReplaceWith(std::string_view line);

  // Whether the lines are UTF-8 text, from a UTF-8 playlist; else they are
  // in the system's 8-bit encoding.
  bool Utf8() const { return utf8; }
  void SetUtf8(bool isUtf8) { utf8 = isUtf8; }

  const std::vector<std::string>& Lines() const { return lines; }
  std::size_t LineChars() const { return Capacity.LineChars; }
  // The lines joined by breaks.
  std::string Text(std::string_view lineBreak = "\n") const;

private:
  TMemoCapacity Capacity;
  std::vector<std::string> lines;
  std::size_t used = 0;
  bool utf8 = false;
};

// The lines of the written page at path, or the one line saying that they
// do not fit; UTF-8 text when the page was made from a UTF-8 playlist
// (utf8). Whether the page fits is decided from its size first, so a page
// that cannot fit is not read at all, and one that may fit is read no further
// than the capacity. Read errors are raised.
TMemoLines PageForMemo(const std::string& path, TMemoCapacity capacity, bool utf8 = false);

// Lists the playlist at path into the output area's lines, whatever the file
// types; when the area runs out of room, its last line gives way to the "not
// enough memory" line and the listing stops. The lines listed before a raised
// error are passed to show all the same. The lines are UTF-8 text when the
// playlist is.
void ListForMemo(const std::string& path, TMemoLines& lines);
