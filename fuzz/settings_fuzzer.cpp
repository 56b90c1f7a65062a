// Loads arbitrary bytes as the settings file, then saves and reloads them: the
// record must survive byte for byte, and a short file must leave the bytes it
// had in Settings with the earlier content beyond them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzReport.h"
#include "platform/FileError.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace {

const TTempDir Scratch(ScratchBase());
const std::string InPath = Scratch / "in.dat";
const std::string OutPath = Scratch / "out.dat";

// The settings file bytes of Settings as it stands.
std::string Encoded() {
  SaveSettings(Settings.LastSource.Str(), Settings.LastDest.Str(), OutPath);
  return ReadBytes(OutPath);
}

// What Settings holds before each load: content in every field, so that bytes
// a short file failed to bring can be told from bytes it brought.
TSettings MakeBefore() {
  ApplyDefaults();
  Settings.IncludeType = 7;
  Settings.ExcludeAllElse = 1;
  Settings.LastSource.Assign("C:\\Music\\before.m3u");
  Settings.LastDest.Assign("C:\\Music\\before.htm");
  Settings.StyleSheet.Assign("before.css");
  Settings.PageTitle.Assign(std::string(255, 'B'));
  Settings.Alignment = {0x5A, 0xA5};
  Settings.ArtistFormat = -1;
  Settings.TypeFormat = 0x12345678;
  return Settings;
}

const TSettings Before = MakeBefore();
const std::string BeforeBytes = [] {
  Settings = Before;
  return Encoded();
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  WriteBytes(InPath, input);
  Settings = Before;

  std::string expected(input.substr(0, SettingsFileSize));
  try {
    if (!LoadSettings(InPath)) Fail("LoadSettings found no file");
    if (size < SettingsFileSize) Fail("a short settings file was read without an error");
  } catch (const TError& error) {
    if (size >= SettingsFileSize) Fail("a whole record raised an error", error.what());
    if (std::string_view(error.what()) != ReadBeyondEndMsg)
      Fail("a short settings file raised a wrong message", error.what());
    expected += BeforeBytes.substr(size);
  }

  const std::string loaded = Encoded();
  if (loaded != expected)
    Fail("the saved record differs from the bytes loaded",
         "saved:    " + Shown(loaded) + "\nexpected: " + Shown(expected));

  const TSettings first = Settings;
  Settings = Before;
  if (!LoadSettings(OutPath)) Fail("LoadSettings lost the saved file");
  if (std::memcmp(&first, &Settings, sizeof Settings) != 0)
    Fail("reloading the saved record changed Settings");
  if (Encoded() != expected) Fail("saving the reloaded record changed the file");
  return 0;
}
