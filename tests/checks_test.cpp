/*
 * Pins down CanCreate, the gate in front of a conversion, by comparing its answer and the exact
 * sequence of calls it makes. The fixture fills a temporary folder with real files, a scripted
 * host supplies the two paths and the reply to a question, and each table row states the events
 * expected in return. Settings is shared with the code under test, so every run sets what it needs
 * and the fixture clears the rest. CanCreate may only look, so the folder is inspected for
 * changed, new or still open files once the rows have run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/Checks.h"
#include "platform/Files.h"
#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using testing::Throws;

// Answers CanCreate from a script and writes down what it was asked to do, in
// order, so one list shows message, focus and question together.
class TScriptedHost : public TCheckHost {
public:
  std::string Source;
  std::string Dest;
  // The reply to every question; it is recorded nowhere, so a row shows its effect only through
  // the result and the focus event after the question.
  bool AnswerOK = true;
  std::vector<std::string> Events;

  std::string SourceText() const override { return Source; }
  std::string DestText() const override { return Dest; }
  void FocusSource() override { Events.push_back("focus source"); }
  void FocusDest() override { Events.push_back("focus dest"); }
  // The "error: " prefix is part of the contract with the table test, which drops events by that
  // prefix when messages are off. Change it there and in the constants too.
  void ShowError(const std::string& message) override {
    Events.push_back("error: " + message);
  }
  // The question is recorded before the reply is given, so a refusal still leaves it in the list,
  // ahead of "focus dest".
  bool AskWarning(const std::string& question) override {
    Events.push_back("warning: " + question);
    return AnswerOK;
  }
};

const std::string NoSource = "error: No source file specified.";
const std::string NoSuchSource = "error: The source file you specified does not exist.";
const std::string NoDest = "error: No destination filename specified.";
const std::string NotPlaylist = "error: Source file is not an m3u file.";
const std::string NotPage = "error: Destination filename must be in *.htm or *.html format.";
const std::string Overwrite = "warning: The destination file already exists. Overwrite?";
const std::string InvalidPlaylist = "error: Invalid playlist.";
const std::string FocusSource = "focus source";
const std::string FocusDest = "focus dest";

// Every file CanCreate opens must be closed again, whichever way it returns.
std::vector<std::string> FilesHeldOpen(const fs::path& folder) {
  // Names are collected instead of a count, so a failing expectation says which file was left
  // open.
  std::vector<std::string> held;
  for (const fs::directory_entry& file : fs::directory_iterator(folder))
    if (HeldOpen(file.path().string())) held.push_back(file.path().filename().string());
  return held;
}

// Valid content that is also stored as list.txt and list.m3u8, so those rows can fail only because
// of the name.
const std::string Playlist = "#EXTM3U\r\n#EXTINF:245,Artist - Title\r\nC:\\Music\\a.mp3\r\n";
const std::string OldPage = "<p>the old page</p>\r\n";

class CheckTest : public testing::Test {
protected:
  void SetUp() override {
    // Settings outlives a test; without this reset and the one in TearDown, an Overwrite left on
    // would suppress the question in a later test.
    Settings = {};
    // Where letter case does not matter, list.m3u and list.M3U are one file, and the second write
    // just stores the same bytes again.
    for (const char* name : {"list.m3u", "list.M3U", "list.m3u8", "list.txt"})
      Write(name, Playlist);
    Write("page.htm", OldPage);
    Write("page.txt", OldPage);
    // A folder with a playlist's name: it exists but is no file, so it must be reported like a
    // missing source.
    fs::create_directory(dir / "folder.m3u");
    Write("blank.m3u", "#EXTM3U \r\nC:\\Music\\a.mp3\r\n");
    Write("lower.m3u", "#extm3u\r\nC:\\Music\\a.mp3\r\n");
    Write("bom.m3u", "\xEF\xBB\xBF#EXTM3U\r\nC:\\Music\\a.mp3\r\n");
    Write("plain.m3u", "C:\\Music\\a.mp3\r\nC:\\Music\\b.mp3\r\n");
    Write("empty.m3u", "");
    Write("unix.m3u", "#EXTM3U\nC:\\Music\\a.mp3\n");
    Write("alone.m3u", "#EXTM3U");
    // The hex escape ends at "j", which is no hex digit; a letter from a to f there would be taken
    // into the escape. The row expects the Ctrl-Z to end the header line, so the junk does not
    // spoil it.
    Write("ctrlz.m3u", "#EXTM3U\x1Ajunk\r\nC:\\Music\\a.mp3\r\n");
  }
  void TearDown() override { Settings = {}; }

  void Write(const std::string& name, const std::string& bytes) { WriteBytes(dir / name, bytes); }
  std::string Read(const std::string& name) { return ReadBytes(dir / name); }
  // Empty stays empty: that is the "nothing typed" case, not the folder.
  std::string PathOf(const std::string& name) { return name.empty() ? name : dir / name; }

  TTempDir dir;
};

// Rows are filled by position, and four bools stand side by side, so a swapped pair compiles
// without complaint.
struct TCheckCase {
  const char* name;
  std::string source;
  std::string dest;
  // False is the text list case: the destination is then neither checked nor asked about, even if
  // it is empty or of the wrong type.
  bool needDest;
  bool overwrite;
  // Matters only where the question is asked; the "Overwrite on" row sets it to false and still
  // expects success, which proves that nobody was asked.
  bool answerOK;
  bool expected;
  // The full list with messages on; the loop derives the shorter one for messages off.
  std::vector<std::string> events;
  TSystem system = TSystem::Any;
};

// The rows fix this order: source given, source exists, destination given, source type,
// destination type, overwrite question, playlist header. Rows with two faults at once prove it, as
// list.txt with page.txt reports only the source.
TEST_F(CheckTest, ChecksRunInOrderAndStopAtTheFirstProblem) {
  const std::vector<TCheckCase> cases = {
      {"empty source", "", "", true, false, true, false, {NoSource, FocusSource}},
      {"missing source before empty destination", "none.m3u", "", true, false, true, false,
       {NoSuchSource, FocusSource}},
      {"folder as source", "folder.m3u", "new.htm", true, false, true, false,
       {NoSuchSource, FocusSource}},
      {"empty destination", "list.m3u", "", true, false, true, false, {NoDest, FocusDest}},
      {"empty destination before a wrong source type", "list.txt", "", true, false, true, false,
       {NoDest, FocusDest}},
      {"source list.m3u8", "list.m3u8", "new.htm", true, false, true, false,
       {NotPlaylist, FocusSource}},
      {"wrong source type before a wrong page type", "list.txt", "page.txt", true, false, true,
       false, {NotPlaylist, FocusSource}},
      {"wrong source type before the question", "list.txt", "page.htm", true, false, true, false,
       {NotPlaylist, FocusSource}},
      {"source list.M3U", "list.M3U", "new.htm", true, false, true, true, {}},
      {"existing page.txt", "list.m3u", "page.txt", true, false, true, false,
       {NotPage, FocusDest}},
      {"destination without a type", "list.m3u", "page", true, false, true, false,
       {NotPage, FocusDest}},
      {"destination page.Html", "list.m3u", "page.Html", true, false, true, true, {}},
      // Windows finds files by name whatever the case of its letters.
      {"destination page.HTM", "list.m3u", "page.HTM", true, false, true, true, {}, TSystem::Posix},
      {"destination page.HTM names page.htm", "list.m3u", "page.HTM", true, false, true, true, {Overwrite},
       TSystem::Windows},
      {"existing page, OK", "list.m3u", "page.htm", true, false, true, true, {Overwrite}},
      {"existing page, Cancel", "list.m3u", "page.htm", true, false, false, false,
       {Overwrite, FocusDest}},
      {"existing page, Overwrite on", "list.m3u", "page.htm", true, true, false, true, {}},
      {"question, then invalid playlist", "plain.m3u", "page.htm", true, false, true, false,
       {Overwrite, InvalidPlaylist, FocusSource}},
      {"text list, empty destination", "list.m3u", "", false, false, true, true, {}},
      {"text list, wrong destination type", "list.m3u", "page.txt", false, false, true, true, {}},
      {"text list, existing page", "list.m3u", "page.htm", false, false, false, true, {}},
      {"text list, wrong source type", "list.txt", "", false, false, true, false,
       {NotPlaylist, FocusSource}},
      {"text list, invalid playlist", "plain.m3u", "", false, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header and a blank", "blank.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header in small letters", "lower.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header after a byte-order mark", "bom.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"plain list without header", "plain.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"empty playlist", "empty.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header with LF line breaks", "unix.m3u", "new.htm", true, false, true, true, {}},
      {"header alone, no line break", "alone.m3u", "new.htm", true, false, true, true, {}},
      {"header cut by Ctrl-Z", "ctrlz.m3u", "new.htm", true, false, true, true, {}},
  };

  for (const TCheckCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    for (const bool showMessages : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (showMessages ? "" : ", messages off"));
      Settings.Overwrite = c.overwrite;
      // A fresh host for each run, since Events only grows.
      TScriptedHost host;
      host.Source = PathOf(c.source);
      host.Dest = PathOf(c.dest);
      host.AnswerOK = c.answerOK;

      // Without messages only the error dialogs go; focus and question stay.
      std::vector<std::string> expected;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // With messages off, {Overwrite, InvalidPlaylist, FocusSource} becomes {Overwrite,
      // FocusSource}.
      for (const std::string& event : c.events)
        if (showMessages || event.rfind("error: ", 0) != 0)
          expected.push_back(event);

      // The expected answer is the same in both runs: turning messages off hides a problem's text
      // but does not let it pass.
      EXPECT_EQ(CanCreate(host, showMessages, c.needDest), c.expected);
      EXPECT_EQ(host.Events, expected);
    }
  }

  EXPECT_THAT(FilesHeldOpen(dir.path), testing::IsEmpty());
  // Several rows agree to overwrite page.htm, yet it must still hold its old bytes, because
  // CanCreate decides and does not write.
  EXPECT_EQ(Read("page.htm"), OldPage);
  EXPECT_EQ(Read("page.txt"), OldPage);
  EXPECT_EQ(Read("plain.m3u"), "C:\\Music\\a.mp3\r\nC:\\Music\\b.mp3\r\n");
  EXPECT_FALSE(fs::exists(dir / "new.htm"));
}

TEST_F(CheckTest, SourceThatCannotBeReadRaisesItsFileError) {
  // The returned handle has to live until CanCreate has run; it is released before the folder is
  // scanned for open files.
  std::shared_ptr<void> unreadable = MakeUnreadable(dir / "unreadable.m3u");
  TScriptedHost host;
  host.Source = PathOf("unreadable.m3u");
  host.Dest = PathOf("new.htm");

  EXPECT_THAT([&] { CanCreate(host, true, true); }, Throws<TError>());
  // The exception replaces the usual message and focus, so the caller has to handle it.
  EXPECT_THAT(host.Events, testing::IsEmpty());
  unreadable.reset();
  EXPECT_THAT(FilesHeldOpen(dir.path), testing::IsEmpty());
}

}  // namespace
