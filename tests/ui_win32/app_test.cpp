#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Playlists.h"
#include "ProgramFolder.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "WinTest.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/ProgramStart.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string ConvertedThree = "Tunelark: Conversion successful! 3 files added.";

// A path as one argument of a command line, blanks and all.
std::string Quoted(const std::string& path) {
  std::string quoted(1, '"');
  quoted.append(path);
  quoted.push_back('"');
  return quoted;
}

// A top-level window of the process, shown to the user.
struct TShownWindow {
  HWND Window;
  std::string ClassName, Caption;
};

struct TWindowSearch {
  DWORD Process;
  std::vector<TShownWindow> Found;
};

BOOL CALLBACK AddShownWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<TWindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.Process && IsWindowVisible(window)) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    search.Found.push_back({window, className, TextOf(window)});
  }
  return TRUE;
}

std::vector<TShownWindow> ShownWindowsOf(DWORD process) {
  TWindowSearch search{process, {}};
  EnumWindows(&AddShownWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The real tunelark.exe copied alone into a fresh folder, with its settings
// file beside it, run there as a user would start it. Its message boxes are
// read and answered as they come, with OK. Where the window is to stay open
// for the user, it is closed with its close box once it shows without a box
// (every box of the command line comes before the window).
class CommandLineTest : public ::testing::Test {
protected:
  void ExpectSettingsUntouched() const { folder.ExpectSettingsUntouched(); }

  struct TRun {
    int status = -1;
    std::vector<std::string> boxes;  // "caption: text"
    bool windowLeftOpen = false;
    std::string source, dest;        // the fields of a window left open
  };

  enum TEnding { EndsItself, StaysOpen };

  TRun Run(const std::string& arguments, TEnding ending = EndsItself) {
    TRun run;
    const std::string commandLine = Quoted(program) + " " + arguments;
    // In UTF-16, as a user's shell starts it: a path of any script.
    std::wstring wideLine = WidePath(commandLine);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dir.path.wstring().c_str(), &start, &process)) {
      ADD_FAILURE() << "cannot start " << commandLine;
      return run;
    }
    std::set<HWND> answered;
    // A program that neither ends nor shows anything is a failure, found in
    // a minute; nothing is answered by waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end";
        TerminateProcess(process.hProcess, 99);
        break;
      }
      for (const TShownWindow& shown : ShownWindowsOf(process.dwProcessId)) {
        if (shown.ClassName == "#32770") {
          // A box answered already may still be closing; each box has a
          // window of its own.
          if (answered.count(shown.Window)) continue;
          // Every box of the program says something: one without its text
          // yet is still being made (a slow machine, or an emulated one,
          // shows that now and then) and is read at a later look.
          const std::string text = TextOf(GetDlgItem(shown.Window, 0xFFFF));
          if (text.empty()) continue;
          answered.insert(shown.Window);
          run.boxes.push_back(shown.Caption + ": " + text);
          PostMessageA(shown.Window, WM_COMMAND, IDOK, 0);
          break;
        }
        if (shown.ClassName == "TForm1") {
          // Only a window without a box is left for the user.
          bool box = false;
          for (const TShownWindow& other : ShownWindowsOf(process.dwProcessId))
            box = box || other.ClassName == "#32770";
          if (box || run.windowLeftOpen || ending != StaysOpen)
            continue;
          run.windowLeftOpen = true;
          run.source = PathText(GetDlgItem(shown.Window, static_cast<int>(TMainId::SourceEdit)));
          run.dest = PathText(GetDlgItem(shown.Window, static_cast<int>(TMainId::DestEdit)));
          PostMessageA(shown.Window, WM_CLOSE, 0, 0);
        }
      }
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
  }

  TProgramFolder folder{TUNELARK_EXE, "tunelark.exe"};
  const TTempDir& dir = folder.Dir;
  // The program the runs start.
  std::string program = dir / "tunelark.exe";
};

// The program is wired: it writes the page the Linux program writes, byte
// for byte but the date, from the settings beside it, and ends. What each
// form of the command line does is tested with the behaviour both front ends
// share.
TEST_F(CommandLineTest, AutoConvertsBesideThePlaylistAndEnds) {
  const TRun run = Run("list.m3u auto");
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_THAT(run.boxes, ElementsAre(ConvertedThree));
  EXPECT_FALSE(run.windowLeftOpen);
  EXPECT_EQ(Masked(ReadBytes(dir / "list.HTM")), ReadBytes(TestData("pages/table.html")));
  ExpectSettingsUntouched();
}

// Windows splits the command line at blanks outside quotes.
TEST_F(CommandLineTest, AQuotedPathMayHoldBlanks) {
  WriteBytes(dir / "my songs.m3u", ThreeSongs);
  const TRun run = Run(Quoted(dir / "my songs.m3u") + " auto");
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_TRUE(fs::exists(dir / "my songs.HTM"));
}

// A name in any script Windows holds converts and opens, whatever the code
// page: the command line comes in UTF-16. The page of a UTF-8 playlist
// names the playlist in UTF-8 in its title.
TEST_F(CommandLineTest, APlaylistNamedInAnyScriptConverts) {
  const std::string name = "\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC";
  const std::string list = dir / (name + ".m3u8");
  WriteBytes(list, ThreeSongs);
  const TRun run = Run(Quoted(list) + " auto");
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_THAT(run.boxes, ElementsAre(ConvertedThree));
  std::string expected = ReadBytes(TestData("pages/table.html"));
  expected.replace(expected.find("<head>\r\n") + 8, 0, "<meta charset=\"utf-8\">\r\n");
  expected.replace(expected.find("list.m3u"), 8, name + ".m3u8");
  EXPECT_EQ(Masked(ReadBytes(dir / (name + ".HTM"))), expected);

  ExpectSettingsUntouched();

  // Closed by the user, the window stores the name, which the code page
  // cannot hold, in UTF-8 after a byte-order mark.
  const TRun shown = Run(Quoted(list), StaysOpen);
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_EQ(shown.source, list);
  const std::string stored = "\xEF\xBB\xBF" + list;
  EXPECT_EQ(ReadBytes(dir / "tunelark.dat").substr(14, 1 + stored.size()),
            static_cast<char>(stored.size()) + stored);
}

// A playlist deeper than MAX_PATH converts as any other, and opens the
// window as its source.
TEST_F(CommandLineTest, APlaylistAtALongPathConverts) {
  const std::string deep = MakeLongPathFolder(dir.path.string());
  ASSERT_FALSE(deep.empty()) << "a folder over 300 characters deep could not be made";
  const std::string list = deep + "\\list.m3u";
  WriteLongPath(list, ThreeSongs);
  const TRun run = Run(Quoted(list) + " auto");
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_THAT(run.boxes, ElementsAre(ConvertedThree));
  EXPECT_EQ(Masked(ReadLongPath(deep + "\\list.HTM")), ReadBytes(TestData("pages/table.html")));

  const TRun shown = Run(Quoted(list), StaysOpen);
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_EQ(shown.source, list);
}

#ifdef TUNELARK_SETUP

// A folder the system keeps for everyone or for the user.
fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

bool KeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

// A text value of a key of the machine's; nothing where there is none.
std::optional<std::string> RegText(const std::string& key, const std::string& value) {
  char data[1024];
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, data,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::string(data);
}

std::optional<DWORD> RegNumber(const std::string& key, const std::string& value) {
  DWORD data = 0, size = sizeof data;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr,
                   &data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return data;
}

std::set<std::string> FileNamesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    names.insert(entry.path().filename().string());
  return names;
}

// Runs a command line and waits for its end: its exit status, or -1.
int RunToEnd(std::string commandLine) {
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &process))
    return -1;
  DWORD status = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &status);
  else
    TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

const std::string UninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tunelark";
const std::string ProgIdKey = "Software\\Classes\\Tunelark.Playlist";
const std::string ApplicationKey = "Software\\Classes\\Applications\\tunelark.exe";
const std::string PlaylistTypes[] = {".m3u", ".m3u8", ".pls", ".xspf"};

// The setup program, silent as a deployment runs it, puts the program into
// Program Files for everyone; the installed program keeps each user's
// settings in their application data folder and never writes into its own;
// the silent uninstall takes back every file and key the setup made and
// leaves the users' settings.
TEST_F(CommandLineTest, SetupInstallsForEveryoneAndUninstallTakesEverythingBack) {
  // Program Files of this program's kind: Program Files (x86) for a 32-bit
  // program on 64-bit Windows.
  const fs::path folder = KnownFolder(FOLDERID_ProgramFiles) / "Tunelark";
  const fs::path exe = folder / "tunelark.exe";
  const fs::path shortcut = KnownFolder(FOLDERID_CommonPrograms) / "Tunelark.lnk";
  const fs::path userFolder = KnownFolder(FOLDERID_RoamingAppData) / "Tunelark";
  const fs::path userSettings = userFolder / "tunelark.dat";
  ASSERT_FALSE(folder.empty() || shortcut.empty() || userFolder.empty());
  fs::remove_all(userFolder);
  // .m3u is nobody's yet; .m3u8 belongs to another program, which also
  // offers itself in "Open with".
  const std::string m3u = "Software\\Classes\\.m3u", m3u8 = "Software\\Classes\\.m3u8";
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, m3u.c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, m3u8.c_str());
  const std::string other = "Other.Playlist";
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, m3u8.c_str(), nullptr, REG_SZ, other.c_str(),
                            static_cast<DWORD>(other.size() + 1)), ERROR_SUCCESS);
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, (m3u8 + "\\OpenWithProgids").c_str(), other.c_str(),
                            REG_SZ, "", 1), ERROR_SUCCESS);

  ASSERT_EQ(RunToEnd(Quoted(TUNELARK_SETUP) + " /S"), 0);
  const std::set<std::string> installed = {"licence.txt", "readme.txt", "tunelark.exe",
                                           "uninstall.exe"};
  EXPECT_EQ(FileNamesIn(folder), installed);
  EXPECT_TRUE(fs::is_regular_file(shortcut));

  const std::string quotedExe = Quoted(exe.string());
  const std::string uninstaller = Quoted((folder / "uninstall.exe").string());
  struct {
    const char* value;
    std::string text;
  } const entry[] = {
      {"DisplayName", "Tunelark"},
      {"DisplayVersion", TUNELARK_VERSION},
      {"Publisher", "Brannoch"},
      {"DisplayIcon", exe.string() + ",0"},
      {"UninstallString", uninstaller},
      {"QuietUninstallString", uninstaller + " /S"},
  };
  for (const auto& c : entry) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RegText(UninstallKey, c.value), c.text);
  }
  // In KiB: the program is some hundreds.
  EXPECT_GT(RegNumber(UninstallKey, "EstimatedSize").value_or(0), 100u);

  // "Open with" offers the program for both playlist types; the default
  // programs stay as they were.
  for (const std::string& type : PlaylistTypes) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RegText("Software\\Classes\\" + type + "\\OpenWithProgids", "Tunelark.Playlist"), "");
    EXPECT_EQ(RegText(ApplicationKey + "\\SupportedTypes", type), "");
  }
  EXPECT_EQ(RegText(m3u, ""), std::nullopt);
  EXPECT_EQ(RegText(m3u8, ""), other);
  EXPECT_EQ(RegText(ProgIdKey + "\\shell\\open\\command", ""), quotedExe + " \"%1\"");
  EXPECT_EQ(RegText(ProgIdKey + "\\shell\\open", "FriendlyAppName"), "Tunelark");
  EXPECT_EQ(RegText(ApplicationKey + "\\shell\\open\\command", ""), quotedExe + " \"%1\"");
  EXPECT_EQ(RegText(ApplicationKey, "FriendlyAppName"), "Tunelark");

  // The installed program converts from the command line, and saves the
  // settings when its window is closed, in the user's folder alone.
  program = exe.string();
  fs::remove(dir / "tunelark.dat");
  const TRun converted = Run("list.m3u auto");
  EXPECT_EQ(converted.status, ExitConverted);
  EXPECT_THAT(converted.boxes, ElementsAre(ConvertedThree));
  EXPECT_EQ(Masked(ReadBytes(dir / "list.HTM")), ReadBytes(TestData("pages/paragraphs.html")));
  EXPECT_FALSE(fs::exists(userFolder)) << "an auto run saves nothing";

  const TRun shown = Run(Quoted(dir / "list.m3u"), StaysOpen);
  EXPECT_TRUE(shown.windowLeftOpen);
  EXPECT_EQ(shown.status, 0);
  EXPECT_THAT(shown.boxes, IsEmpty());
  ASSERT_TRUE(fs::exists(userSettings));
  EXPECT_EQ(fs::file_size(userSettings), 1056u);
  EXPECT_TRUE(LoadSettings(userSettings.string()));
  EXPECT_EQ(Settings.LastSource.Str(), dir / "list.m3u");
  EXPECT_EQ(FileNamesIn(folder), installed) << "nothing beside the installed program";
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat"));

  // The uninstaller goes on from a copy of itself in the temporary folder
  // and removes the program's folder last.
  EXPECT_EQ(RunToEnd(uninstaller + " /S"), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (fs::exists(folder) && std::chrono::steady_clock::now() < deadline)
    Sleep(100);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(shortcut));
  for (const std::string& key : {UninstallKey, ProgIdKey, ApplicationKey}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(KeyExists(key));
  }
  // The keys the setup made alone are gone; the other program's stay.
  EXPECT_FALSE(KeyExists(m3u));
  EXPECT_FALSE(RegText(m3u8 + "\\OpenWithProgids", "Tunelark.Playlist"));
  EXPECT_EQ(RegText(m3u8 + "\\OpenWithProgids", other), "");
  EXPECT_EQ(RegText(m3u8, ""), other);
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, m3u8.c_str());
  EXPECT_EQ(fs::file_size(userSettings), 1056u) << "the user's settings stay";
  fs::remove_all(userFolder);
}

// Whether test() comes true within a minute, asked again and again.
template <class TTest>
bool WithinAMinute(TTest test) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!test()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(50);
  }
  return true;
}

// A program started from the test and left running: ended by force at the
// end of the test where it still runs.
class TStartedProcess {
public:
  explicit TStartedProcess(std::string commandLine, const std::string& workingFolder = "") {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &start, &Process))
      ADD_FAILURE() << "cannot start " << commandLine;
  }
  TStartedProcess(const TStartedProcess&) = delete;
  TStartedProcess& operator=(const TStartedProcess&) = delete;
  ~TStartedProcess() {
    if (!Process.hProcess) return;
    if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(Process.hProcess, 99);
      WaitForSingleObject(Process.hProcess, 10000);
    }
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
  }

  // The exit status once it has ended by itself, within a minute, or -1.
  int Ended() const {
    DWORD status = static_cast<DWORD>(-1);
    if (Process.hProcess && WaitForSingleObject(Process.hProcess, 60000) == WAIT_OBJECT_0)
      GetExitCodeProcess(Process.hProcess, &status);
    return static_cast<int>(status);
  }

protected:
  PROCESS_INFORMATION Process{};
};

// The installed program, started as a user starts it.
class TRunningProgram : public TStartedProcess {
public:
  TRunningProgram(const std::string& program, const std::string& arguments,
                  const fs::path& folder)
      : TStartedProcess(Quoted(program) + " " + arguments, folder.string()) {}

  // Its main window once it is shown and takes input (no box over it), or
  // nothing after a minute.
  HWND Window() const {
    HWND window = nullptr;
    const bool shown = WithinAMinute([&] {
      for (const TShownWindow& shown : ShownWindowsOf(Process.dwProcessId))
        if (shown.ClassName == "TForm1" && IsWindowEnabled(shown.Window)) window = shown.Window;
      return window != nullptr;
    });
    EXPECT_TRUE(shown) << "the program shows no window";
    return window;
  }

  // The main window with the Options dialog open over it, as the user may
  // leave it.
  void OpenOptions() const {
    const HWND window = Window();
    const HWND button = GetDlgItem(window, static_cast<int>(TMainId::OptionsButton));
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<int>(TMainId::OptionsButton), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_TRUE(WithinAMinute([&] { return !IsWindowEnabled(window); }))
        << "the Options dialog did not open";
  }
};

// The setup and the uninstaller never leave a program behind: installing
// into another folder removes the earlier installation, and while Tunelark
// runs, neither replaces nor removes anything without closing it first.
// Silent, they close a window the user left idle, as its close box would
// (the program saves its settings and ends with 0); a window with a dialog
// open over it is the user's, and they stop with status 2 leaving the
// installation whole and registered.
class SetupTest : public CommandLineTest {
protected:
  void SetUp() override {
    ASSERT_FALSE(folder.empty() || userFolder.empty());
    fs::remove_all(userFolder);
  }
  void TearDown() override {
    for (const fs::path& place : {folder, otherFolder}) {
      if (fs::exists(place / "uninstall.exe"))
        RunToEnd(Quoted((place / "uninstall.exe").string()) + " /S _?=" + place.string());
      std::error_code ignored;
      fs::remove_all(place, ignored);
    }
    fs::remove_all(userFolder);
  }

  static int Setup(const std::string& arguments) {
    return RunToEnd(Quoted(TUNELARK_SETUP) + " /S" + arguments);
  }
  // The silent uninstaller, waited for in its folder: it gives its status,
  // and leaves itself and its folder behind.
  int UninstallInPlace() const {
    return RunToEnd(Quoted((folder / "uninstall.exe").string()) + " /S _?=" + folder.string());
  }
  // The silent uninstaller as deployments run it: it ends at once and goes
  // on from a copy of itself, which removes the folder last.
  void Uninstall(const fs::path& place) const {
    ASSERT_EQ(RunToEnd(Quoted((place / "uninstall.exe").string()) + " /S"), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::exists(place) && std::chrono::steady_clock::now() < deadline)
      Sleep(100);
    EXPECT_FALSE(fs::exists(place));
  }

  // Everything the setup puts in place, for the program in place.
  void ExpectInstalledIn(const fs::path& place) const {
    EXPECT_EQ(FileNamesIn(place), Installed);
    EXPECT_TRUE(fs::is_regular_file(shortcut));
    EXPECT_EQ(RegText(UninstallKey, "InstallLocation"), place.string());
    EXPECT_EQ(RegText(UninstallKey, "UninstallString"), Quoted((place / "uninstall.exe").string()));
    EXPECT_EQ(RegText(ProgIdKey + "\\shell\\open\\command", ""),
              Quoted((place / "tunelark.exe").string()) + " \"%1\"");
  }
  // What the program saved when it was closed as by its close box.
  void ExpectSavedOnClose() const {
    ASSERT_TRUE(fs::exists(userSettings));
    EXPECT_TRUE(LoadSettings(userSettings.string()));
    EXPECT_EQ(Settings.LastSource.Str(), dir / "list.m3u");
  }
  // The installed program, told apart from the one the setup holds by a
  // byte more at its end, which Windows does not read; and the version the
  // uninstall entry gives, "0.1".
  std::string MakeOlder() const {
    std::ofstream(exe, std::ios::binary | std::ios::app).put('\0');
    const std::string older = "0.1";
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, UninstallKey.c_str(), "DisplayVersion", REG_SZ,
                    older.c_str(), static_cast<DWORD>(older.size() + 1));
    return ReadBytes(exe.string());
  }
  TRunningProgram Start() const { return {exe.string(), Quoted(dir / "list.m3u"), dir.path}; }

  const std::set<std::string> Installed = {"licence.txt", "readme.txt", "tunelark.exe",
                                           "uninstall.exe"};
  const fs::path folder = KnownFolder(FOLDERID_ProgramFiles) / "Tunelark";
  const fs::path otherFolder = "C:\\Apps\\Tunelark2";
  const fs::path exe = folder / "tunelark.exe";
  const fs::path shortcut = KnownFolder(FOLDERID_CommonPrograms) / "Tunelark.lnk";
  const fs::path userFolder = KnownFolder(FOLDERID_RoamingAppData) / "Tunelark";
  const fs::path userSettings = userFolder / "tunelark.dat";
};

// Installing again into another folder removes the first installation, so
// that the uninstaller of the second leaves nothing anywhere; installing
// again without a folder goes into the folder of the installation there is.
TEST_F(SetupTest, InstallingIntoAnotherFolderRemovesTheEarlierInstallation) {
  ASSERT_EQ(Setup(""), 0);
  ExpectInstalledIn(folder);
  ASSERT_EQ(Setup(" /D=" + otherFolder.string()), 0);
  EXPECT_FALSE(fs::exists(folder));
  ExpectInstalledIn(otherFolder);
  ASSERT_EQ(Setup(""), 0);
  EXPECT_FALSE(fs::exists(folder));
  ExpectInstalledIn(otherFolder);
  Uninstall(otherFolder);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_FALSE(KeyExists(UninstallKey));
}

TEST_F(SetupTest, UpgradingClosesAnIdleProgramAndStopsForABusyOne) {
  ASSERT_EQ(Setup(""), 0);
  std::string older = MakeOlder();
  {
    const TRunningProgram idle = Start();
    idle.Window();
    EXPECT_EQ(Setup(""), 0);
    EXPECT_EQ(idle.Ended(), 0);
    ExpectSavedOnClose();
    EXPECT_EQ(ReadBytes(exe.string()), older.substr(0, older.size() - 1)) << "replaced";
    EXPECT_EQ(RegText(UninstallKey, "DisplayVersion"), TUNELARK_VERSION);
  }
  older = MakeOlder();
  const TRunningProgram busy = Start();
  busy.OpenOptions();
  EXPECT_EQ(Setup(""), 2);
  EXPECT_EQ(ReadBytes(exe.string()), older) << "the older program stays, byte for byte";
  EXPECT_EQ(RegText(UninstallKey, "DisplayVersion"), "0.1");
  ExpectInstalledIn(folder);
}

TEST_F(SetupTest, UninstallingClosesAnIdleProgramAndStopsForABusyOne) {
  ASSERT_EQ(Setup(""), 0);
  {
    const TRunningProgram busy = Start();
    busy.OpenOptions();
    EXPECT_EQ(UninstallInPlace(), 2);
    ExpectInstalledIn(folder);
    EXPECT_EQ(RegText(UninstallKey, "DisplayVersion"), TUNELARK_VERSION);
  }
  const TRunningProgram idle = Start();
  idle.Window();
  Uninstall(folder);
  EXPECT_EQ(idle.Ended(), 0);
  ExpectSavedOnClose();
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_FALSE(KeyExists(UninstallKey));
}

// A setup program or uninstaller run as a user runs it, not silent: its
// pages and boxes read and answered from outside.
class TWizard : public TStartedProcess {
public:
  using TStartedProcess::TStartedProcess;

  // Whether the page shown has the button Next, Install, Uninstall or
  // Finish (the wizard's button 1) named text, within a minute.
  bool Shows(const std::string& text) const {
    return WithinAMinute([&] {
      const HWND window = Find(false);
      return window && IsWindowEnabled(window) && TextOf(GetDlgItem(window, IDOK)) == text;
    });
  }
  // Presses that button.
  void Press() const {
    const HWND window = Find(false);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
  }
  // The text of the box shown over the wizard, once it shows; "" when none
  // does within a minute.
  std::string Box() const {
    HWND box = nullptr;
    WithinAMinute([&] { return (box = Find(true)) != nullptr && !Answered.count(box); });
    return box && !Answered.count(box) ? TextOf(GetDlgItem(box, 0xFFFF)) : "";
  }
  void Answer(int button) {
    const HWND box = Find(true);
    Answered.insert(box);
    PostMessageA(box, WM_COMMAND, button, 0);
  }
private:
  // The wizard (a dialog of its own) or a box (owned by the wizard).
  HWND Find(bool box) const {
    for (const TShownWindow& shown : ShownWindowsOf(Process.dwProcessId))
      if (shown.ClassName == "#32770" && (GetWindow(shown.Window, GW_OWNER) != nullptr) == box)
        return shown.Window;
    return nullptr;
  }

  std::set<HWND> Answered;
};

// The full path of the program a window belongs to.
std::string ProgramOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  char path[MAX_PATH] = "";
  DWORD size = sizeof path;
  if (process) {
    QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
  }
  return path;
}

BOOL CALLBACK AddMainWindow(HWND window, LPARAM found) {
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  if (IsWindowVisible(window) && std::string(className) == "TForm1")
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

// Not silent, the setup and the uninstaller ask the user to close Tunelark
// before they change anything, and ask again while it runs; once it is
// closed, Retry goes on. Cancel in the uninstaller goes back to its
// question. The setup's finish page starts the program it installed.
TEST_F(SetupTest, NotSilentTheyAskTheUserToCloseTunelark) {
  ASSERT_EQ(Setup(""), 0);
  const std::string older = MakeOlder();
  const std::string asked = "Tunelark is running. It cannot be updated while it runs.\r\n\r\n"
                            "Close Tunelark, then click Retry.";
  {
    TWizard setup(Quoted(TUNELARK_SETUP));
    ASSERT_TRUE(setup.Shows("&Next >"));
    setup.Press();
    ASSERT_TRUE(setup.Shows("&Install"));
    const TRunningProgram running = Start();
    running.Window();
    setup.Press();
    EXPECT_EQ(setup.Box(), asked);
    setup.Answer(IDRETRY);
    EXPECT_EQ(setup.Box(), asked) << "asked again while it runs";
    EXPECT_EQ(ReadBytes(exe.string()), older);
    PostMessageA(running.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(running.Ended(), 0);
    setup.Answer(IDRETRY);
    ASSERT_TRUE(setup.Shows("&Finish"));
    // "Start Tunelark" is ticked.
    setup.Press();
    EXPECT_EQ(setup.Ended(), 0);
  }
  EXPECT_EQ(ReadBytes(exe.string()), older.substr(0, older.size() - 1)) << "replaced";
  EXPECT_EQ(RegText(UninstallKey, "DisplayVersion"), TUNELARK_VERSION);

  // The program the finish page started, closed again.
  std::vector<HWND> started;
  WithinAMinute([&] {
    EnumWindows(&AddMainWindow, reinterpret_cast<LPARAM>(&started));
    return !started.empty();
  });
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(fs::path(ProgramOf(started[0])), exe);
  DWORD id = 0;
  GetWindowThreadProcessId(started[0], &id);
  const HANDLE startedProcess = OpenProcess(SYNCHRONIZE, FALSE, id);
  PostMessageA(started[0], WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(startedProcess, 30000), WAIT_OBJECT_0);
  CloseHandle(startedProcess);

  const TRunningProgram running = Start();
  running.Window();
  TWizard uninstaller(Quoted((folder / "uninstall.exe").string()) + " _?=" + folder.string());
  ASSERT_TRUE(uninstaller.Shows("&Uninstall"));
  uninstaller.Press();
  EXPECT_EQ(uninstaller.Box(), "Tunelark is running. It cannot be removed while it runs.\r\n\r\n"
                               "Close Tunelark, then click Retry.");
  uninstaller.Answer(IDCANCEL);
  ASSERT_TRUE(uninstaller.Shows("&Uninstall")) << "back at the question";
  ExpectInstalledIn(folder);
  PostMessageA(running.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(running.Ended(), 0);
  uninstaller.Press();
  ASSERT_TRUE(uninstaller.Shows("&Finish"));
  uninstaller.Press();
  EXPECT_EQ(uninstaller.Ended(), 0);
  // Run in its folder, the uninstaller leaves itself.
  EXPECT_EQ(FileNamesIn(folder), std::set<std::string>{"uninstall.exe"});
  EXPECT_FALSE(KeyExists(UninstallKey));
}

// An earlier Tunelark holds no mutex: here the copy from the zip, which
// holds none either, runs from the installation's folder. Neither the setup
// nor the uninstaller knows it runs, but they find out before they change
// anything.
TEST_F(SetupTest, AProgramWithoutTheMutexStopsSetupAndUninstallerToo) {
  ASSERT_EQ(Setup(""), 0);
  fs::copy_file(TUNELARK_EXE, exe, fs::copy_options::overwrite_existing);
  const std::string older = ReadBytes(exe.string());
  const TRunningProgram running = Start();
  running.Window();
  EXPECT_EQ(Setup(""), 2);
  EXPECT_EQ(ReadBytes(exe.string()), older);
  ExpectInstalledIn(folder);
  ASSERT_EQ(Setup(" /D=" + otherFolder.string()), 2);
  EXPECT_FALSE(fs::exists(otherFolder));
  ExpectInstalledIn(folder);
  EXPECT_EQ(UninstallInPlace(), 2);
  ExpectInstalledIn(folder);
}

#endif

// A program with windows has no console of its own, but "--help" and
// "--version" answer on the standard output it was given (here a file), as
// the Linux program does, and nothing is opened or written.
TEST_F(CommandLineTest, HelpAndVersionAnswerOnTheStandardOutputGiven) {
  const struct {
    const char* arguments;
    std::string starts, ends;
  } rows[] = {
      {"--version", "Tunelark " TUNELARK_VERSION "\r\n", "Tunelark " TUNELARK_VERSION "\r\n"},
      {"--help", "Usage: tunelark [PLAYLIST]\r\n       tunelark PLAYLIST auto\r\n",
       "kept in " + dir / "tunelark.dat" + "\r\n"},
  };
  TTempDir outputs;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    const std::string answer = outputs / "answer.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file = CreateFileA(answer.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                    CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = file;
    start.hStdError = file;
    PROCESS_INFORMATION process{};
    std::string commandLine = Quoted(program) + " " + row.arguments;
    const std::string folder = dir.path.string();
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               folder.c_str(), &start, &process));
    CloseHandle(file);
    // A window would keep it waiting.
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_TIMEOUT) {
      ADD_FAILURE() << "the program did not end";
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 99;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, static_cast<DWORD>(ExitConverted));
    const std::string written = ReadBytes(answer);
    EXPECT_EQ(written.substr(0, row.starts.size()), row.starts);
    EXPECT_EQ(written.substr(written.size() - std::min(written.size(), row.ends.size())), row.ends);
    ExpectSettingsUntouched();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
      names.insert(entry.path().filename().string());
    EXPECT_THAT(names, ElementsAre("list.m3u", "tunelark.dat", "tunelark.exe"));
  }
}

}  // namespace
