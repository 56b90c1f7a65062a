#include "settings/SettingsFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/FileError.h"
#include "platform/FileQueries.h"
#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "settings/Settings.h"

namespace {

// The file is encoded field by field rather than by copying the record, so
// that it stays little-endian and laid out the same whatever the compiler
// does with TSettings.
using TRecordBytes = std::array<std::uint8_t, SettingsFileSize>;

constexpr std::size_t FlagsOffset = 0;
constexpr std::size_t TextsOffset = 14;
constexpr std::size_t SlotSize = 256;
constexpr std::size_t AlignmentOffset = 1038;
constexpr std::size_t FormatsOffset = 1040;
static_assert(TextsOffset + 4 * SlotSize == AlignmentOffset);
static_assert(FormatsOffset + 4 * 4 == SettingsFileSize);

constexpr std::string_view SettingsFileName = "tunelark.dat";
// The installed program's own folder within each user's configuration
// folder, named as each system's programs name theirs (ProgramFolderName).
constexpr std::string_view ProgramTitle = "Tunelark";

// Without its folder the program has no settings file: it never falls back
// on a file of that name in whatever the working folder is. The message
// begins with what is wrong with the folder.
constexpr std::string_view NoSettingsFolderMsg = "The settings folder cannot be found";
constexpr std::string_view DefaultsNotSavedMsg = ": the default options are used and will not be saved.";
constexpr std::string_view OptionsNotSavedMsg = ": the options are not saved.";

// The fields of each kind in file order, for a const or a writable record.
template <class TRecord>
auto FlagsOf(TRecord& s) {
  return std::array{&s.Fullpage,   &s.IncludeType, &s.IncludeLength,
                    &s.UseList,    &s.UseTable,    &s.SameName,
                    &s.Overwrite,  &s.ExcludeAVI,  &s.ExcludeMPG,
                    &s.ExcludeMP3, &s.ExcludeWMV,  &s.ExcludeWMA,
                    &s.ExcludeWAV, &s.ExcludeAllElse};
}

template <class TRecord>
auto TextsOf(TRecord& s) {
  return std::array{&s.LastSource, &s.LastDest, &s.StyleSheet, &s.PageTitle};
}

template <class TRecord>
auto FormatsOf(TRecord& s) {
  return std::array{&s.ArtistFormat, &s.TitleFormat, &s.LengthFormat, &s.TypeFormat};
}

void PutInt32(TRecordBytes& bytes, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(const TRecordBytes& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i)
    bits |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// Flags, slots and alignment bytes go out exactly as they lie, so a file read
// and saved again comes back unchanged.
TRecordBytes Encode(const TSettings& s) {
  TRecordBytes bytes{};
  const auto flags = FlagsOf(s);
  for (std::size_t i = 0; i < flags.size(); ++i)
    bytes[FlagsOffset + i] = *flags[i];
  const auto texts = TextsOf(s);
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::copy(texts[i]->Slot.begin(), texts[i]->Slot.end(),
              bytes.begin() + TextsOffset + i * SlotSize);
  std::copy(s.Alignment.begin(), s.Alignment.end(), bytes.begin() + AlignmentOffset);
  const auto formats = FormatsOf(s);
  for (std::size_t i = 0; i < formats.size(); ++i)
    PutInt32(bytes, FormatsOffset + i * 4, *formats[i]);
  return bytes;
}

TSettings Decode(const TRecordBytes& bytes) {
  TSettings s{};
  const auto flags = FlagsOf(s);
  for (std::size_t i = 0; i < flags.size(); ++i)
    *flags[i] = bytes[FlagsOffset + i];
  const auto texts = TextsOf(s);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto slot = bytes.begin() + TextsOffset + i * SlotSize;
    std::copy(slot, slot + SlotSize, texts[i]->Slot.begin());
  }
  std::copy(bytes.begin() + AlignmentOffset,
            bytes.begin() + AlignmentOffset + s.Alignment.size(),
            s.Alignment.begin());
  const auto formats = FormatsOf(s);
  for (std::size_t i = 0; i < formats.size(); ++i)
    *formats[i] = GetInt32(bytes, FormatsOffset + i * 4);
  return s;
}

// Why there is no settings path: the program's own folder cannot be named
// (the settings beside it are then out of reach too), or else the user's
// configuration folder is unknown.
std::string SettingsFolderTrouble() {
  return std::string(ExecutableFolder().empty() ? NoProgramFolderMsg : NoSettingsFolderMsg);
}

}  // namespace

std::string ChooseSettingsPath(TSettingsPlace place, const std::string& programFolder,
                               const std::string& configFolder) {
  const std::string& folder = place == TSettingsPlace::UserConfig ? configFolder : programFolder;
  if (folder.empty()) return {};
  if (place == TSettingsPlace::UserConfig)
    return folder + ProgramFolderName(ProgramTitle) + std::string(SettingsFileName);
  return folder + std::string(SettingsFileName);
}

std::string SettingsPath(TSettingsPlace place) {
  return place == TSettingsPlace::UserConfig
             ? ChooseSettingsPath(place, std::string(), UserConfigFolder())
             : ChooseSettingsPath(place, ExecutableFolder(), std::string());
}

bool LoadSettings() { return LoadSettings(SettingsPath()); }

bool LoadSettings(const std::string& path) {
  if (path.empty()) {
    ApplyDefaults();
    throw TError(SettingsFolderTrouble() + std::string(DefaultsNotSavedMsg));
  }
  // Only a regular file is read: a pipe or a device there counts as no file.
  if (!FileExists(path)) {
    ApplyDefaults();
    return false;
  }
  // A short file leaves its bytes in Settings and the rest as it was, so the
  // record is read over the encoding of the current Settings and decoded
  // whether or not the read completes.
  TRecordBytes bytes = Encode(Settings);
  try {
    ReadRecordFile(path, bytes.data(), bytes.size());
  } catch (const TError&) {
    Settings = Decode(bytes);
    throw;
  }
  Settings = Decode(bytes);
  return true;
}

void SaveSettings(const std::string& sourceText, const std::string& destText) {
  SaveSettings(sourceText, destText, SettingsPath());
}

void SaveSettings(const std::string& sourceText, const std::string& destText,
                  const std::string& path) {
  Settings.LastSource.Assign(StoredPath(sourceText));
  Settings.LastDest.Assign(StoredPath(destText));
  if (path.empty()) throw TError(SettingsFolderTrouble() + std::string(OptionsNotSavedMsg));
  const TRecordBytes bytes = Encode(Settings);
  // The program's folder in the user's configuration is made at the first save.
  MakeFoldersFor(path);
  WriteRecordFile(path, bytes.data(), bytes.size());
}
