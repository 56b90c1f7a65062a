#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Playlists.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/PageWriter.h"
#include "conversion/Reader.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/ProgramStart.h"
#include "ui/common/Layout.h"
#include "ui_behaviour/WindowDriver.h"

// The behaviour both front ends' windows share, tested once: each front end's
// window suite runs these tests against its own driver.

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string ConvertedThree = "message: Conversion successful! 3 files added.";
const std::string OverwriteQuestion = "warning: The destination file already exists. Overwrite?";

// The page's lines: split at CR LF.
std::vector<std::string> LinesOf(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(page.substr(start, end - start));
  lines.push_back(page.substr(start));
  return lines;
}

bool SameBytes(const TSettings& a, const TSettings& b) {
  return std::memcmp(&a, &b, sizeof(TSettings)) == 0;
}

// A folder as a path, however it was spelt: separators, a trailing one.
fs::path Folder(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  return FsPath(folder).lexically_normal();
}

// The pages in folder: its files named .htm or .html in any letter case.
std::set<std::string> PagesIn(const fs::path& folder) {
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".htm" || ext == ".html")
      pages.insert(PathString(entry.path().filename()));
  }
  return pages;
}

// Playlists named in scripts that no single code page holds: a name of
// Greek, and one of Greek and Japanese.
const std::string Greek = "\xCE\xA9mega.m3u";
const std::string AnyScript = "\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC.m3u8";

class WindowBehaviour : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    AddedCount = 0;
    WriteBytes(dir / "list.m3u", ThreeSongs);
    WriteBytes(dir / "bad.m3u", BadDuration);
  }
  void TearDown() override { window.reset(); }

  void Open() { window->Open(dir / "tunelark.dat"); }
  void Request(const std::string& source, const std::string& dest) {
    window->Type(TMainId::SourceEdit, source);
    window->Type(TMainId::DestEdit, dest);
  }
  std::vector<std::string>& Shown() { return window->Boxes().Shown; }

  TTempDir dir;
  std::unique_ptr<TWindowDriver> window = MakeWindowDriver();
};

TEST_F(WindowBehaviour, CreateHtmlWritesThePageShowsItAndReportsTheCount) {
  Open();
  Request(dir / "list.m3u", dir / "list.html");
  window->Press(TMainId::CreateButton);

  const std::string page = ReadBytes(dir / "list.html");
  EXPECT_TRUE(page.starts_with("<html>\r\n"));
  // The output area holds the page's lines, in its own line breaks.
  EXPECT_EQ(window->MemoLines(), LinesOf(page));
  EXPECT_THAT(Shown(), ElementsAre(ConvertedThree));
  EXPECT_EQ(window->OuterHeight(), ResultHeight);
  EXPECT_TRUE(window->MemoInView());

  // A second run that writes no entry replaces the shown page and still succeeds.
  Settings.ExcludeMP3 = 1;
  window->Boxes().WarningAnswers = {true};
  window->Press(TMainId::CreateButton);
  EXPECT_THAT(Shown(), ElementsAre(ConvertedThree, OverwriteQuestion,
                                   "message: Conversion successful! 0 files added."));
  EXPECT_EQ(window->MemoLines(), LinesOf(ReadBytes(dir / "list.html")));
  for (const std::string& line : window->MemoLines())
    EXPECT_EQ(line.find("Waterloo"), std::string::npos);
  EXPECT_EQ(window->OuterHeight(), ResultHeight);
}

TEST_F(WindowBehaviour, RefusedRequestsConvertNothingAndFocusTheFieldToCorrect) {
  WriteBytes(dir / "old.html", "old page");
  struct {
    const char* name;
    std::string source, dest;
    std::vector<std::string> shown;
    TMainId focus;
  } const cases[] = {
      {"no source", "", dir / "list.html", {"error: No source file specified."}, TMainId::SourceEdit},
      {"wrong destination type", dir / "list.m3u", dir / "list.txt",
       {"error: Destination filename must be in *.htm or *.html format."}, TMainId::DestEdit},
      {"replacing a page answered with Cancel", dir / "list.m3u", dir / "old.html",
       {OverwriteQuestion}, TMainId::DestEdit},
  };
  Open();
  const int height = window->OuterHeight();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shown().clear();
    Request(c.source, c.dest);
    window->Press(TMainId::CreateButton);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(window->Focused(c.focus));
  }
  EXPECT_EQ(ReadBytes(dir / "old.html"), "old page");
  EXPECT_FALSE(fs::exists(dir / "list.html"));
  EXPECT_THAT(window->MemoLines(), IsEmpty());
  EXPECT_EQ(window->OuterHeight(), height);
  EXPECT_EQ(window->ClientHeight(), MainWindow.ClientHeight);
}

TEST_F(WindowBehaviour, ARaisedErrorEndsTheCommandAndTheWindowGoesOn) {
  Open();
  const int height = window->OuterHeight();
  // Every file is closed by the time the box shows.
  window->Boxes().OnShow = [] {
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
  };
  const std::string boxText = "error box: '6x' is not a valid integer value.";

  // The lines listed before the error stay; the page's never came.
  Request(dir / "bad.m3u", "");
  window->Press(TMainId::TextButton);
  EXPECT_THAT(Shown(), ElementsAre(boxText));
  EXPECT_THAT(window->MemoLines(), ElementsAre("A - B  (1:01)"));
  EXPECT_EQ(window->OuterHeight(), height);

  Request(dir / "bad.m3u", dir / "bad.html");
  window->Press(TMainId::CreateButton);
  EXPECT_THAT(Shown(), ElementsAre(boxText, boxText));
  EXPECT_THAT(window->MemoLines(), ElementsAre("A - B  (1:01)"));
  EXPECT_EQ(window->OuterHeight(), height);
  EXPECT_EQ(window->ClientHeight(), MainWindow.ClientHeight);

  Request(dir / "list.m3u", dir / "list.html");
  window->Press(TMainId::CreateButton);
  EXPECT_THAT(Shown(), ElementsAre(boxText, boxText, ConvertedThree));
}

TEST_F(WindowBehaviour, TextListNeedsNoDestinationAndListsEverySong) {
  Open();
  Settings.ExcludeMP3 = 1;
  Request(dir / "list.m3u", "page.txt");
  window->Press(TMainId::TextButton);
  EXPECT_THAT(window->MemoLines(),
              ElementsAre("Queen - Bicycle Race  (4:05)", "Queen - Radio Ga Ga  (3:20)",
                          "ABBA - Waterloo  (3:10)"));
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(window->OuterHeight(), ResultHeight);
  EXPECT_FALSE(fs::exists(dir / "page.txt"));
}

// A NUL byte would end the text in the Windows edit control: both front ends
// show it as a blank, in the list and in the page, and the page keeps it.
TEST_F(WindowBehaviour, ANulByteInATitleShowsAsABlank) {
  const std::string nul(1, '\0');
  WriteBytes(dir / "zero.m3u", "#EXTM3U\r\n#EXTINF:61,A - x" + nul + "y\r\nb.mp3\r\n");
  Open();
  Request(dir / "zero.m3u", dir / "zero.html");
  window->Press(TMainId::TextButton);
  EXPECT_THAT(window->MemoLines(), ElementsAre("A - x y  (1:01)"));
  window->Press(TMainId::CreateButton);
  std::string page = ReadBytes(dir / "zero.html");
  EXPECT_NE(page.find("x" + nul + "y"), std::string::npos);
  std::replace(page.begin(), page.end(), '\0', ' ');
  EXPECT_EQ(window->MemoLines(), LinesOf(page));
  EXPECT_EQ(window->MemoLines().back(), "</html>");
}

// The output area takes what its control can hold; a list beyond it ends in
// the line that says so, and a page beyond it is not shown.
TEST_F(WindowBehaviour, OutputBeyondTheCapacityShowsTheNoRoomLine) {
  Open();
  const TMemoCapacity capacity = window->Capacity();
  EXPECT_EQ(capacity.LineChars, MemoLineChars);
  // Long titles, so that a few thousand songs fill the output area.
  const std::string title(200, 't');
  const std::string line = "A - " + title + "  (0:01)";
  const std::size_t songs = capacity.Chars / (line.size() + 1) + 10;
  std::string playlist = "#EXTM3U\r\n";
  for (std::size_t i = 0; i < songs; ++i)
    playlist += "#EXTINF:1,A - " + title + "\r\nC:\\a.mp3\r\n";
  WriteBytes(dir / "long.m3u", playlist);
  Request(dir / "long.m3u", dir / "long.html");

  window->Press(TMainId::TextButton);
  const std::vector<std::string> lines = window->MemoLines();
  EXPECT_EQ(lines.size(), capacity.Chars / (line.size() + 1));
  EXPECT_EQ(lines.back(), "Not enough memory to continue.");
  EXPECT_EQ(lines[lines.size() - 2], line);
  EXPECT_THAT(Shown(), IsEmpty());

  window->Press(TMainId::CreateButton);
  EXPECT_THAT(window->MemoLines(), ElementsAre("Not enough memory to display HTML."));
  EXPECT_THAT(Shown(), ElementsAre("message: Conversion successful! " + std::to_string(songs) +
                                   " files added."));
  EXPECT_EQ(window->OuterHeight(), ResultHeight);
}

// "Open Page in Browser" opens the last page Create HTML wrote in this run,
// by the path it was written to, while that file is there.
TEST_F(WindowBehaviour, OpenPageInBrowserOpensTheLastPageWritten) {
  WriteBytes(dir / "old.html", "old page");
  // Named in Greek: a page of any name opens.
  const std::string mix = "\xCE\x9C\xCE\xAF\xCE\xBE";
  WriteBytes(dir / (mix + ".m3u"), ThreeSongs);
  struct {
    const char* name;
    std::function<void()> user;
    std::string opened;  // what the entry opens; empty: it is disabled
  } const steps[] = {
      {"before any page", [] {}, ""},
      {"after Text List only",
       [&] {
         Request(dir / "list.m3u", dir / "list.html");
         window->Press(TMainId::TextButton);
       },
       ""},
      {"after Create HTML to a typed destination", [&] { window->Press(TMainId::CreateButton); },
       dir / "list.html"},
      {"Text List leaves it", [&] { window->Press(TMainId::TextButton); }, dir / "list.html"},
      {"a refused Create HTML keeps it",
       [&] {
         Request(dir / "list.m3u", dir / "old.html");
         window->Press(TMainId::CreateButton);  // Cancel to the overwrite question
       },
       dir / "list.html"},
      {"a failed Create HTML keeps it",
       [&] {
         Request(dir / "bad.m3u", dir / "bad.html");
         window->Press(TMainId::CreateButton);
       },
       dir / "list.html"},
      {"the same-name rule's page",
       [&] {
         Settings.SameName = 1;
         window->Type(TMainId::SourceEdit, dir / (mix + ".m3u"));
         window->Press(TMainId::CreateButton);
       },
       dir / (mix + ".HTM")},
      {"the page deleted", [&] { fs::remove(FsPath(dir / (mix + ".HTM"))); }, ""},
      {"a folder in its place", [&] { fs::create_directory(FsPath(dir / (mix + ".HTM"))); }, ""},
  };
  Open();
  std::vector<std::string> opened;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.user();
    EXPECT_EQ(window->OpenPageEnabled(), !s.opened.empty());
    window->OpenPage();
    if (!s.opened.empty())
      opened.push_back(s.opened);
    EXPECT_EQ(window->Opened(), opened);
  }
  EXPECT_THAT(Shown(), ElementsAre(ConvertedThree, OverwriteQuestion,
                                   "error box: '6x' is not a valid integer value.",
                                   ConvertedThree));

  // A page named from the current folder is opened by its full path, though
  // the current folder has changed since.
  Settings.SameName = 0;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  const std::string page = (fs::current_path() / "here.html").string();
  Request("list.m3u", "here.html");
  window->Press(TMainId::CreateButton);
  fs::current_path(before);
  ASSERT_TRUE(window->OpenPageEnabled());
  window->OpenPage();
  opened.push_back(page);
  EXPECT_EQ(window->Opened(), opened);

  // A system with no program set to open web pages is told to the user,
  // and the entry stays for a later try.
  Shown().clear();
  window->ScriptBrowser(false);
  window->OpenPage();
  window->ScriptBrowser(true);
  opened.push_back(page);
  EXPECT_EQ(window->Opened(), opened);
  EXPECT_THAT(Shown(), ElementsAre("error: No program is set to open web pages."));
  EXPECT_TRUE(window->OpenPageEnabled());
}

TEST_F(WindowBehaviour, TheSameNameRuleFollowsTheSource) {
  Open();
  window->Type(TMainId::DestEdit, "kept.html");
  window->Type(TMainId::SourceEdit, "a.m3u");
  EXPECT_EQ(window->Text(TMainId::DestEdit), "kept.html");

  Settings.SameName = 1;
  for (const auto& [source, dest] : std::vector<std::pair<std::string, std::string>>{
           {"d", "d.HTM"}, {"d\\", "d\\.HTM"}, {"d\\a.m3u", "d\\a.HTM"}, {"x.y\\z", "x.y\\z.HTM"},
           {"C:\\music\\mix.m3u", "C:\\music\\mix.HTM"}, {"C:\\music\\mix", "C:\\music\\mix.HTM"}}) {
    SCOPED_TRACE(source);
    window->Type(TMainId::SourceEdit, source);
    EXPECT_EQ(window->Text(TMainId::DestEdit), dest);
  }
  // Both stay enabled, whatever the rule says, until the options are applied.
  EXPECT_TRUE(window->Enabled(TMainId::DestEdit));
  EXPECT_TRUE(window->Enabled(TMainId::DestButton));
}

// OK in the options dialog with the rule on derives the destination and
// greys out the destination's controls; with it off they come back.
TEST_F(WindowBehaviour, OptionsDecideWhetherTheDestinationCanBeEdited) {
  struct {
    const char* name;
    bool sameName;
    bool ok;
    const char* dest;
    bool editable;
  } const steps[] = {
      {"same name on with OK", true, true, "music/list.HTM", false},
      {"same name off with OK", false, true, "music/list.HTM", true},
      {"same name on with Cancel", true, false, "music/list.HTM", true},
  };
  Open();
  Request("music/list.m3u", "page.html");
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    window->ScriptOptions([&](TOptionsDriver& dialog) {
      if (dialog.Checked(TOptionsId::OptSameName) != s.sameName)
        dialog.Toggle(TOptionsId::OptSameName);
      dialog.Press(s.ok ? TOptionsId::OKBtn : TOptionsId::CancelBtn);
    });
    window->Press(TMainId::OptionsButton);
    EXPECT_EQ(window->Text(TMainId::DestEdit), s.dest);
    EXPECT_EQ(window->Enabled(TMainId::DestEdit), s.editable);
    EXPECT_EQ(window->Enabled(TMainId::DestButton), s.editable);
  }
  EXPECT_EQ(window->OptionsScriptRuns(), 3);
  // Off, the rule leaves the destination alone.
  EXPECT_EQ(Settings.SameName, 0);
  window->Type(TMainId::SourceEdit, "other.m3u");
  EXPECT_EQ(window->Text(TMainId::DestEdit), "music/list.HTM");
}

TEST_F(WindowBehaviour, ClosingSavesTheSettingsAndTheNextWindowRestoresThem) {
  ApplyDefaults();
  Settings.SameName = 1;
  Settings.UseTable = 1;
  SaveSettings("music/list.m3u", "elsewhere.html", dir / "tunelark.dat");
  Settings = {};
  Open();
  // The stored destination wins over the one the same-name rule derived.
  EXPECT_EQ(window->Text(TMainId::SourceEdit), "music/list.m3u");
  EXPECT_EQ(window->Text(TMainId::DestEdit), "elsewhere.html");
  EXPECT_TRUE(window->Enabled(TMainId::DestEdit));
  EXPECT_EQ(Settings.UseTable, 1);

  Request("new.m3u", "new.html");
  window->Close();
  EXPECT_FALSE(window->IsOpen());
  Settings = {};
  ASSERT_TRUE(LoadSettings(dir / "tunelark.dat"));
  EXPECT_EQ(Settings.LastSource.Str(), "new.m3u");
  EXPECT_EQ(Settings.LastDest.Str(), "new.html");
  EXPECT_EQ(Settings.SameName, 1);
  EXPECT_EQ(Settings.UseTable, 1);

  Settings = {};
  Open();
  EXPECT_EQ(window->Text(TMainId::SourceEdit), "new.m3u");
  EXPECT_EQ(window->Text(TMainId::DestEdit), "new.html");
  EXPECT_THAT(Shown(), IsEmpty());
}

// A settings file that cannot be read is reported, and the window opens; a
// save that fails is reported, the window closes all the same, and the file
// keeps what it held.
TEST_F(WindowBehaviour, SettingsFileErrorsAreReportedAndTheWindowGoesOn) {
  WriteBytes(dir / "tunelark.dat", "too short");
  Open();
  EXPECT_THAT(Shown(), ElementsAre("error box: Read beyond end of file."));
  EXPECT_TRUE(window->IsOpen());

  struct {
    TSystem system;
    const char* name;
    std::function<std::shared_ptr<void>()> refuse;  // the save fails while it is held
    std::string shown;
    bool folderLeft;  // a folder stands where the file was; otherwise the file keeps its bytes
  } const saves[] = {
      {TSystem::Posix, "a folder in the settings file's place",
       [&] {
         fs::remove(dir / "tunelark.dat");
         fs::create_directory(dir / "tunelark.dat");
         return std::shared_ptr<void>();
       },
       "error box: File access denied.", true},
      {TSystem::Posix, "the disk fills while the new file is written",
       [&] { return FailTheNextSave(dir / "tunelark.dat"); }, "error box: Disk full.", false},
      // Another program holds the file without sharing it: the system's code
      // 32, a sharing violation.
      {TSystem::Windows, "a file another program holds",
       [&] { return std::make_shared<TExclusiveHold>(dir / "tunelark.dat"); },
       "error box: I/O error 32.", false},
  };
  for (const auto& s : saves) {
    if (!RunsHere(s.system)) continue;
    SCOPED_TRACE(s.name);
    fs::remove_all(dir / "tunelark.dat");
    ApplyDefaults();
    SaveSettings("a.m3u", "a.html", dir / "tunelark.dat");
    const std::string saved = ReadBytes(dir / "tunelark.dat");
    Open();
    Shown().clear();
    Request("C:\\c.m3u", "C:\\d.html");
    {
      const auto held = s.refuse();
      window->Close();
    }
    EXPECT_THAT(Shown(), ElementsAre(s.shown));
    EXPECT_FALSE(window->IsOpen());
    if (s.folderLeft)
      EXPECT_TRUE(fs::is_directory(dir / "tunelark.dat"));
    else
      EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), saved);
  }
}

// Each row: what Settings holds before, what the user does, and how Settings
// differs afterwards (nothing for a dialog that was not closed with OK).
TEST_F(WindowBehaviour, OptionsExchangeWithSettings) {
  const std::string longTitle(300, 't');
  struct {
    const char* name;
    std::function<void(TSettings&)> before;
    TOptionsScript user;
    bool ok;
    std::function<void(TSettings&)> after;
  } const cases[] = {
      {"OK unchanged stores the flags as 0 or 1",
       [](TSettings& s) { s.ExcludeWAV = 7; s.Overwrite = 0x80; },
       [](TOptionsDriver& d) { d.Press(TOptionsId::OKBtn); },
       true,
       [](TSettings& s) { s.ExcludeWAV = 1; s.Overwrite = 1; }},
      {"every box reaches its own field",
       {},
       [](TOptionsDriver& d) {
         for (const auto box : {TOptionsId::OptAVI, TOptionsId::OptWMV, TOptionsId::OptWMA,
                                TOptionsId::OptMPG, TOptionsId::OptMP3, TOptionsId::OptWAV,
                                TOptionsId::OptAllElse, TOptionsId::OptType, TOptionsId::OptLength,
                                TOptionsId::OptSameName, TOptionsId::OptOverwrite,
                                TOptionsId::OptUseTable})
           d.Toggle(box);
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) {
         s.ExcludeAVI = s.ExcludeWMV = s.ExcludeWMA = s.ExcludeMPG = s.ExcludeMP3 = 1;
         s.ExcludeWAV = s.ExcludeAllElse = s.IncludeType = s.SameName = s.Overwrite = 1;
         s.UseTable = 1;
         s.IncludeLength = 0;
       }},
      {"both layouts on open as the table alone",
       [](TSettings& s) { s.UseList = 1; s.UseTable = 1; },
       [](TOptionsDriver& d) {
         EXPECT_FALSE(d.Checked(TOptionsId::OptUseList));
         EXPECT_TRUE(d.Checked(TOptionsId::OptUseTable));
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.UseList = 0; }},
      {"the list unchecks the table and the table the list",
       {},
       [](TOptionsDriver& d) {
         d.Toggle(TOptionsId::OptUseList);
         d.Toggle(TOptionsId::OptUseTable);
         EXPECT_TRUE(d.Checked(TOptionsId::OptUseTable));
         EXPECT_FALSE(d.Checked(TOptionsId::OptUseList));
         d.Toggle(TOptionsId::OptUseList);
         EXPECT_FALSE(d.Checked(TOptionsId::OptUseTable));
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.UseList = 1; }},
      {"formats are the chosen indexes",
       {},
       [](TOptionsDriver& d) {
         d.Choose(TOptionsId::ArtistBox, 10);
         d.Choose(TOptionsId::TypeBox, 0);
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.ArtistFormat = 10; s.TypeFormat = 0; }},
      {"a format beyond the list selects nothing and is stored as -1",
       [](TSettings& s) { s.TitleFormat = 5; s.LengthFormat = -3; },
       [](TOptionsDriver& d) {
         EXPECT_EQ(d.Index(TOptionsId::TitleBox), -1);
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.TitleFormat = -1; s.LengthFormat = -1; }},
      {"a linked stylesheet and the title are stored, cut to 255",
       {},
       [&](TOptionsDriver& d) {
         d.Toggle(TOptionsId::OptStyle);
         d.Type(TOptionsId::StyleEdit, "site.css");
         d.Type(TOptionsId::HTMLTitleEdit, longTitle);
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) {
         s.StyleSheet.Assign("site.css");
         s.PageTitle.Assign(std::string(255, 't'));
       }},
      {"a stylesheet typed while the link is off is dropped",
       {},
       [](TOptionsDriver& d) {
         d.Type(TOptionsId::StyleEdit, "site.css");
         d.Press(TOptionsId::OKBtn);
       },
       true,
       {}},
      {"unlinking a stored stylesheet empties it",
       [](TSettings& s) { s.StyleSheet.Assign("old.css"); },
       [](TOptionsDriver& d) {
         EXPECT_TRUE(d.Checked(TOptionsId::OptStyle));
         EXPECT_EQ(d.Text(TOptionsId::StyleEdit), "old.css");
         d.Toggle(TOptionsId::OptStyle);
         EXPECT_FALSE(d.Enabled(TOptionsId::StyleEdit));
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.StyleSheet.Assign(""); }},
      {"a fragment hides the panel and still stores its values",
       [](TSettings& s) { s.StyleSheet.Assign("a.css"); },
       [](TOptionsDriver& d) {
         d.Type(TOptionsId::HTMLTitleEdit, "Songs");
         d.Toggle(TOptionsId::OptFullpage);
         EXPECT_FALSE(d.Visible(TOptionsId::PagePanel));
         d.Press(TOptionsId::OKBtn);
       },
       true,
       [](TSettings& s) { s.Fullpage = 0; s.PageTitle.Assign("Songs"); }},
      {"Cancel after changes keeps everything",
       {},
       [](TOptionsDriver& d) {
         d.Toggle(TOptionsId::OptFullpage);
         d.Toggle(TOptionsId::OptMP3);
         d.Toggle(TOptionsId::OptAVI);
         d.Toggle(TOptionsId::OptSameName);
         d.Type(TOptionsId::HTMLTitleEdit, "Songs");
         d.Press(TOptionsId::CancelBtn);
       },
       false,
       {}},
      {"the close box keeps everything",
       {},
       [](TOptionsDriver& d) {
         d.Toggle(TOptionsId::OptAVI);
         d.Toggle(TOptionsId::OptSameName);
         d.CloseBox();
       },
       false,
       {}},
  };
  Open();
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyDefaults();
    if (c.before)
      c.before(Settings);
    TSettings expected = Settings;
    if (c.after)
      c.after(expected);
    window->ScriptOptions(c.user);
    EXPECT_EQ(window->ExecuteOptions(), c.ok);
    EXPECT_EQ(window->OptionsScriptRuns(), ++runs);
    EXPECT_TRUE(SameBytes(Settings, expected));
  }
}

TEST_F(WindowBehaviour, OptionsOpenWithTheDefaultsAndOKFocused) {
  Open();
  ApplyDefaults();
  window->ScriptOptions([](TOptionsDriver& d) {
    EXPECT_TRUE(d.Focused(TOptionsId::OKBtn));
    for (const auto box : {TOptionsId::OptFullpage, TOptionsId::OptLength})
      EXPECT_TRUE(d.Checked(box)) << PlaceOf(box).Name;
    for (const auto box : {TOptionsId::OptType, TOptionsId::OptUseList, TOptionsId::OptUseTable,
                           TOptionsId::OptSameName, TOptionsId::OptOverwrite, TOptionsId::OptStyle,
                           TOptionsId::OptAVI, TOptionsId::OptWMV, TOptionsId::OptWMA,
                           TOptionsId::OptMPG, TOptionsId::OptMP3, TOptionsId::OptWAV,
                           TOptionsId::OptAllElse})
      EXPECT_FALSE(d.Checked(box)) << PlaceOf(box).Name;
    EXPECT_TRUE(d.Visible(TOptionsId::PagePanel));
    EXPECT_EQ(d.Index(TOptionsId::ArtistBox), 2);  // h2
    EXPECT_EQ(d.Index(TOptionsId::TitleBox), 0);   // normal
    EXPECT_EQ(d.Index(TOptionsId::LengthBox), 1);  // strong
    EXPECT_EQ(d.Index(TOptionsId::TypeBox), 2);    // em
    // Enabled at first though its box is unchecked; only toggling links them.
    EXPECT_TRUE(d.Visible(TOptionsId::StyleEdit));
    EXPECT_TRUE(d.Enabled(TOptionsId::StyleEdit));
  });
  EXPECT_FALSE(window->ExecuteOptions());
  EXPECT_EQ(window->OptionsScriptRuns(), 1);
}

// Each later opening of the options dialog finds the focus on the control
// that had it when the dialog last closed, while that control is still
// shown and enabled; else on OK.
TEST_F(WindowBehaviour, OptionsFocusWhereTheDialogLastClosedOrOnOK) {
  Open();
  ApplyDefaults();
  struct {
    const char* name;
    std::function<void()> before;  // what changes before the opening
    TOptionsId focused;            // where the focus is as the dialog shows
    TOptionsId leaves;             // where the user leaves it
  } const openings[] = {
      {"the first opening", [] {}, TOptionsId::OKBtn, TOptionsId::HTMLTitleEdit},
      {"the next one", [] {}, TOptionsId::HTMLTitleEdit, TOptionsId::HTMLTitleEdit},
      {"the control hidden since", [] { Settings.Fullpage = 0; }, TOptionsId::OKBtn,
       TOptionsId::TitleBox},
      {"a control that stays", [] {}, TOptionsId::TitleBox, TOptionsId::TitleBox},
  };
  int runs = 0;
  for (const auto& o : openings) {
    SCOPED_TRACE(o.name);
    o.before();
    window->ScriptOptions([&](TOptionsDriver& d) {
      EXPECT_TRUE(d.Focused(o.focused)) << PlaceOf(o.focused).Name;
      d.Focus(o.leaves);
      d.CloseBox();
    });
    EXPECT_FALSE(window->ExecuteOptions());
    EXPECT_EQ(window->OptionsScriptRuns(), ++runs);
  }
}

TEST_F(WindowBehaviour, LinkedOptionsFollowTheirBoxes) {
  Open();
  ApplyDefaults();
  window->ScriptOptions([](TOptionsDriver& d) {
    // The page panel's controls go and come with a complete page.
    d.Toggle(TOptionsId::OptFullpage);
    for (const auto id : {TOptionsId::PagePanel, TOptionsId::OptStyle, TOptionsId::StyleEdit,
                          TOptionsId::HTMLTitleLabel, TOptionsId::HTMLTitleEdit})
      EXPECT_FALSE(d.Visible(id)) << PlaceOf(id).Name;
    d.Toggle(TOptionsId::OptFullpage);
    EXPECT_TRUE(d.Visible(TOptionsId::HTMLTitleEdit));

    d.Toggle(TOptionsId::OptStyle);
    EXPECT_TRUE(d.Enabled(TOptionsId::StyleEdit));
    d.Toggle(TOptionsId::OptStyle);
    EXPECT_FALSE(d.Enabled(TOptionsId::StyleEdit));
    d.Toggle(TOptionsId::OptWMA);
    d.Press(TOptionsId::CancelBtn);
  });
  window->ExecuteOptions();
  // Each opening shows the stored state again: the style box stays
  // unchecked, so nothing enables its field.
  window->ScriptOptions([](TOptionsDriver& d) {
    EXPECT_TRUE(d.Checked(TOptionsId::OptFullpage));
    EXPECT_FALSE(d.Checked(TOptionsId::OptWMA));
    EXPECT_TRUE(d.Visible(TOptionsId::PagePanel));
    EXPECT_FALSE(d.Enabled(TOptionsId::StyleEdit));
  });
  window->ExecuteOptions();
  EXPECT_EQ(window->OptionsScriptRuns(), 2);
}

TEST_F(WindowBehaviour, BrowseStartsInTheOtherFieldsFolder) {
  // In the system's own separators, which alone end a folder's name there.
  // The music in a folder named in Greek, which the code page of a Western
  // system cannot hold.
  const fs::path music = dir.path / FsPath("\xCE\x9C\xCE\xBF\xCF\x85\xCF\x83\xCE\xB9\xCE\xBA\xCE\xAE"),
                 pages = dir.path / "pages";
  fs::create_directory(music);
  fs::create_directory(pages);
  struct {
    const char* name;
    TMainId button, field, otherField;
    std::string otherText, chosen;
    fs::path opensIn;
  } const cases[] = {
      {"the playlist, in the page's folder", TMainId::SourceButton, TMainId::SourceEdit,
       TMainId::DestEdit, PathString(pages / "x.html"), PathString(music / "list.m3u"), pages},
      {"the page, in the playlist's folder", TMainId::DestButton, TMainId::DestEdit,
       TMainId::SourceEdit, PathString(music / "list.m3u"), PathString(pages / "new.html"), music},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Type(c.otherField, c.otherText);
    window->Type(c.field, "before");
    const std::size_t opened = window->BrowseFolders().size();
    // Cancel leaves the field; a choice replaces it.
    window->ScriptBrowse(std::nullopt);
    window->Press(c.button);
    EXPECT_EQ(window->Text(c.field), "before");
    window->ScriptBrowse(c.chosen);
    window->Press(c.button);
    EXPECT_EQ(window->Text(c.field), c.chosen);
    EXPECT_EQ(window->Text(c.otherField), c.otherText);
    const std::vector<std::string> folders = window->BrowseFolders();
    ASSERT_EQ(folders.size(), opened + 2);
    for (std::size_t i = opened; i < folders.size(); ++i)
      EXPECT_EQ(Folder(folders[i]), Folder(PathString(c.opensIn))) << folders[i];
  }
  EXPECT_THAT(Shown(), IsEmpty());
}

// A drop brings one playlist, a file that is there, as typing its path
// would; anything else is refused as it is dragged in and changes nothing.
TEST_F(WindowBehaviour, OnlyOneDroppedPlaylistBecomesTheSource) {
  fs::create_directory(dir.path / "folder.m3u");
  WriteBytes(dir / Greek, ThreeSongs);
  struct {
    const char* name;
    std::vector<std::string> paths;
    bool taken;
  } const drops[] = {
      {"two playlists", {dir / "list.m3u", dir / "bad.m3u"}, false},
      {"a folder", {dir / "folder.m3u"}, false},
      {"a file that is not there", {dir / "gone.m3u"}, false},
      {"no file", {}, false},
      {"one playlist", {dir / "list.m3u"}, true},
      {"one playlist named in any script", {dir / Greek}, true},
      {"a PLS playlist", {dir / "radio.Pls"}, true},
      {"an XSPF playlist", {dir / "mix.xspf"}, true},
  };
  WriteBytes(dir / "radio.Pls", "[playlist]\r\nFile1=a.mp3\r\n");
  WriteBytes(dir / "mix.xspf", "<playlist xmlns='http://xspf.org/ns/0/'/>");
  Open();
  Settings.SameName = 1;
  for (const auto& d : drops) {
    SCOPED_TRACE(d.name);
    window->Type(TMainId::SourceEdit, dir / "before.m3u");
    EXPECT_EQ(window->Drop(d.paths), d.taken);
    // The same-name rule follows a playlist taken.
    const std::string source = d.taken ? d.paths.front() : dir / "before.m3u";
    EXPECT_EQ(window->Text(TMainId::SourceEdit), source);
    EXPECT_EQ(window->Text(TMainId::DestEdit), source.substr(0, source.rfind('.')) + ".HTM");
  }
  EXPECT_THAT(Shown(), IsEmpty());
  // Nothing ran: a page is only written by Create HTML.
  EXPECT_THAT(PagesIn(dir.path), IsEmpty());
}

// What each form of the command line leaves in the window, what it writes
// and how it ends: a page written by "auto" ends the program, as does a
// "runlast" that wrote more than one song; a refusal ends it with its own
// status, an error with another; every other form leaves the window to the
// user. An "auto" run that was not stopped by an error loads the settings
// again, stored paths and all, so that the file would be saved unchanged;
// but nothing of it saves the file.
TEST_F(WindowBehaviour, CommandLineForms) {
  const std::string stored = dir / "stored.m3u", storedPage = dir / "stored.html";
  WriteBytes(dir / "header.m3u", "#extm3u\r\nb.mp3\r\n");
  WriteBytes(dir / "exists.m3u", ThreeSongs);
  WriteBytes(dir / "songs.M3u8", "\xEF\xBB\xBF" + ThreeSongs);
  WriteBytes(dir / "songs.PLS", ReadBytes(TestData("list.pls")));
  WriteBytes(dir / "songs.xspf", ReadBytes(TestData("list.xspf")));
  WriteBytes(dir / "two.Xspf",
             "<playlist xmlns='http://xspf.org/ns/0/'><trackList><track><title>A</title></track>"
             "<track><title>B</title></track></trackList></playlist>");
  WriteBytes(dir / "bad.xspf", "<playlist>\n<trackList><track><title>A</title></track>\n<track>");
  WriteBytes(dir / "one.m3u", OneSong);
  WriteBytes(dir / "two.m3u", TwoSongs);
  WriteBytes(dir / AnyScript, ThreeSongs);
  WriteBytes(dir / ("two " + AnyScript + ".m3u"), TwoSongs);
  // A name that is not UTF-8 is a matter of Linux, where a name is bytes;
  // on Windows every name is UTF-16, so no such name is there to give.
  const std::string notUtf8 = PathString(dir.path) + "/caf\xE9.m3u";
  if (RunsHere(TSystem::Posix))
    WriteBytes(notUtf8, ThreeSongs);
  const std::string converted = "message: Conversion successful! ";
  struct {
    TSystem system;
    const char* name;
    std::vector<std::string> arguments;
    std::optional<int> ending;
    std::vector<std::string> shown;
    std::string source, dest;        // in the window afterwards
    std::set<std::string> pages;     // written, whole or in part
    std::string last = "";           // the stored source, which runlast converts
    TFlag sameName = 0;
    std::deque<bool> answers = {};   // to the question whether to replace a page
  } const cases[] = {
      {TSystem::Any, "path and auto", {dir / "list.m3u", "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {"list.HTM"}},
      {TSystem::Any, "a .m3u8 path and auto", {dir / "songs.M3u8", "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {"songs.HTM"}},
      {TSystem::Any, "a .pls path and auto", {dir / "songs.PLS", "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {"songs.HTM"}},
      {TSystem::Any, "an .xspf path and auto", {dir / "songs.xspf", "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {"songs.HTM"}},
      {TSystem::Any, "auto on an .xspf that breaks off", {dir / "bad.xspf", "auto"}, ExitErrorRaised,
       {"error box: The playlist is not well-formed XML at line 3."}, dir / "bad.xspf", dir / "bad.HTM",
       {"bad.HTM"}},
      {TSystem::Posix, "a name that is not UTF-8", {notUtf8, "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {"caf\xE9.HTM"}},
      // Greek and Japanese, which no code page holds together.
      {TSystem::Any, "a name of any script and auto", {dir / AnyScript, "auto"}, ExitConverted,
       {ConvertedThree}, stored, storedPage, {AnyScript.substr(0, AnyScript.size() - 5) + ".HTM"}},
      {TSystem::Any, "a name of any script alone", {dir / AnyScript}, std::nullopt, {},
       dir / AnyScript, storedPage, {}},
      {TSystem::Any, "auto on a page that is replaced with consent", {dir / "exists.m3u", "auto"},
       ExitConverted, {OverwriteQuestion, ConvertedThree}, stored, storedPage, {"exists.HTM"}, "",
       0, {true}},
      {TSystem::Any, "auto on an invalid playlist", {dir / "header.m3u", "auto"},
       ExitNothingConverted, {"error: Invalid playlist."}, stored, storedPage, {}},
      {TSystem::Any, "auto on a page that is not replaced without consent",
       {dir / "exists.m3u", "auto"}, ExitNothingConverted, {OverwriteQuestion}, stored, storedPage,
       {"exists.HTM"}},
      // An error ends it before the stored paths come back.
      {TSystem::Any, "auto on a malformed duration", {dir / "bad.m3u", "auto"}, ExitErrorRaised,
       {"error box: '6x' is not a valid integer value."}, dir / "bad.m3u", dir / "bad.HTM",
       {"bad.HTM"}},
      {TSystem::Any, "a path alone", {dir / "list.m3u"}, std::nullopt, {}, dir / "list.m3u",
       storedPage, {}},
      {TSystem::Any, "a path with the same-name rule", {dir / "list.m3u"}, std::nullopt, {},
       dir / "list.m3u", dir / "list.HTM", {}, "", 1},
      {TSystem::Any, "a path and auto in capitals", {dir / "list.m3u", "AUTO"}, std::nullopt, {},
       dir / "list.m3u", storedPage, {}},
      {TSystem::Any, "auto alone", {"auto"}, std::nullopt, {}, stored, storedPage, {}},
      {TSystem::Any, "a path that names no file, and auto", {dir / "none.m3u", "auto"},
       std::nullopt, {}, stored, storedPage, {}},
      {TSystem::Any, "runlast of two songs", {"runlast"}, ExitConverted,
       {converted + "2 files added."}, dir / "two.m3u", dir / "two.html", {"two.html"},
       dir / "two.m3u"},
      {TSystem::Any, "runlast of a name of any script", {"runlast"}, ExitConverted,
       {converted + "2 files added."}, dir / ("two " + AnyScript + ".m3u"),
       dir / ("two " + AnyScript + ".html"), {"two " + AnyScript + ".html"},
       dir / ("two " + AnyScript + ".m3u")},
      {TSystem::Any, "runlast of an .xspf", {"runlast"}, ExitConverted,
       {converted + "2 files added."}, dir / "two.Xspf", dir / "two.html", {"two.html"},
       dir / "two.Xspf"},
      {TSystem::Any, "runlast of one song", {"runlast"}, std::nullopt,
       {converted + "1 files added."}, dir / "one.m3u", dir / "one.html", {"one.html"},
       dir / "one.m3u"},
      {TSystem::Any, "runlast of a malformed duration", {"runlast"}, ExitErrorRaised,
       {"error box: '6x' is not a valid integer value."}, dir / "bad.m3u", dir / "bad.html",
       {"bad.html"}, dir / "bad.m3u"},
  };
  for (const auto& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.name);
    for (const std::string& page : PagesIn(dir.path))
      fs::remove(FsPath(dir / page));
    WriteBytes(dir / "exists.HTM", "old page");
    ApplyDefaults();
    Settings.SameName = c.sameName;
    const std::string last = c.last.empty() ? stored : c.last;
    SaveSettings(last, last == stored ? storedPage : PathString(FsPath(last).replace_extension(".html")),
                 dir / "tunelark.dat");
    const std::string settings = ReadBytes(dir / "tunelark.dat");
    Shown().clear();
    window->Boxes().WarningAnswers = c.answers;

    EXPECT_EQ(window->RunCommandLine(dir / "tunelark.dat", c.arguments), c.ending);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(window->Text(TMainId::SourceEdit), c.source);
    EXPECT_EQ(window->Text(TMainId::DestEdit), c.dest);
    std::set<std::string> pages = c.pages;
    pages.insert("exists.HTM");
    EXPECT_EQ(PagesIn(dir.path), pages);
    if (c.answers.empty()) {
      EXPECT_EQ(ReadBytes(dir / "exists.HTM"), "old page");
    }
    EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), settings);
  }
  // A page that failed keeps what was written before the error.
  EXPECT_EQ(ReadBytes(dir / "bad.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from bad.m3u</title>\r\n</head>\r\n"
            "<body>\r\n<p>\r\n<h2>A</h2><p>\r\n   B <strong>1:01</strong>");
}

// Settings that cannot be read are reported as the window loads them and
// again as "auto" loads them after its page, which ends the program with the
// error status; the file keeps its bytes.
TEST_F(WindowBehaviour, DamagedSettingsEndAnAutoRunWithTheErrorStatus) {
  WriteBytes(dir / "tunelark.dat", "short");
  const std::string unread = "error box: Read beyond end of file.";
  EXPECT_EQ(window->RunCommandLine(dir / "tunelark.dat", {dir / "list.m3u", "auto"}),
            ExitErrorRaised);
  EXPECT_THAT(Shown(), ElementsAre(unread, ConvertedThree, unread));
  EXPECT_TRUE(fs::exists(dir / "list.HTM"));
  EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), "short");
}

}  // namespace
