#include "ui/common/MemoLines.h"

#include <algorithm>

#include "conversion/TextList.h"
#include "platform/FileQueries.h"
#include "platform/TextReader.h"
#include "ui/common/Messages.h"

bool TMemoLines::Add(std::string_view line) {
  if (line.size() > Capacity.LineChars || used + line.size() + 1 > Capacity.Chars)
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
  // A line is kept a character past what the area takes, no further: enough
  // to find it too long, however long its title.
  const std::size_t keep = lines.LineChars() + 1;
  // Known once the playlist is read, whether the listing ends or fails.
  struct TMarkUtf8 {
    TMemoLines& lines;
    ~TMarkUtf8() { lines.SetUtf8(PlaylistInIsUtf8()); }
  } markUtf8{lines};
  if (!ListPlaylist(path, [&lines](const std::string& line) { return lines.Add(line); }, keep))
    lines.EndWith(NoRoomForListMsg);
}
