#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Playlists.h"
#include "ProgramFolder.h"
#include "TestFiles.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/ProgramStart.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::EndsWith;
using ::testing::Not;
using ::testing::StartsWith;

// Every file and folder below folder.
std::set<fs::path> Listing(const fs::path& folder) {
  std::set<fs::path> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(entry.path());
  return names;
}

// The program copied alone into a fresh folder, with its settings file beside
// it, run there as the automatic checks run it: no display, no input.
class CommandLineTest : public ::testing::Test {
protected:
  void ExpectSettingsUntouched() const { folder.ExpectSettingsUntouched(); }

  struct TRun {
    bool ended;
    int status;
    std::string errors;
    std::string output;
  };

  // Runs the program with these arguments, passed as bytes, and waits for it
  // to end. Its home folder is an empty one of its own; further variables
  // ("NAME=value") are added, in place of inherited ones of that name, and
  // a name alone ("NAME") leaves that variable out. Standard output goes to
  // a file, or to otherOutput where that is set ("" closes it, ReaderGone
  // makes it a pipe that nobody reads any longer). The files the program
  // writes may grow to fileSizeLimit bytes where that is set. The signals
  // of a failing write do what they do by default, as in a shell, whatever
  // the test program does with them.
  TRun Run(const std::vector<std::string>& arguments,
           const std::vector<std::string>& variables = {}) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view entry(*variable);
      const std::string_view name = entry.substr(0, entry.find('='));
      const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const std::string& v) {
        return v.starts_with(std::string(name) + "=") || v == name;
      });
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
          name != "XDG_RUNTIME_DIR" && name != "HOME" && name != "XDG_CONFIG_HOME" && !replaced)
        environment.emplace_back(entry);
    }
    fs::create_directories(home);
    if (std::none_of(variables.begin(), variables.end(),
                     [](const std::string& v) { return v == "HOME" || v.starts_with("HOME="); }))
      environment.push_back("HOME=" + home.string());
    for (const std::string& variable : variables)
      if (variable.find('=') != std::string::npos)
        environment.push_back(variable);
    std::vector<char*> envp, argv;
    for (std::string& entry : environment)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = dir / "tunelark";
    std::vector<std::string> args = arguments;
    argv.push_back(program.data());
    for (std::string& argument : args)
      argv.push_back(argument.data());
    argv.push_back(nullptr);

    int errors[2];
    EXPECT_EQ(pipe(errors), 0);
    const std::string& outputPath = otherOutput ? *otherOutput : outputFile;
    int unread[2] = {-1, -1};
    if (outputPath == ReaderGone) {
      EXPECT_EQ(pipe(unread), 0);
      close(unread[0]);
    }
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_RDWR);
      const int output = outputPath == ReaderGone ? unread[1]
                         : outputPath.empty()     ? -1
                                                  : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const rlimit limit{fileSizeLimit.value_or(RLIM_INFINITY), fileSizeLimit.value_or(RLIM_INFINITY)};
      if (chdir(dir.path.c_str()) != 0 || dup2(null, 0) < 0 || (output < 0 ? close(1) : dup2(output, 1)) < 0 ||
          dup2(errors[1], 2) < 0 || (fileSizeLimit && setrlimit(RLIMIT_FSIZE, &limit) != 0) ||
          signal(SIGPIPE, SIG_DFL) == SIG_ERR || signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
        _exit(126);
      close(errors[0]);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(errors[1]);
    if (unread[1] >= 0)
      close(unread[1]);
    TRun run{true, -1, "", ""};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready{errors[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        run.ended = false;
        kill(child, SIGKILL);
        break;
      }
      char buffer[4096];
      const ssize_t got = read(errors[0], buffer, sizeof buffer);
      if (got <= 0)
        break;
      run.errors.append(buffer, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
      run.status = WEXITSTATUS(status);
    run.output = otherOutput ? std::string() : ReadBytes(outputFile);
    // Nothing but the page: no configuration of Qt's or anyone's.
    EXPECT_TRUE(fs::is_empty(home)) << "something was written under the home folder";
    return run;
  }

  TProgramFolder folder{TUNELARK_EXE, "tunelark"};
  const TTempDir& dir = folder.Dir;
  const fs::path home = dir.path / "home";
  // Standard output, kept apart from the program's folder.
  TTempDir outputDir;
  const std::string outputFile = outputDir / "stdout";
  std::optional<std::string> otherOutput;
  static inline const std::string ReaderGone = "|";
  std::optional<rlim_t> fileSizeLimit;
};

TEST_F(CommandLineTest, AutoConvertsBesideThePlaylistAndEnds) {
  const TRun run = Run({"list.m3u", "auto"});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, ExitConverted);
  // Only the program's own line: no notes of Qt's about what a run without a
  // screen lacks.
  EXPECT_EQ(run.errors, "Tunelark: Conversion successful! 3 files added.\n");

  // The stored page of the settings beside the program, byte for byte.
  EXPECT_EQ(Masked(ReadBytes(dir / "list.HTM")), ReadBytes(TestData("pages/table.html")));
  ExpectSettingsUntouched();
}

// An X display number with no server behind it on this machine.
std::string DeadDisplay() {
  int number = 4242;
  while (fs::exists(fs::path("/tmp/.X11-unix/X").concat(std::to_string(number))))
    ++number;
  return std::string(":").append(std::to_string(number));
}

// A display named but not there (no server, or no Qt plugin for it) is no
// display: the run goes on as without one, with the same output and status.
TEST_F(CommandLineTest, DisplayThatCannotBeOpenedIsNoDisplay) {
  const std::string x11 = "DISPLAY=" + DeadDisplay();
  const std::string wayland = "WAYLAND_DISPLAY=" + (dir / "no-wayland");
  struct {
    const char* name;
    std::vector<std::string> variables;
  } const cases[] = {
      {"an X display without a server", {x11}},
      {"a Wayland display without a server or plugin", {wayland}},
      {"both", {x11, wayland, "XDG_SESSION_TYPE=wayland"}},
      {"X chosen by the user", {x11, "QT_QPA_PLATFORM=xcb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "list.HTM");
    TRun run = Run({"list.m3u", "auto"}, c.variables);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, ExitConverted);
    EXPECT_EQ(run.errors, "Tunelark: Conversion successful! 3 files added.\n");
    EXPECT_THAT(ReadBytes(dir / "list.HTM"), HasSubstr("<table>"));

    run = Run({}, c.variables);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, ExitWindowUnseen);
    EXPECT_EQ(run.errors, "Tunelark: No screen to show the window on.\n");
    ExpectSettingsUntouched();
  }
}

// The installed program reads the user's own settings from their
// configuration folder, never a tunelark.dat beside itself.
TEST_F(CommandLineTest, InstalledProgramReadsTheUsersOwnSettings) {
  fs::copy_file(TUNELARK_INSTALLED_EXE, dir / "tunelark", fs::copy_options::overwrite_existing);
  const fs::path config = dir.path / "config";
  fs::create_directories(config / "tunelark");
  ApplyDefaults();
  Settings.UseList = 1;
  SaveSettings("mine.m3u", "mine.html", (config / "tunelark/tunelark.dat").string());

  TRun run = Run({"list.m3u", "auto"}, {"XDG_CONFIG_HOME=" + config.string()});
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_EQ(run.errors, "Tunelark: Conversion successful! 3 files added.\n");
  EXPECT_THAT(ReadBytes(dir / "list.HTM"), HasSubstr("<ul>"));

  // ~/.config/tunelark/tunelark.dat by default: none there, so the defaults.
  fs::remove(dir / "list.HTM");
  run = Run({"list.m3u", "auto"});
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_THAT(ReadBytes(dir / "list.HTM"), Not(HasSubstr("<table>")));
  EXPECT_THAT(ReadBytes(dir / "list.HTM"), Not(HasSubstr("<ul>")));
  ExpectSettingsUntouched();
}

// Without a settings folder (no home, or one that is not an absolute path)
// the installed program says so once and converts as usual.
TEST_F(CommandLineTest, InstalledProgramWithoutASettingsFolderConverts) {
  fs::copy_file(TUNELARK_INSTALLED_EXE, dir / "tunelark", fs::copy_options::overwrite_existing);
  struct {
    const char* name;
    std::vector<std::string> variables;
  } const cases[] = {
      {"no HOME", {"HOME"}},
      {"a relative HOME", {"HOME=home"}},
      {"an empty HOME", {"HOME="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "list.HTM");
    const TRun run = Run({"list.m3u", "auto"}, c.variables);
    EXPECT_EQ(run.status, ExitConverted);
    EXPECT_EQ(run.errors,
              "Tunelark: The settings folder cannot be found: the default options are used and will not be saved.\n"
              "Tunelark: Conversion successful! 3 files added.\n");
    EXPECT_THAT(ReadBytes(dir / "list.HTM"), Not(HasSubstr("<table>")));
  }
}

// "--help" writes the settings path as the error lines write the text of
// a playlist: control characters escaped. An answer that cannot be written
// says so and ends with the error status.
TEST_F(CommandLineTest, HelpAndVersionAnswerSafelyOrSayTheyCannot) {
  fs::copy_file(TUNELARK_INSTALLED_EXE, dir / "tunelark", fs::copy_options::overwrite_existing);
  const std::string config = (dir.path / "c\x1b]0;x\x07\x9b" "2J").string();
  TRun run = Run({"--help"}, {"XDG_CONFIG_HOME=" + config, "LC_ALL=C"});
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_THAT(run.output, EndsWith("kept in " + dir.path.string() + "/c\\x1b]0;x\\x07\\x9b" "2J/tunelark/tunelark.dat\n"));

  struct {
    const char* name;
    const char* argument;
    const char* output;
  } const cases[] = {
      {"--help into a full device", "--help", "/dev/full"},
      {"--version into a full device", "--version", "/dev/full"},
      {"--help with standard output closed", "--help", ""},
      {"--version with standard output closed", "--version", ""},
      {"--help into a pipe whose reader has gone", "--help", ReaderGone.c_str()},
      {"--version into a pipe whose reader has gone", "--version", ReaderGone.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    otherOutput = c.output;
    run = Run({c.argument});
    EXPECT_EQ(run.status, ExitErrorRaised);
    EXPECT_EQ(run.errors, "Tunelark: The answer cannot be written to standard output.\n");
  }
  otherOutput.reset();
}

// A page that would grow past the file size limit (ulimit -f) fails as on
// a full disk: the system's code is reported, and the page stays as far as
// it was written. Nothing else is written.
TEST_F(CommandLineTest, FileSizeLimitIsAWriteErrorLikeAnyOther) {
  std::string playlist = "#EXTM3U\r\n";
  for (int song = 0; song < 1000; ++song)
    playlist += "#EXTINF:" + std::to_string(song + 1) + ",Artist " + std::to_string(song / 3) +
                " - Title " + std::to_string(song) + "\r\nC:\\Music\\" + std::to_string(song) + ".mp3\r\n";
  WriteBytes(dir / "big.m3u", playlist);
  TRun run = Run({"big.m3u", "auto"});
  ASSERT_EQ(run.status, ExitConverted);
  const std::string whole = ReadBytes(dir / "big.HTM");
  const rlim_t limit = 20 * 1024;
  ASSERT_GT(whole.size(), 2 * limit);

  fs::remove(dir / "big.HTM");
  fileSizeLimit = limit;
  run = Run({"big.m3u", "auto"});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, ExitErrorRaised);
  EXPECT_EQ(run.errors, "Tunelark: I/O error 27.\n");
  const std::string page = ReadBytes(dir / "big.HTM");
  EXPECT_EQ(page.size(), limit);
  EXPECT_TRUE(whole.starts_with(page));
  EXPECT_EQ(ReadBytes(dir / "big.m3u"), playlist);
  ExpectSettingsUntouched();
}

// A name that is not UTF-8 (a Latin-1 "é") names its file all the same, and
// playlist text reaches the terminal with its control characters escaped.
TEST_F(CommandLineTest, PathsAreBytesAndMessagesCannotSteerTheTerminal) {
  WriteBytes(dir / "caf\xE9.m3u", ThreeSongs);
  TRun run = Run({"caf\xE9.m3u", "auto"});
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_EQ(run.errors, "Tunelark: Conversion successful! 3 files added.\n");
  EXPECT_TRUE(fs::exists(dir / "caf\xE9.HTM"));

  WriteBytes(dir / "bad.m3u", "#EXTM3U\r\n#EXTINF:6\x1b]0;owned\x07\x1b[31m,A - B\r\nb.mp3\r\n");
  run = Run({"bad.m3u", "auto"});
  EXPECT_EQ(run.status, ExitErrorRaised);
  EXPECT_EQ(run.errors,
            "Tunelark: '6\\x1b]0;owned\\x07\\x1b[31m' is not a valid integer value.\n");
  ExpectSettingsUntouched();

  // 0x9B is CSI on an 8-bit terminal; C2 9B is the same control in UTF-8.
  const std::string c1 = "#EXTM3U\r\n#EXTINF:6\x9b" "41m\xc2\x9b" "2J\xd1\x80,A - B\r\nb.mp3\r\n";
  WriteBytes(dir / "c1.m3u", c1);
  WriteBytes(dir / "c1-utf8.m3u", c1);
  run = Run({"c1.m3u", "auto"}, {"LC_ALL=C"});
  EXPECT_EQ(run.errors,
            "Tunelark: '6\\x9b41m\xc2\\x9b2J\xd1\\x80' is not a valid integer value.\n");
  run = Run({"c1-utf8.m3u", "auto"}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(run.errors,
            "Tunelark: '6\\x9b41m\\xc2\\x9b2J\xd1\x80' is not a valid integer value.\n");
}

// "--help" and "--version" answer and end, writing nothing; a file of that
// name is a playlist path like any other.
TEST_F(CommandLineTest, HelpAndVersionAnswerUnlessAFileHasTheirName) {
  TRun run = Run({"--version"});
  const std::set<fs::path> before = Listing(dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Tunelark 0.95\n");
  EXPECT_EQ(run.errors, "");

  run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_THAT(run.output, StartsWith("Usage: tunelark [PLAYLIST]\n"
                                     "       tunelark PLAYLIST auto\n"
                                     "       tunelark runlast\n"));
  EXPECT_THAT(run.output, HasSubstr("3 when the window would\nhave opened"));
  EXPECT_THAT(run.output, EndsWith("Options and the last paths are kept in " +
                                   (fs::canonical(dir.path) / "tunelark.dat").string() + "\n"));
  run = Run({"--version"});
  EXPECT_EQ(Listing(dir.path), before);

  WriteBytes(dir / "--help", ThreeSongs);
  run = Run({"--help", "auto"});
  EXPECT_EQ(run.status, ExitNothingConverted);
  EXPECT_EQ(run.output, "");
  EXPECT_THAT(run.errors, HasSubstr("Error: Source file is not an m3u file."));
}

TEST_F(CommandLineTest, AutoWithoutSettingsFileLeavesNoneBehind) {
  fs::remove(dir / "tunelark.dat");
  const TRun run = Run({"list.m3u", "auto"});
  EXPECT_EQ(run.status, ExitConverted);
  EXPECT_TRUE(fs::exists(dir / "list.HTM"));
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat"));
}

}  // namespace
