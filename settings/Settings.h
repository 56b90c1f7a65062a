#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A flag is one byte: 0 is false, anything else true. The program stores 1 for
// true, but keeps whatever byte a settings file brought until the options
// dialog stores the flag again.
using TFlag = std::uint8_t;

// A text of at most 255 characters in a 256-byte slot: byte 0 holds the length.
// The bytes after the text are kept as they lie, so the settings file gets the
// slot back exactly as it was read.
struct TShortString {
  static constexpr std::size_t MaxLength = 255;

  std::array<char, 256> Slot{};

  std::string_view View() const {
    return {Slot.data() + 1, static_cast<unsigned char>(Slot[0])};
  }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return Slot[0] == 0; }
  // Stores text cut to 255 characters (on a UTF-8 system at a character
  // boundary); the slot's bytes past the new text stay as they were.
  void Assign(std::string_view text);
};

// LastSource and LastDest hold a path as the settings file keeps it. Where
// paths are UTF-8 whatever the code page (Windows), a path the code page
// holds is kept in the code page, byte for byte as earlier versions kept
// it; any other is kept as a UTF-8 byte-order mark (EF BB BF) and the
// path in UTF-8, cut at a character to fit. No path in the code page
// begins with those three bytes ("ï»¿" is no name of a drive or
// folder), and an earlier version finds a name there that names no file.
// Elsewhere the slot holds the path's bytes.
inline constexpr std::string_view StoredUtf8Mark = "\xEF\xBB\xBF";
std::string StoredPath(std::string_view path);
std::string PathFromStore(std::string_view stored);

// The field order and sizes are those of the settings file: 14 flag bytes, four
// text slots, two alignment bytes, four 32-bit formats, 1056 bytes in all.
struct TSettings {
  TFlag Fullpage;
  TFlag IncludeType;
  TFlag IncludeLength;
  TFlag UseList;
  TFlag UseTable;
  TFlag SameName;
  TFlag Overwrite;
  TFlag ExcludeAVI;
  TFlag ExcludeMPG;
  TFlag ExcludeMP3;
  TFlag ExcludeWMV;
  TFlag ExcludeWMA;
  TFlag ExcludeWAV;
  TFlag ExcludeAllElse;
  TShortString LastSource;
  TShortString LastDest;
  TShortString StyleSheet;
  TShortString PageTitle;
  std::array<std::uint8_t, 2> Alignment;
  std::int32_t ArtistFormat;
  std::int32_t TitleFormat;
  std::int32_t LengthFormat;
  std::int32_t TypeFormat;
};

inline constexpr std::size_t SettingsFileSize = 1056;
static_assert(sizeof(TSettings) == SettingsFileSize);

// All zeros until the settings file is read.
extern TSettings Settings;

// How the page lays its songs out, as the two layout bytes of a record say:
// neither gives paragraphs. Both at once, which only a settings file written
// elsewhere brings (the options dialog keeps one at most), give the lists'
// markup inside the table's rows and cells, and both closings at the end.
enum class TPageLayout { Paragraphs, Lists, Table, ListsInTable };

TPageLayout PageLayout(const TSettings& settings);
// Sets the layout bytes to 1 for what the layout takes, to 0 otherwise.
void SetPageLayout(TSettings& settings, TPageLayout layout);

// Every field to its default: a complete page in paragraph layout, artists as
// h2, lengths in strong, nothing excluded, no paths, no stylesheet or title.
void ApplyDefaults();

inline constexpr std::array<std::string_view, 11> ArtistTags{
    "normal", "h1", "h2", "h3", "h4", "h5", "h6", "strong", "em", "b", "i"};
inline constexpr std::array<std::string_view, 5> FieldTags{
    "normal", "strong", "em", "b", "i"};

// The element a format asks for: none for 0 and every negative index, the
// list's name otherwise, and an empty name for an index beyond the list.
std::optional<std::string_view> TagFor(std::int32_t format,
                                       std::span<const std::string_view> tags);
