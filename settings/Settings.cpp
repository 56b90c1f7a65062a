/*
 * Holds the global settings record and converts between its raw fields and usable values. Assign
 * packs text into a slot behind a length byte. StoredPath and PathFromStore are inverses as long
 * as the path fits and both run under the same code page. The layout and tag functions turn flag
 * bytes and format numbers into choices for the page.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <cstring>

#include "platform/TextEncoding.h"
#include "platform/Unicode.h"

TSettings Settings{};

void TShortString::Assign(std::string_view text) {
  std::size_t length = std::min(text.size(), MaxLength);
  // On a UTF-8 system a cut inside a character would store half of it: cut
  // before that character instead (a character is at most four bytes).
  if (length < text.size() && SystemIsUtf8()) {
    // If bytes 254 to 256 are one three-byte character, cut steps from 255 to 254 and 254 bytes
    // are kept.
    std::size_t cut = length;
    while (cut > 0 && length - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Still on a continuation byte after three steps, the text is not valid UTF-8 and keeps the
    // full 255.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) length = cut;
  }
  Slot[0] = static_cast<char>(length);
  std::memcpy(Slot.data() + 1, text.data(), length);
}

std::string StoredPath(std::string_view path) {
  if (!PathsAreUtf8()) return std::string(path);
  if (std::optional<std::string> inCodePage = Utf8InCodePage(path)) return *inCodePage;
  std::string stored(StoredUtf8Mark);
  // Whole characters only, as many as fit.
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size();) {
    char32_t code;
    const std::size_t length = PathCharAt(path, i, code);
    // The mark takes 3 bytes, leaving 252: a two-byte character at 251 would make 256, so the path
    // ends before it.
    if (stored.size() + i + length > TShortString::MaxLength) break;
    i += length;
    end = i;
  }
  return stored.append(path.substr(0, end));
}

std::string PathFromStore(std::string_view stored) {
  if (!PathsAreUtf8()) return std::string(stored);
  if (stored.starts_with(StoredUtf8Mark)) return std::string(stored.substr(StoredUtf8Mark.size()));
  return SystemTextToUtf8(stored);
}

// Leaves the Alignment bytes untouched.
void ApplyDefaults() {
  Settings.Fullpage = 1;
  Settings.IncludeType = 0;
  Settings.IncludeLength = 1;
  Settings.UseList = 0;
  Settings.UseTable = 0;
  Settings.SameName = 0;
  Settings.Overwrite = 0;
  Settings.ExcludeAVI = 0;
  Settings.ExcludeMPG = 0;
  Settings.ExcludeMP3 = 0;
  Settings.ExcludeWMV = 0;
  Settings.ExcludeWMA = 0;
  Settings.ExcludeWAV = 0;
  Settings.ExcludeAllElse = 0;
  Settings.LastSource.Assign("");
  Settings.LastDest.Assign("");
  Settings.StyleSheet.Assign("");
  Settings.PageTitle.Assign("");
  // Indexes for TagFor: 2 in ArtistTags is h2, 1 in FieldTags is strong.
  Settings.ArtistFormat = 2;
  Settings.TitleFormat = 0;
  Settings.LengthFormat = 1;
  Settings.TypeFormat = 2;
}

TPageLayout PageLayout(const TSettings& settings) {
  if (settings.UseList) return settings.UseTable ? TPageLayout::ListsInTable : TPageLayout::Lists;
  return settings.UseTable ? TPageLayout::Table : TPageLayout::Paragraphs;
}

void SetPageLayout(TSettings& settings, TPageLayout layout) {
  settings.UseList = layout == TPageLayout::Lists || layout == TPageLayout::ListsInTable;
  settings.UseTable = layout == TPageLayout::Table || layout == TPageLayout::ListsInTable;
}

std::optional<std::string_view> TagFor(std::int32_t format, std::span<const std::string_view> tags) {
  // Tested before the cast, which would turn -1 into a huge index and yield an empty name instead
  // of none.
  if (format <= 0) return std::nullopt;
  if (static_cast<std::size_t>(format) >= tags.size()) return std::string_view{};
  return tags[static_cast<std::size_t>(format)];
}
