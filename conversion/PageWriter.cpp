#include "conversion/PageWriter.h"

#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "settings/Settings.h"

std::string LastArtist;
std::int32_t AddedCount = 0;
TTextWriter PageOut;

namespace {

constexpr std::string_view HomePage = TUNELARK_HOMEPAGE;

// Writes text bare, or wrapped in the element its format names.
void PutMarkedUp(std::string_view text, std::int32_t format, std::span<const std::string_view> tags,
                 bool leadingBlank = false) {
  if (leadingBlank) PageOut.Put(" ");
  std::optional<std::string_view> tag = TagFor(format, tags);
  if (!tag) {
    PageOut.Put(text);
    return;
  }
  PageOut.Put("<");
  PageOut.Put(*tag);
  PageOut.Put(">");
  PageOut.Put(text);
  PageOut.Put("</");
  PageOut.Put(*tag);
  PageOut.Put(">");
}

bool SameArtist(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Opening of a table cell whose class ends in the parity of the count.
void PutCell(std::string_view name) {
  PageOut.Put("      <td class=\"");
  PageOut.Put(name);
  PageOut.Put(AddedCount % 2 != 0 ? "1\">" : "0\">");
}

void PutHead(const std::string& sourcePath) {
  PageOut.PutLine("<html>");
  PageOut.PutLine("<head>");
  PageOut.Put("   <title>");
  if (!Settings.PageTitle.Empty()) {
    PageOut.Put(Settings.PageTitle.View());
  } else {
    PageOut.Put("Playlist converted from ");
    PageOut.Put(ExtractFileName(sourcePath));
  }
  PageOut.PutLine("</title>");
  if (!Settings.StyleSheet.Empty()) {
    PageOut.Put("   <link rel=\"stylesheet\" href=\"");
    PageOut.Put(Settings.StyleSheet.View());
    PageOut.PutLine("\" type=\"text/css\">");
  }
  PageOut.PutLine("</head>");
  PageOut.Put("<body>");
}

void PutTail(std::time_t now) {
  PageOut.PutLine();
  if (Settings.UseList) PageOut.PutLine("</ul>");
  if (Settings.UseTable) {
    PageOut.PutLine("</table>");
    PageOut.PutLine("<p class=\"converterinfo\" align=\"center\" style=\"font-size: 7pt\">");
  } else {
    PageOut.PutLine("<p class=\"converterinfo\" style=\"font-size: 7pt\">");
  }
  PageOut.Put("Created ");
  PageOut.Put(LocalDateTimeText(now));
  PageOut.Put(" using <a href=\"");
  PageOut.Put(HomePage);
  PageOut.PutLine("\" target=\"_new\">Tunelark</a> (freeware) by Brannoch");
  if (Settings.Fullpage) {
    PageOut.PutLine("</body>");
    PageOut.Put("</html>");
  }
}

}  // namespace

bool CanAdd(const TEntry& entry) {
  std::string type = AsciiUpper(entry.FileType);
  struct TRule {
    std::string_view type;
    TFlag TSettings::*exclude;
  };
  static constexpr TRule rules[] = {
      {".AVI", &TSettings::ExcludeAVI}, {".WMA", &TSettings::ExcludeWMA},
      {".WMV", &TSettings::ExcludeWMV}, {".MP3", &TSettings::ExcludeMP3},
      {".MPG", &TSettings::ExcludeMPG}, {".WAV", &TSettings::ExcludeWAV},
  };
  for (const TRule& rule : rules)
    if (type == rule.type) return !(Settings.*rule.exclude);
  return !Settings.ExcludeAllElse;
}

void AddEntry(const TEntry& entry) {
  if (!CanAdd(entry)) return;
  ++AddedCount;

  if (!SameArtist(entry.Artist, LastArtist)) {
    if (!Settings.UseTable) PageOut.PutLine();
    if (Settings.UseList) {
      if (!LastArtist.empty()) PageOut.PutLine("</ul><p>");
    } else if (Settings.UseTable) {
      if (LastArtist.empty()) PageOut.Put("   ");
      PageOut.PutLine("<tr>");
      PageOut.Put("      <td class=\"artist\" colspan=\"3\">");
    } else {
      PageOut.PutLine("<p>");
    }
    PutMarkedUp(entry.Artist, Settings.ArtistFormat, ArtistTags);
    if (Settings.UseList) {
      PageOut.PutLine();
      PageOut.PutLine("<ul>");
    } else if (Settings.UseTable) {
      PageOut.PutLine("</td>");
      PageOut.Put("   </tr>");
    } else {
      PageOut.PutLine("<p>");
    }
    LastArtist = entry.Artist;
  } else if (Settings.UseList) {
    PageOut.PutLine();
  } else if (!Settings.UseTable) {
    PageOut.PutLine("<br>");
  }

  if (Settings.UseList) {
    PageOut.Put("   <li><p>");
  } else if (Settings.UseTable) {
    PageOut.PutLine("<tr>");
    PutCell("title");
  } else {
    PageOut.Put("   ");
  }
  PutMarkedUp(entry.Title, Settings.TitleFormat, FieldTags);
  if (Settings.UseTable) {
    PageOut.PutLine("</td>");
    PutCell("length");
  }
  if (Settings.IncludeLength) PutMarkedUp(entry.Length, Settings.LengthFormat, FieldTags, true);
  if (Settings.UseTable) {
    PageOut.PutLine("</td>");
    PutCell("type");
  }
  if (Settings.IncludeType) PutMarkedUp(entry.FileType, Settings.TypeFormat, FieldTags, true);
  if (Settings.UseTable) {
    PageOut.PutLine("</td>");
    PageOut.Put("   </tr>");
  }
}

std::int32_t WritePage(const std::string& sourcePath, const std::string& destPath, std::time_t now) {
  RefuseSameFile(sourcePath, destPath);  // creating the page would empty the playlist
  LastArtist.clear();
  AddedCount = 0;
  PageOut.Create(destPath);
  try {
    if (Settings.Fullpage) PutHead(sourcePath);
    if (Settings.UseTable) {
      PageOut.PutLine();
      PageOut.PutLine("<p align=\"center\">");
      PageOut.PutLine("<table>");
    }
    PlaylistIn.Open(sourcePath);
    PlaylistIn.ReadLine();
    TEntry entry;
    while (!PlaylistIn.Eof()) {
      ReadNext(entry);
      AddEntry(entry);
    }
    PlaylistIn.Close();
    PutTail(now);
    PageOut.Close();
  } catch (...) {
    // The page stays on disk as far as it was written.
    PlaylistIn.Close();
    PageOut.CloseQuietly();
    throw;
  }
  return AddedCount;
}
