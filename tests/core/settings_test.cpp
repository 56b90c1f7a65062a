#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>


#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "platform/TextEncoding.h"
#include "platform/FileError.h"
#include "platform/FileQueries.h"
#include "platform/Folders.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::Throws;
using testing::ThrowsMessage;

// Bytes for the file, placed by hand at the offsets of the file layout.
void PutBytes(std::string& file, std::size_t offset, std::initializer_list<int> bytes) {
  for (const int b : bytes)
    file[offset++] = static_cast<char>(b);
}

void PutSlot(std::string& file, std::size_t offset, std::string_view text,
             std::string_view tail = {}) {
  file[offset] = static_cast<char>(text.size());
  file.replace(offset + 1, text.size(), text);
  file.replace(offset + 1 + text.size(), tail.size(), tail);
}

// Odd values everywhere: flags that are neither 0 nor 1, slot tails left from
// longer values, alignment bytes with content, formats beyond their lists.
std::string GoldenFile() {
  std::string file(1056, '\0');
  PutBytes(file, 0, {2, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0xFF});
  PutSlot(file, 14, "C:\\Music\\list.m3u", "<tail of an older path>");
  PutSlot(file, 270, "C:\\Music\\list.htm", "m");
  PutSlot(file, 526, "style.css");
  PutSlot(file, 782, std::string(255, 'T'));
  PutBytes(file, 1038, {0xAB, 0xCD});
  PutBytes(file, 1040, {0xFF, 0xFF, 0xFF, 0xFF});  // -1
  PutBytes(file, 1044, {0x0B, 0x00, 0x00, 0x00});  // 11
  PutBytes(file, 1048, {0x04, 0x03, 0x02, 0x01});  // 0x01020304
  PutBytes(file, 1052, {0x00, 0x00, 0x00, 0x80});  // INT32_MIN
  return file;
}

std::vector<TFlag> FlagsOf(const TSettings& s) {
  return {s.Fullpage,   s.IncludeType, s.IncludeLength, s.UseList,    s.UseTable,
          s.SameName,   s.Overwrite,   s.ExcludeAVI,    s.ExcludeMPG, s.ExcludeMP3,
          s.ExcludeWMV, s.ExcludeWMA,  s.ExcludeWAV,    s.ExcludeAllElse};
}

class SettingsFileTest : public testing::Test {
protected:
  void SetUp() override { Settings = {}; }
  void TearDown() override { Settings = {}; }

  // Saves Settings as they are (the paths it holds go back as they were
  // stored) and returns the file.
  std::string SavedFile() {
    const std::string out = dir / "saved.dat";
    SaveSettings(PathFromStore(Settings.LastSource.View()), PathFromStore(Settings.LastDest.View()), out);
    return ReadBytes(out);
  }
  // A record that differs from the golden file in every byte.
  static void FillWithJunk(TSettings& s) {
    std::array<unsigned char, sizeof s> junk;
    junk.fill(0xA5);
    std::memcpy(&s, junk.data(), sizeof s);
  }

  TTempDir dir;
  const std::string path = dir / "tunelark.dat";
};

TEST_F(SettingsFileTest, GoldenFileIsReadFieldByFieldAndWrittenBackIdentical) {
  // The same file is read on every system: the record does not depend on it.
  const std::string golden = ReadBytes(TestData("tunelark.dat"));
  ASSERT_EQ(golden, GoldenFile());
  fs::copy_file(TestData("tunelark.dat"), path);
  FillWithJunk(Settings);

  EXPECT_TRUE(LoadSettings(path));

  EXPECT_EQ(FlagsOf(Settings),
            (std::vector<TFlag>{2, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0xFF}));
  EXPECT_EQ(Settings.LastSource.Str(), "C:\\Music\\list.m3u");
  EXPECT_EQ(Settings.LastDest.Str(), "C:\\Music\\list.htm");
  EXPECT_EQ(Settings.StyleSheet.Str(), "style.css");
  EXPECT_EQ(Settings.PageTitle.Str(), std::string(255, 'T'));
  EXPECT_EQ(Settings.Alignment[0], 0xAB);
  EXPECT_EQ(Settings.Alignment[1], 0xCD);
  EXPECT_EQ(Settings.ArtistFormat, -1);
  EXPECT_EQ(Settings.TitleFormat, 11);
  EXPECT_EQ(Settings.LengthFormat, 0x01020304);
  EXPECT_EQ(Settings.TypeFormat, INT32_MIN);

  EXPECT_EQ(SavedFile(), golden);
}

// The golden file has many equal flag bytes: each flag alone shows that it
// lands on its own byte and comes back into its own field.
TEST_F(SettingsFileTest, EachFlagAloneHasItsOwnByte) {
  struct TRow {
    TFlag TSettings::*flag;
    std::size_t offset;
  };
  const TRow rows[] = {
      {&TSettings::Fullpage, 0},    {&TSettings::IncludeType, 1}, {&TSettings::IncludeLength, 2},
      {&TSettings::UseList, 3},     {&TSettings::UseTable, 4},    {&TSettings::SameName, 5},
      {&TSettings::Overwrite, 6},   {&TSettings::ExcludeAVI, 7},  {&TSettings::ExcludeMPG, 8},
      {&TSettings::ExcludeMP3, 9},  {&TSettings::ExcludeWMV, 10}, {&TSettings::ExcludeWMA, 11},
      {&TSettings::ExcludeWAV, 12}, {&TSettings::ExcludeAllElse, 13},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.offset);
    Settings = {};
    Settings.*row.flag = 0x5A;
    std::string expected(SettingsFileSize, '\0');
    expected[row.offset] = 0x5A;
    EXPECT_EQ(SavedFile(), expected);

    WriteBytes(path, expected);
    FillWithJunk(Settings);
    EXPECT_TRUE(LoadSettings(path));
    TSettings alone{};
    alone.*row.flag = 0x5A;
    EXPECT_EQ(FlagsOf(Settings), FlagsOf(alone));
  }
}

TEST_F(SettingsFileTest, LongerFileIsReadAsItsFirstRecordAndReplacedWhole) {
  const std::string golden = GoldenFile();
  WriteBytes(path, golden + std::string(100, '\x77'));

  EXPECT_TRUE(LoadSettings(path));
  SaveSettings(Settings.LastSource.Str(), Settings.LastDest.Str(), path);

  EXPECT_EQ(ReadBytes(path), golden);
}

TEST_F(SettingsFileTest, FirstRunAppliesTheDefaultsAndSavesThem) {
  EXPECT_FALSE(LoadSettings(path));
  EXPECT_FALSE(fs::exists(path));
  SaveSettings("", "", path);

  std::string expected(1056, '\0');
  PutBytes(expected, 0, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PutBytes(expected, 1040, {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(SettingsFileTest, MissingFileReplacesWhateverSettingsHeld) {
  FillWithJunk(Settings);

  EXPECT_FALSE(LoadSettings(path));

  EXPECT_EQ(FlagsOf(Settings),
            (std::vector<TFlag>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  for (const TShortString* text :
       {&Settings.LastSource, &Settings.LastDest, &Settings.StyleSheet, &Settings.PageTitle})
    EXPECT_TRUE(text->Empty());
  EXPECT_EQ(Settings.ArtistFormat, 2);
  EXPECT_EQ(Settings.TitleFormat, 0);
  EXPECT_EQ(Settings.LengthFormat, 1);
  EXPECT_EQ(Settings.TypeFormat, 2);
}

TEST_F(SettingsFileTest, ShortFileKeepsTheBytesReadOverTheEarlierSettings) {
  const std::string golden = GoldenFile();
  TSettings earlier;
  FillWithJunk(earlier);
  const std::string earlierFile = std::string(1056, '\xA5');

  // Lengths inside the flags, inside a text slot, inside the last format.
  const std::size_t lengths[] = {0, 1, 20, 1038, 1041, 1055};
  for (const std::size_t length : lengths) {
    SCOPED_TRACE("file of " + std::to_string(length) + " bytes");
    WriteBytes(path, golden.substr(0, length));
    Settings = earlier;

    EXPECT_THAT([&] { LoadSettings(path); },
                ThrowsMessage<TError>(StrEq("Read beyond end of file")));

    EXPECT_EQ(SavedFile(), golden.substr(0, length) + earlierFile.substr(length));
  }
}

TEST_F(SettingsFileTest, LongPathsAreCutTo255Characters) {
  std::string source;
  while (source.size() < 300)
    source += "C:\\Music\\" + std::to_string(source.size());
  const std::string dest = source.substr(0, 255);

  SaveSettings(source, dest, path);
  Settings = {};
  ASSERT_TRUE(LoadSettings(path));

  EXPECT_EQ(Settings.LastSource.Str(), source.substr(0, 255));
  EXPECT_EQ(Settings.LastDest.Str(), dest);
  EXPECT_EQ(ReadBytes(path).substr(14, 256), '\xFF' + source.substr(0, 255));
}

// On Windows the paths are UTF-8 within the program: a path the code page
// holds is stored in the code page, as earlier versions stored it, so that
// their files read the same and they read ours; any other is stored as the
// byte-order mark and its UTF-8, cut at a character to fit. Elsewhere a path
// is stored as its bytes.
TEST_F(SettingsFileTest, PathsOfAnyScriptComeBackAndCodePagePathsKeepTheirBytes) {
  const bool utf8Paths = ThisSystem == TSystem::Windows;
  std::string manyOmegas;
  for (int i = 0; i < 200; ++i) manyOmegas += "\xCE\xA9";
  struct {
    const char* name;
    std::string path;
    std::string stored;  // on Windows, in code page 1252 where it holds the path
    std::string loaded;
  } const cases[] = {
      {"ASCII", "C:\\Music\\list.m3u", "C:\\Music\\list.m3u", "C:\\Music\\list.m3u"},
      {"in the code page", "C:\\Caf\xC3\xA9.m3u", "C:\\Caf\xE9.m3u", "C:\\Caf\xC3\xA9.m3u"},
      {"outside the code page", "C:\\\xCE\xA9mega.m3u8", "\xEF\xBB\xBF" "C:\\\xCE\xA9mega.m3u8",
       "C:\\\xCE\xA9mega.m3u8"},
      {"too long, cut at a character", manyOmegas, "\xEF\xBB\xBF" + manyOmegas.substr(0, 252),
       manyOmegas.substr(0, 252)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSettings(c.path, "C:\\page.html", path);
    const std::string stored = utf8Paths ? c.stored : c.path.substr(0, 255);
    EXPECT_EQ(ReadBytes(path).substr(14, 1 + stored.size()), static_cast<char>(stored.size()) + stored);
    Settings = {};
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_EQ(PathFromStore(Settings.LastSource.View()), utf8Paths ? c.loaded : c.path.substr(0, 255));
  }
  // A file of an earlier version holds its paths in the code page.
  std::string file = GoldenFile();
  PutSlot(file, 14, "D:\\M\xFAsica\\a.m3u");
  WriteBytes(path, file);
  ASSERT_TRUE(LoadSettings(path));
  EXPECT_EQ(PathFromStore(Settings.LastSource.View()),
            utf8Paths ? "D:\\M\xC3\xBAsica\\a.m3u" : "D:\\M\xFAsica\\a.m3u");
}

TEST_F(SettingsFileTest, SaveRaisesTheErrorOfAFileThatCannotBeWritten) {
  // Both hold for root, who passes any permission bits.
  const std::string plainFile = dir / "plain";
  WriteBytes(plainFile, "x");

  EXPECT_THAT([&] { SaveSettings("a.m3u", "a.htm", plainFile + SystemSeparator + "tunelark.dat"); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
}

// A save that fails leaves the old options for the next start: the record
// file's own tests show each failure's message and that nothing is left
// beside the file (a read-only disk too); here the failed save raises and
// the reload finds the old options. A full disk, and a save that fails
// halfway.
TEST_F(SettingsFileTest, TheNextStartReadsTheOptionsASaveFailedToReplace) {
  TSmallDisk disk(16 * 1024);
  const bool smallDisk = disk.Mounted();
  const std::string onDisk = smallDisk ? disk / "tunelark.dat" : std::string();
  struct {
    const char* name;
    std::string stored;
    std::function<std::shared_ptr<void>()> fault;  // set up the failure; kept while it lasts
  } const cases[] = {
      {"a full disk", onDisk, [&] { EXPECT_TRUE(disk.Fill()); return std::shared_ptr<void>(); }},
      {"halfway", path, [&] { return FailTheNextSave(path); }},
  };
  WriteBytes(path, GoldenFile());
  if (smallDisk)
    WriteBytes(onDisk, GoldenFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored.empty()) {
      std::cout << "skipped: " << disk.WhyNot() << '\n';
      continue;
    }
    ApplyDefaults();
    {
      const std::shared_ptr<void> fault = c.fault();
      EXPECT_THROW(SaveSettings("new.m3u", "new.htm", c.stored), TError);
    }
    Settings = {};
    EXPECT_TRUE(LoadSettings(c.stored));
    EXPECT_EQ(Settings.LastSource.Str(), "C:\\Music\\list.m3u");
  }
}

// Only a regular file is a settings file: a pipe there would keep the start
// waiting for a writer, a link to /dev/zero would never end, and a device
// takes whatever is written. All count as no file; saving leaves them alone.
TEST_F(SettingsFileTest, PipeOrDeviceIsNoSettingsFile) {
  TWatchdog watchdog(20);  // a start that waits for the pipe ends the test program
  const TNonFiles nonFiles = MakeNonFiles(dir.path.string(), ".dat");
  ASSERT_FALSE(nonFiles.paths.empty());
  const auto namesBefore = std::distance(fs::directory_iterator(dir.path), fs::directory_iterator());

  for (const std::string& file : nonFiles.paths) {
    SCOPED_TRACE(file);
    FillWithJunk(Settings);
    EXPECT_FALSE(LoadSettings(file));
    EXPECT_EQ(Settings.ArtistFormat, 2) << "the defaults";
    EXPECT_THAT([&] { SaveSettings("a.m3u", "a.htm", file); },
                ThrowsMessage<TError>(StrEq("File access denied")));
    EXPECT_FALSE(FileExists(file));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), namesBefore);
}

TEST_F(SettingsFileTest, FileLiesBesideTheExecutableNotInTheWorkingFolder) {
  const fs::path workingFolder = fs::current_path();
  fs::current_path(dir.path);
  const std::string settingsPath = SettingsPath();
  fs::current_path(workingFolder);

  // The folder is the one this test program lies in.
  ASSERT_GT(settingsPath.size(), 12u);
  const std::string folder = settingsPath.substr(0, settingsPath.size() - 12);
  EXPECT_EQ(settingsPath.substr(folder.size()), "tunelark.dat");
  EXPECT_EQ(folder.back(), SystemSeparator);
  EXPECT_TRUE(fs::is_regular_file(folder + ProgramFileName("settings_test")));
}

// A copy of the program in a folder of one's own keeps its file beside it;
// an installed one keeps each user's file in their configuration folder,
// whatever its own folder holds or allows, and makes that folder at the
// first save for the user alone.
TEST_F(SettingsFileTest, InstalledProgramKeepsTheFileInTheUsersConfigurationFolder) {
  const std::string config = dir / "config/";
  // Each system names the program's folder there as its programs do.
  const std::string inConfig =
      config + (ThisSystem == TSystem::Windows ? "Tunelark\\" : "tunelark/") + "tunelark.dat";
  const std::string programFolder = dir / "program/";
  fs::create_directory(programFolder);
  WriteBytes(programFolder + "tunelark.dat", GoldenFile());
  const std::string beside = programFolder + "tunelark.dat";

  struct {
    const char* name;
    TSettingsPlace place;
    std::string programFolder, configFolder, path;
  } const cases[] = {
      {"a copy of one's own", TSettingsPlace::BesideProgram, programFolder, config, beside},
      {"a copy in an unknown folder", TSettingsPlace::BesideProgram, "", config, ""},
      {"installed, beside a file it may write", TSettingsPlace::UserConfig, programFolder, config, inConfig},
      {"installed, no configuration folder", TSettingsPlace::UserConfig, programFolder, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseSettingsPath(c.place, c.programFolder, c.configFolder), c.path);
  }

  EXPECT_FALSE(LoadSettings(inConfig));
  EXPECT_EQ(Settings.ArtistFormat, 2) << "the defaults, not the file beside the program";
  SaveSettings("a.m3u", "a.htm", inConfig);
  EXPECT_EQ(fs::file_size(inConfig), 1056u);
  // Windows gives a new folder the access list of the folder it is made in.
  if (ThisSystem != TSystem::Windows) {
    EXPECT_EQ(fs::status(config + "tunelark").permissions(), fs::perms::owner_all)
        << "a new configuration folder is the user's alone";
  }
  EXPECT_EQ(ReadBytes(beside), GoldenFile());
  EXPECT_TRUE(LoadSettings(inConfig));
  EXPECT_EQ(Settings.LastSource.Str(), "a.m3u");
}

TEST(SettingsRecordTest, TagForGivesNoMarkupAnElementOrAnEmptyName) {
  struct TCase {
    const char* name;
    std::int32_t format;
    std::span<const std::string_view> tags;
    std::optional<std::string_view> expected;
  };
  const TCase cases[] = {
      {"artist, lowest index", INT32_MIN, ArtistTags, std::nullopt},
      {"artist, nothing chosen", -1, ArtistTags, std::nullopt},
      {"artist, normal", 0, ArtistTags, std::nullopt},
      {"artist, first element", 1, ArtistTags, "h1"},
      {"artist, default", 2, ArtistTags, "h2"},
      {"artist, last element", 10, ArtistTags, "i"},
      {"artist, just beyond", 11, ArtistTags, ""},
      {"artist, far beyond", INT32_MAX, ArtistTags, ""},
      {"field, nothing chosen", -1, FieldTags, std::nullopt},
      {"field, normal", 0, FieldTags, std::nullopt},
      {"field, strong", 1, FieldTags, "strong"},
      {"field, last element", 4, FieldTags, "i"},
      {"field, just beyond", 5, FieldTags, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TagFor(c.format, c.tags), c.expected);
  }
}

// Any byte but 0 is a set flag, and a record with both layouts set keeps
// both; setting a layout stores 1 and 0.
TEST(SettingsRecordTest, LayoutComesFromTheTwoLayoutBytes) {
  struct TCase {
    std::uint8_t list, table;
    TPageLayout layout;
  };
  const TCase cases[] = {
      {0, 0, TPageLayout::Paragraphs},
      {7, 0, TPageLayout::Lists},
      {0, 255, TPageLayout::Table},
      {2, 1, TPageLayout::ListsInTable},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.list) << ", " << int(c.table));
    TSettings record{};
    record.UseList = c.list;
    record.UseTable = c.table;
    EXPECT_EQ(PageLayout(record), c.layout);
    TSettings set{};
    set.UseList = set.UseTable = 9;
    SetPageLayout(set, c.layout);
    EXPECT_EQ(set.UseList, c.list != 0);
    EXPECT_EQ(set.UseTable, c.table != 0);
  }
}

TEST(SettingsRecordTest, AssignCutsTo255AndKeepsTheSlotTail) {
  TShortString text;
  text.Assign(std::string(300, 'x'));
  EXPECT_EQ(text.Str(), std::string(255, 'x'));

  text.Assign("ab");
  EXPECT_EQ(text.Str(), "ab");
  EXPECT_EQ(std::string_view(text.Slot.data(), 6), std::string_view("\x02" "abxxx", 6));
}

// The system's character set comes from the environment, as it does for the
// running program; each test sets LC_ALL and gets the old value back.
class SettingsLocaleTest : public testing::Test {
protected:
  void SetUp() override {
    if (const char* value = std::getenv("LC_ALL"))
      savedLocale = value;
  }
  void TearDown() override {
    if (savedLocale)
      SetEnv("LC_ALL", *savedLocale);
    else
      UnsetEnv("LC_ALL");
  }

  std::optional<std::string> savedLocale;
};

TEST_F(SettingsLocaleTest, AssignCutsAtACharacterBoundaryOnAUtf8System) {
  SetEnv("LC_ALL", "C.UTF-8");
  if (!SystemIsUtf8())
    GTEST_SKIP() << "no UTF-8 locale on this machine";

  const std::string eAcute = "\xC3\xA9";
  const std::string euro = "\xE2\x82\xAC";
  const std::string note = "\xF0\x9F\x8E\xB5";
  struct TCase {
    const char* name;
    std::string text;
    std::string expected;
  };
  const TCase cases[] = {
      {"two-byte character across the cut", std::string(254, 'a') + eAcute,
       std::string(254, 'a')},
      {"three-byte character across the cut", std::string(253, 'a') + euro + "b",
       std::string(253, 'a')},
      {"three-byte character ending at the cut", std::string(252, 'a') + euro + "b",
       std::string(252, 'a') + euro},
      {"four-byte character across the cut", std::string(252, 'a') + note,
       std::string(252, 'a')},
      {"character after the cut", std::string(255, 'a') + eAcute, std::string(255, 'a')},
      {"no character starts within four bytes of the cut",
       std::string(252, 'a') + "\xA9\xA9\xA9\xA9", std::string(252, 'a') + "\xA9\xA9\xA9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TShortString text;
    text.Assign(c.text);
    EXPECT_EQ(text.Str(), c.expected);
  }
}

TEST_F(SettingsLocaleTest, AssignCutsBytesOnAnEightBitSystem) {
  SetEnv("LC_ALL", "C");
  ASSERT_FALSE(SystemIsUtf8());

  TShortString text;
  text.Assign(std::string(254, 'a') + "\xC3\xA9");
  EXPECT_EQ(text.Str(), std::string(254, 'a') + "\xC3");
}

// Without a folder for its settings the program keeps none: the defaults,
// and a message each time it would read or write the file.
TEST_F(SettingsFileTest, UnknownFolderMeansNoSettingsFile) {
  FillWithJunk(Settings);
  EXPECT_THAT([] { LoadSettings(std::string()); },
              ThrowsMessage<TError>(StrEq("The settings folder cannot be found: the default "
                                          "options are used and will not be saved.")));
  EXPECT_EQ(FlagsOf(Settings), (std::vector<TFlag>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Settings.ArtistFormat, 2);

  EXPECT_THAT([] { SaveSettings("a.m3u", "a.htm", std::string()); },
              ThrowsMessage<TError>(
                  StrEq("The settings folder cannot be found: the options are not saved.")));
}

// Runs in a copy of this program in a folder whose path is longer than the
// system can name (see the test below); checks what that copy finds. Its
// result: 0, or the number of the check that failed.
constexpr const char* DeepChildVariable = "TUNELARK_TEST_DEEP_CHILD";

int DeepChild() {
  auto raises = [](void (*action)()) {
    try {
      action();
    } catch (const TError&) {
      return true;
    }
    return false;
  };
  if (ExecutableFolder() != "") return 1;
  if (SettingsPath() != "") return 2;
  if (!raises([] { LoadSettings(); })) return 3;
  if (Settings.ArtistFormat != 2) return 4;  // the defaults
  if (!raises([] { SaveSettings("a.m3u", "a.htm"); })) return 5;
  return 0;
}
const TChildHalf DeepChildHalf(DeepChildVariable, DeepChild);

// The system cannot name a program deeper than PATH_MAX (on Windows, one
// whose folder leaves no room for the names of its files within MAX_PATH);
// such a program must not take its working folder for its own and read or
// write tunelark.dat there.
TEST(ProgramFolderTest, ProgramInAFolderTooDeepToNameKeepsNoSettings) {
  if (ThisSystem == TSystem::Windows)
    GTEST_SKIP() << "Windows names a program's folder as deep as it can hold one: "
                    "ProgramInAFolderLongerThanMaxPathKeepsItsSettings";
  TTempDir dir;
  const TCopyRun run = RunCopyTooDeep(dir.path.string(), DeepChildVariable);
  EXPECT_EQ(run.exitCode, 0) << "the copy's check of this number failed (-1, 101, 102: it did not start)";
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat")) << "no settings file in the working folder";
  EXPECT_FALSE(run.settingsBesideIt);
}

// Runs in a copy of this program in a folder with characters that the code
// page of Windows may not have (see the test below).
constexpr const char* ForeignChildVariable = "TUNELARK_TEST_FOREIGN_CHILD";

int ForeignChild() {
  if (ExecutableFolder() == "") return 1;
  if (LoadSettings()) return 2;
  Settings.UseTable = 1;
  SaveSettings("a.m3u", "a.htm");
  Settings = {};
  if (!LoadSettings()) return 3;
  if (Settings.UseTable != 1) return 4;
  if (Settings.LastDest.Str() != "a.htm") return 5;
  return 0;
}
const TChildHalf ForeignChildHalf(ForeignChildVariable, ForeignChild);

// Whatever the program's folder is called, the settings are kept beside the
// program: on Windows a name the code page cannot spell too.
TEST(ProgramFolderTest, ProgramInAFolderOfAnyNameKeepsItsSettings) {
  TTempDir dir;
  const TCopyRun run = RunCopyIn(dir.path.string(), "ja\u65E5\u672C", ForeignChildVariable);
  EXPECT_EQ(run.exitCode, 0) << "the copy's check of this number failed (-1, 101, 102: it did not start)";
  EXPECT_TRUE(run.settingsBesideIt);
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat")) << "no settings file in the working folder";
}

// A program deeper than MAX_PATH keeps its settings beside it as any other
// (the copy's checks are those of ForeignChild).
TEST(ProgramFolderTest, ProgramInAFolderLongerThanMaxPathKeepsItsSettings) {
  if (ThisSystem != TSystem::Windows) GTEST_SKIP() << "ProgramInAFolderTooDeepToNameKeepsNoSettings on POSIX";
  TTempDir dir;
  std::string deepName = "deep";
  while (dir.path.string().size() + deepName.size() < 300) deepName += "\\" + std::string(40, 'd');
  const TCopyRun run = RunCopyIn(dir.path.string(), deepName, ForeignChildVariable);
  if (run.exitCode == -1 && UnderWine()) GTEST_SKIP() << "Wine starts no program from a folder deeper than MAX_PATH";
  EXPECT_EQ(run.exitCode, 0) << "the copy's check of this number failed (-1, 101, 102: it did not start)";
  EXPECT_TRUE(run.settingsBesideIt);
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat")) << "no settings file in the working folder";
}

}  // namespace
