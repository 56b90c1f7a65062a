#include "ui/common/MemoLines.h"

#include <algorithm>

#include "conversion/TextList.h"
#include "platform/FileQueries.h"
#include "platform/TextEncoding.h"
#include "platform/TextReader.h"
#include "ui/common/Messages.h"
#include "platform/Unicode.h"

namespace {

// Whether the UTF-8 text is longer than limit characters as the output area
// holds them: UTF-16 units, one for a character up to U+FFFF and two beyond,
// and one for each byte that is no part of a character, as such a byte shows
// as one (an escape on Linux, a replacement character on Windows, where a run
// of them may even show as fewer). The count stops past the limit.
bool LongerInUtf8(std::string_view text, std::size_t limit) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++units) {
    if (units == limit)
      return true;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t code;
    const std::size_t length = Utf8CharAt(text, i, code);
    if (length == 0) {
      ++i;
    } else {
      i += length;
      if (code > 0xFFFF && ++units == limit)
        return true;
    }
  }
  return false;
}

}  // namespace

bool TMemoLines::Add(std::string_view line) {
  // No text takes more units than bytes, so a line that is short in bytes
  // needs no closer look.
  const bool tooLong = line.size() > Capacity.LineChars &&
                       (!(utf8 || WindowTextIsUtf8()) || LongerInUtf8(line, Capacity.LineChars));
  if (tooLong || used + line.size() + 1 > Capacity.Chars)
    return false;
  used += line.size() + 1;
  std::string& added = lines.emplace_back(line);
  // A NUL byte would end the text where a front end hands it to its area
  // (the Windows edit control takes the text up to it): it shows as a blank.
  std::replace(added.begin(), added.end(), '\0', ' ');
  return true;
}

void TMemoLines::EndWith(std::string_view line) {
  if (!lines.empty()) {
    used -= lines.back().size() + 1;
    lines.pop_back();
  }
  // The line is shown even where the area could not count it in.
  used += line.size() + 1;
  lines.emplace_back(line);
}

void TMemoLines::ReplaceWith(std::string_view line) {
  lines.clear();
  used = 0;
  EndWith(line);
}

std::string TMemoLines::Text(std::string_view lineBreak) const {
  std::string text;
  text.reserve(used + lines.size() * lineBreak.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      text += lineBreak;
    text += lines[i];
  }
  return text;
}


TMemoLines PageForMemo(const std::string& path, TMemoCapacity capacity, bool utf8) {
  TMemoLines page(capacity);
  page.SetUtf8(utf8);
  // Each line of the page takes at least as many bytes in the file as it
  // counts in the area (its CR LF is two bytes, its break in the area one).
  // A size that cannot be learnt is left to the reading, which raises the
  // file's error.
  const auto size = FileSize(path);
  const bool fits = (!size || *size <= capacity.Chars) &&
                    ReadTextLines(path, [&page](std::string_view line) { return page.Add(line); });
  if (!fits)
    page.ReplaceWith(NoRoomForPageMsg);
  return page;
}

void ListForMemo(const std::string& path, TMemoLines& lines) {
  // A line is kept as far as a character past what the area takes may reach,
  // no further: enough to find it too long, however long its title. A unit
  // of UTF-16 takes three bytes of UTF-8 at most.
  const std::size_t keep = 3 * (lines.LineChars() + 1);
  // Known once the playlist is read, whether the listing ends or fails.
  struct TMarkUtf8 {
    TMemoLines& lines;
    ~TMarkUtf8() { lines.SetUtf8(PlaylistInIsUtf8()); }
  } markUtf8{lines};
  // Known as soon as the first line is read, before the area counts it.
  const auto add = [&lines](const std::string& line) {
    lines.SetUtf8(PlaylistInIsUtf8());
    return lines.Add(line);
  };
  if (!ListPlaylist(path, add, keep))
    lines.EndWith(NoRoomForListMsg);
}
