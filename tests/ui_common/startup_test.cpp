#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeForm.h"
#include "Playlists.h"
#include "TestFiles.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/ProgramStart.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A front end that writes down what the start asks of it, in order.
class TFakeProgram : public TProgramStart {
public:
  std::vector<std::string> Args;
  bool OutputWritable = true;
  bool Seen = true;
  bool WindowFails = false;

  std::vector<std::string> Log;
  std::string Output, Errors;
  TFakeBoxes Boxes;
  std::unique_ptr<TFakeForm> Form;

  std::vector<std::string> Arguments() const override { return Args; }
  TTerminalCode TerminalCode() const override { return TTerminalCode::EightBit; }
  bool WriteOutput(std::string_view text) override {
    Log.push_back("output");
    if (OutputWritable)
      Output += text;
    return OutputWritable;
  }
  void WriteError(std::string_view line) override {
    Log.push_back("error");
    Errors += line;
  }
  TFormSteps& MakeWindow(const std::string& settingsPath) override {
    Log.push_back("make");
    if (WindowFails)
      throw std::runtime_error("No screen to show the window on.");
    Form = std::make_unique<TFakeForm>(Boxes, settingsPath);
    Form->Steps.Created();
    return Form->Steps;
  }
  bool WindowSeen() const override { return Seen; }
  void Show() override { Log.push_back("show"); }
  void EndLoopAtStart(int status) override {
    Log.push_back("end " + std::to_string(status));
    Ending = status;
  }
  // The user closes the window unless the loop was told to end at once.
  int RunLoop() override {
    Log.push_back("loop");
    if (Ending)
      return *Ending;
    Log.push_back("close");
    Form->Steps.Closing();
    return ExitConverted;
  }

private:
  std::optional<int> Ending;
};

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ApplyDefaults();
    AddedCount = 0;
    WriteBytes(dir / "list.m3u", ThreeSongs);
    // "--help" as a file name is relative to the working folder.
    fs::current_path(dir.path);
  }
  void TearDown() override { fs::current_path(before); }

  int Start() { return StartProgram(program, dir / "tunelark.dat"); }

  fs::path before = fs::current_path();
  TTempDir dir;
  TFakeProgram program;
};

// The answers come before anything is made: no window, no settings file.
TEST_F(StartupTest, HelpAndVersionAnswerWithoutAWindow) {
  program.Args = {"--version"};
  EXPECT_EQ(Start(), ExitConverted);
  EXPECT_EQ(program.Output, "Tunelark " TUNELARK_VERSION "\n");

  program.Output.clear();
  program.Args = {"--help", "auto"};
  EXPECT_EQ(Start(), ExitConverted);
  EXPECT_THAT(program.Output, HasSubstr("  tunelark runlast "));
  EXPECT_THAT(program.Output, HasSubstr("Exit status: 0 after a conversion that ends the program, 1 "
                                        "when an error stopped\nit, 2 when the request was refused "
                                        "(nothing converted), 3 when the window would\n"));
  EXPECT_THAT(program.Output, HasSubstr("kept in " + (dir / "tunelark.dat") + "\n"));
  EXPECT_THAT(program.Log, ElementsAre("output", "output"));
  EXPECT_FALSE(fs::exists(dir / "tunelark.dat"));

  program.Log.clear();
  program.OutputWritable = false;
  EXPECT_EQ(Start(), ExitErrorRaised);
  EXPECT_EQ(program.Errors, "Tunelark: The answer cannot be written to standard output.\n");
  EXPECT_THAT(program.Log, ElementsAre("output", "error"));
}

// The settings path in the help is escaped as the error lines escape text.
TEST_F(StartupTest, HelpEscapesTheSettingsPath) {
  EXPECT_THAT(HelpText("/a\x1b]0;x\x07/tunelark.dat", TTerminalCode::EightBit),
              HasSubstr("kept in /a\\x1b]0;x\\x07/tunelark.dat\n"));
  EXPECT_THAT(HelpText("", TTerminalCode::EightBit),
              HasSubstr("kept in no file: the settings folder cannot be found\n"));
}

TEST_F(StartupTest, AFileNamedLikeAnOptionIsAPlaylist) {
  WriteBytes(dir / "--help", ThreeSongs);
  program.Args = {"--help", "auto"};
  EXPECT_EQ(Start(), ExitNothingConverted);
  EXPECT_TRUE(program.Output.empty());
  EXPECT_THAT(program.Boxes.Shown, ElementsAre("error: Source file is not an m3u file."));
  EXPECT_THAT(program.Log, ElementsAre("make", "show", "end 2", "loop"));
}

// What each start asks of the front end, in order. An ending of the command
// line shows the window and ends the loop before the user can close it, so
// the settings are not saved; without a screen the program says so and ends.
TEST_F(StartupTest, TheWindowIsMadeRunShownAndEndedInOrder) {
  struct TRow {
    const char* name;
    std::vector<std::string> args;
    bool seen;
    int status;
    std::vector<std::string> log;
    std::vector<std::string> boxes;
  };
  const std::vector<TRow> rows = {
      {"interactive", {}, true, ExitConverted, {"make", "show", "loop", "close"}, {}},
      {"a playlist to open", {"list.m3u"}, true, ExitConverted, {"make", "show", "loop", "close"}, {}},
      {"auto", {"list.m3u", "auto"}, true, ExitConverted, {"make", "show", "end 0", "loop"},
       {"message: Conversion successful! 3 files added."}},
      {"auto without a screen", {"list.m3u", "auto"}, false, ExitConverted,
       {"make", "show", "end 0", "loop"},
       {"message: Conversion successful! 3 files added."}},
      {"no screen", {"list.m3u"}, false, ExitWindowUnseen, {"make", "show", "end 3", "loop"},
       {"message: No screen to show the window on."}},
      {"a missing playlist", {"none.m3u", "auto"}, false, ExitWindowUnseen,
       {"make", "show", "end 3", "loop"}, {"message: No screen to show the window on."}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TFakeProgram run;
    run.Args = row.args;
    run.Seen = row.seen;
    const std::string settings = dir / (std::string(row.name) + ".dat");
    EXPECT_EQ(StartProgram(run, settings), row.status);
    EXPECT_THAT(run.Log, ElementsAreArray(row.log));
    EXPECT_THAT(run.Boxes.Shown, ElementsAreArray(row.boxes));
    // Only a window the user closed saves.
    const bool closed = !row.log.empty() && row.log.back() == "close";
    EXPECT_EQ(fs::exists(settings), closed);
    fs::remove(dir / "list.html");
    fs::remove(dir / "list.HTM");
  }
}

// No window to show a box in: the reason goes to the error output.
TEST_F(StartupTest, AWindowThatCannotBeMadeEndsUnseen) {
  program.WindowFails = true;
  program.Args = {"list.m3u", "auto"};
  EXPECT_EQ(Start(), ExitWindowUnseen);
  EXPECT_THAT(program.Log, ElementsAre("make", "error"));
  EXPECT_EQ(program.Errors, "Tunelark: No screen to show the window on.\n");
  EXPECT_FALSE(fs::exists(dir / "list.HTM"));
}

}  // namespace
