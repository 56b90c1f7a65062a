/*
 * Tests the checks that precede a conversion and, in the later tests, the page writing that
 * follows them with the same two paths. One recording host plays both the fields and the message
 * boxes, so a single list shows the order of calls across the two interfaces. A table covers the
 * ordinary rows; separate tests take pipes, unusual path forms, a huge first line, links and a NUL
 * byte. Some destinations pass CanCreate on purpose and must then be stopped by WritePage before
 * the playlist is harmed. Settings, PageOut and PlaylistIn are shared state, so tests reset them
 * or check that they are closed.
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
#include "conversion/PageWriter.h"
#include "platform/FileError.h"
#include "platform/TextReader.h"
#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::Throws;
using testing::ThrowsMessage;

// Answers CanCreate from a script and writes down what it was asked to do, in
// order, so one list shows message, focus and question together.
class TScriptedHost : public TCheckFields, public TCheckBoxes {
public:
  std::string Source;
  std::string Dest;
  // True by default, so tests that go on to WritePage get past the overwrite question without
  // setting it.
  bool AnswerOK = true;
  std::vector<std::string> Events;

  std::string SourceText() const override { return Source; }
  std::string DestText() const override { return Dest; }
  void FocusSource() override { Events.push_back("focus source"); }
  void FocusDest() override { Events.push_back("focus dest"); }
  // The prefix marks what disappears when messages are off; the table test filters on exactly this
  // text.
  void ShowErrorDialog(const std::string& message) override {
    Events.push_back("error: " + message);
  }
  bool AskWarning(const std::string& question) override {
    Events.push_back("warning: " + question);
    return AnswerOK;
  }
};

// These constants hold whole events, prefix included, and are compared exactly, so a change of
// wording in CanCreate fails here.
const std::string NoSource = "error: No source file specified.";
const std::string NoSuchSource = "error: The source file you specified does not exist.";
const std::string NoDest = "error: No destination filename specified.";
const std::string NotPlaylist = "error: Source file is not an m3u file.";
const std::string NotPage = "error: Destination filename must be in *.htm or *.html format.";
// Its prefix is "warning: ", so the filter for messages off keeps it: the question guards a file
// and must be asked in either mode.
const std::string Overwrite = "warning: The destination file already exists. Overwrite?";
const std::string InvalidPlaylist = "error: Invalid playlist.";
const std::string FocusSource = "focus source";
const std::string FocusDest = "focus dest";

// Every file CanCreate opens must be closed again, whichever way it returns.
std::vector<std::string> FilesHeldOpen(const fs::path& folder) {
  std::vector<std::string> held;
  for (const fs::directory_entry& file : fs::directory_iterator(folder))
    if (HeldOpen(file.path().string())) held.push_back(file.path().filename().string());
  return held;
}

const std::string Playlist = "#EXTM3U\r\n#EXTINF:245,Artist - Title\r\nC:\\Music\\a.mp3\r\n";
const std::string OldPage = "<p>the old page</p>\r\n";

class CheckTest : public testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    // All six get the same valid bytes, so the name alone decides: m3u and m3u8 pass in any letter
    // case tried here, while m3u9 and txt are refused.
    for (const char* name : {"list.m3u", "list.M3U", "list.m3u8", "list.M3u8", "list.m3u9", "list.txt"})
      Write(name, Playlist);
    Write("page.htm", OldPage);
    Write("page.txt", OldPage);
    fs::create_directory(dir / "folder.m3u");
    // The blank makes the first line one character longer than the header, which is enough to
    // refuse it.
    Write("blank.m3u", "#EXTM3U \r\nC:\\Music\\a.mp3\r\n");
    Write("lower.m3u", "#extm3u\r\nC:\\Music\\a.mp3\r\n");
    Write("bom.m3u", "\xEF\xBB\xBF#EXTM3U\r\nC:\\Music\\a.mp3\r\n");
    Write("bom.m3u8", "\xEF\xBB\xBF#EXTM3U\nC:\\Music\\a.mp3\n");
    Write("bom-lower.m3u8", "\xEF\xBB\xBF#extm3u\r\nC:\\Music\\a.mp3\r\n");
    // Nothing is left once the mark is taken off, so this must be refused like an empty file.
    Write("bom-alone.m3u", "\xEF\xBB\xBF");
    // Only one mark may be skipped; the second then stands where the header should begin.
    Write("two-boms.m3u", "\xEF\xBB\xBF\xEF\xBB\xBF#EXTM3U\r\n");
    // Two of the mark's three bytes are no mark, so they count as text before the header.
    Write("half-bom.m3u", "\xEF\xBB#EXTM3U\r\n");
    // The mark is skipped only at the start of the file; here it lengthens the first line and
    // spoils the header.
    Write("late-bom.m3u8", "#EXTM3U\xEF\xBB\xBF\r\n");
    Write("plain.m3u", "C:\\Music\\a.mp3\r\nC:\\Music\\b.mp3\r\n");
    Write("empty.m3u", "");
    Write("unix.m3u", "#EXTM3U\nC:\\Music\\a.mp3\n");
    // The end of the file closes the header line as well as a line break does.
    Write("alone.m3u", "#EXTM3U");
    Write("ctrlz.m3u", "#EXTM3U\x1Ajunk\r\nC:\\Music\\a.mp3\r\n");
  }
  void TearDown() override { Settings = {}; }

  void Write(const std::string& name, const std::string& bytes) { WriteBytes(dir / name, bytes); }
  std::string Read(const std::string& name) { return ReadBytes(dir / name); }
  // Empty stays empty: that is the "nothing typed" case, not the folder.
  std::string PathOf(const std::string& name) { return name.empty() ? name : dir / name; }

  TTempDir dir;
};

struct TCheckCase {
  const char* name;
  std::string source;
  std::string dest;
  // False stands for the text list, which has no page: rows with an empty, wrong or existing
  // destination then succeed without any event.
  bool needDest;
  bool overwrite;
  bool answerOK;
  bool expected;
  std::vector<std::string> events;
  // Limits a row to one system where file names behave differently: page.HTM is a new file on
  // Posix but the existing page.htm on Windows, so only there is the question expected.
  TSystem system = TSystem::Any;
};

// Rows with two faults fix the order of the checks. For plain.m3u with page.htm the question comes
// before the header check, so a user can agree to overwrite and still be told that the playlist is
// invalid.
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
      {"source list.m3u8", "list.m3u8", "new.htm", true, false, true, true, {}},
      {"source list.M3u8", "list.M3u8", "new.htm", true, false, true, true, {}},
      {"source list.m3u9", "list.m3u9", "new.htm", true, false, true, false,
       {NotPlaylist, FocusSource}},
      {"text list, source list.m3u8", "list.m3u8", "", false, false, true, true, {}},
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
      {"header after a byte-order mark", "bom.m3u", "new.htm", true, false, true, true, {}},
      {"header after a byte-order mark, .m3u8", "bom.m3u8", "new.htm", true, false, true, true, {}},
      {"small letters after a byte-order mark", "bom-lower.m3u8", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"byte-order mark alone", "bom-alone.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header after two byte-order marks", "two-boms.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"header after part of a byte-order mark", "half-bom.m3u", "new.htm", true, false, true, false,
       {InvalidPlaylist, FocusSource}},
      {"byte-order mark after the header", "late-bom.m3u8", "new.htm", true, false, true, false,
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
      // Set anew for each run, because the fixture resets Settings only once for the whole table.
      Settings.Overwrite = c.overwrite;
      TScriptedHost host;
      host.Source = PathOf(c.source);
      host.Dest = PathOf(c.dest);
      host.AnswerOK = c.answerOK;

      // Without messages only the error dialogs go; focus and question stay.
      std::vector<std::string> expected;
      // Keeps an event if messages are on or if it does not start with "error: ". So {NotPage,
      // FocusDest} shrinks to {FocusDest} in the second run.
      for (const std::string& event : c.events)
        if (showMessages || event.rfind("error: ", 0) != 0)
          expected.push_back(event);

      // The same object is passed for both roles, so calls on fields and boxes land in one list in
      // the order they were made.
      EXPECT_EQ(CanCreate(host, host, showMessages, c.needDest), c.expected);
      EXPECT_EQ(host.Events, expected);
    }
  }

  // Checked once after all rows, so it covers the refusals and the successes alike.
  EXPECT_THAT(FilesHeldOpen(dir.path), testing::IsEmpty());
  EXPECT_EQ(Read("page.htm"), OldPage);
  EXPECT_EQ(Read("page.txt"), OldPage);
  EXPECT_EQ(Read("plain.m3u"), "C:\\Music\\a.mp3\r\nC:\\Music\\b.mp3\r\n");
  EXPECT_FALSE(fs::exists(dir / "new.htm"));
}

TEST_F(CheckTest, SourceThatCannotBeReadRaisesItsFileError) {
  // Must stay alive while CanCreate runs, and is reset before the folder is scanned.
  std::shared_ptr<void> unreadable = MakeUnreadable(dir / "unreadable.m3u");
  TScriptedHost host;
  host.Source = PathOf("unreadable.m3u");
  host.Dest = PathOf("new.htm");

  EXPECT_THAT([&] { CanCreate(host, host, true, true); }, Throws<TError>());
  // No message and no focus: the failure reaches the caller only as TError.
  EXPECT_THAT(host.Events, testing::IsEmpty());
  unreadable.reset();
  EXPECT_THAT(FilesHeldOpen(dir.path), testing::IsEmpty());
}

// A pipe that nobody writes to, or /dev/zero, would keep the header check
// waiting or reading forever; neither is a file.
TEST_F(CheckTest, PipeOrDeviceAsPlaylistDoesNotExist) {
  TWatchdog watchdog(20);  // a check that waits for the pipe ends the test program
  const TNonFiles nonFiles = MakeNonFiles(dir.path.string(), ".m3u");
  // Without this, an empty list would let the loop run zero times and the test pass without
  // checking anything.
  ASSERT_FALSE(nonFiles.paths.empty());
  for (const std::string& path : nonFiles.paths) {
    // Both modes are run, because the source check applies to the text list as well as to the
    // page.
    for (const bool needDest : {true, false}) {
      SCOPED_TRACE(path);
      TScriptedHost host;
      host.Source = path;
      host.Dest = PathOf("new.htm");
      EXPECT_FALSE(CanCreate(host, host, true, needDest));
      EXPECT_EQ(host.Events, (std::vector<std::string>{NoSuchSource, FocusSource}));
    }
  }
  EXPECT_FALSE(fs::exists(dir / "new.htm"));
  EXPECT_FALSE(nonFiles.reached()) << "the pipe was opened";
}

// However the paths are written, the playlist is found and an existing page
// brings the question before it is replaced.
TEST_F(CheckTest, EveryFormOfThePathsGetsTheSameChecks) {
  const fs::path workingFolder = fs::current_path();
  // The working folder belongs to the whole process. The checks up to its restoration are EXPECTs,
  // since a failing ASSERT would return early and leave later tests in a folder that is about to
  // be removed.
  fs::current_path(dir.path);
  for (const TPathForm& form : PathForms(dir.path.string(), "page.htm")) {
    SCOPED_TRACE(form.form + ": " + form.path);
    TScriptedHost host;
    host.Source = PathOf("list.m3u");
    host.Dest = form.path;
    // Refusing makes the outcome telling: false with exactly these two events means that the
    // existing page was recognised under this form of its path.
    host.AnswerOK = false;
    EXPECT_FALSE(CanCreate(host, host, true, true));
    EXPECT_EQ(host.Events, (std::vector<std::string>{Overwrite, FocusDest}));
  }
  for (const TPathForm& form : PathForms(dir.path.string(), "list.m3u")) {
    SCOPED_TRACE(form.form + ": " + form.path);
    TScriptedHost host;
    host.Source = form.path;
    host.Dest = PathOf("new.htm");
    // new.htm does not exist, so nothing is asked, and success with no events means that the
    // source was found and its header accepted.
    EXPECT_TRUE(CanCreate(host, host, true, true));
    EXPECT_TRUE(host.Events.empty());
  }
  fs::current_path(workingFolder);
  EXPECT_EQ(Read("page.htm"), OldPage);
}

// The header needs the first eight bytes: a first line of a gigabyte is
// refused without reading (or keeping) it.
TEST_F(CheckTest, HugeFirstLineIsRefusedAfterItsFirstBytes) {
  struct TCase {
    const char* name;
    // The bytes at the start of the file; NUL bytes fill the rest, so no line break ever comes. In
    // the first two rows the header itself matches and the eighth byte, "#" or a blank, decides.
    std::string start;
  };
  const TCase cases[] = {
      {"header run on", "#EXTM3U#EXTM3U"},
      {"header, blanks", "#EXTM3U   "},
      {"no header", "C:\\Music\\a.mp3"},
  };
  // A negative count means there is no counter, and the difference measured below would mean
  // nothing.
  if (BytesReadSoFar() < 0) GTEST_SKIP() << "the system does not count the bytes read";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write("huge.m3u", c.start);
    // The rest is a hole in the file: a gigabyte of NUL bytes on no disk space.
    fs::resize_file(dir / "huge.m3u", 1ull << 30);
    TScriptedHost host;
    host.Source = PathOf("huge.m3u");
    host.Dest = PathOf("new.htm");
    // Taken after the file is prepared, so the difference covers just the call to CanCreate.
    const long long before = BytesReadSoFar();

    EXPECT_FALSE(CanCreate(host, host, true, true));

    // The limit is 1,048,576 bytes, a 1024th of the file: ample for buffered reading, yet far
    // below what reading the whole line would take.
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    EXPECT_EQ(host.Events, (std::vector<std::string>{InvalidPlaylist, FocusSource}));
  }
}

// The page must never replace its own playlist: a destination that is the
// playlist under another name passes the checks on names, and creating the
// page would empty the playlist before it is read.
TEST_F(CheckTest, PageIsNeverWrittenOverItsOwnPlaylist) {
  const bool hardLinks = MakeHardLink(dir / "list.m3u", dir / "hard.htm");
  fs::create_directory(dir / "pages");
  // A relative link target counts from the folder that holds the link. So pages/up leads back to
  // the temporary folder, and pages/up/list.HTM reaches list.m3u through two links. If the first
  // link fails, the second is not tried and all symbolic-link rows are left out.
  const bool symlinks = MakeSymlink("list.m3u", dir / "list.HTM") && MakeSymlink("..", dir / "pages/up");
  enum TNeeds { HardLinks, Symlinks };
  struct TCase {
    std::string dest;
    bool overwrite;
    std::vector<std::string> events;
    TNeeds needs;
  };
  const TCase cases[] = {
      {"list.HTM", true, {}, Symlinks},
      {"list.HTM", false, {Overwrite}, Symlinks},
      {"hard.htm", true, {}, HardLinks},
      {"hard.htm", false, {Overwrite}, HardLinks},
      {std::string("pages") + SystemSeparator + "up" + SystemSeparator + "list.HTM", true, {}, Symlinks},
  };
  for (const TCase& c : cases) {
    // A row runs only if its kind of link could be made, so one missing kind does not cancel the
    // other's rows.
    if ((c.needs == HardLinks && !hardLinks) || (c.needs == Symlinks && !symlinks))
      continue;
    SCOPED_TRACE(c.dest);
    Settings.Overwrite = c.overwrite;
    TScriptedHost host;
    host.Source = PathOf("list.m3u");
    host.Dest = PathOf(c.dest);
    // Passing is expected: the names differ and end in an accepted type, so it is left to
    // WritePage to notice that both lead to one file.
    ASSERT_TRUE(CanCreate(host, host, true, true));
    EXPECT_EQ(host.Events, c.events);

    EXPECT_THAT([&] { WritePage(host.Source, host.Dest); },
                ThrowsMessage<TError>(StrEq("The destination file is the source file.")));
    // Compared after each row: had the page been opened for writing before the refusal, the
    // playlist would already be empty here.
    EXPECT_EQ(Read("list.m3u"), Playlist);
    // Both streams are shared beyond this test, so one left open by the exception would carry over
    // into the next row.
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
  if (symlinks) {
    // The link itself is examined, not its target, so a link replaced by an ordinary file would be
    // caught.
    EXPECT_TRUE(fs::is_symlink(dir / "list.HTM"));
  }
  if (hardLinks) {
    EXPECT_EQ(Read("hard.htm"), Playlist) << "the second name still leads to the playlist";
  }
  // Rows that ran count as passed; only a test none of whose link rows could
  // run is reported as skipped.
  if (!hardLinks && !symlinks) GTEST_SKIP() << "no links of either kind here: no link row ran";
  // Reached only if at least one kind of link worked; it notes the omitted rows in the test report
  // while the test still counts as passed.
  if (!hardLinks) RecordProperty("left out", "hard-link rows: no hard links here");
  if (!symlinks) RecordProperty("left out", "symbolic-link rows: no symbolic links here (Wine makes none)");
}

TEST_F(CheckTest, PageIsWrittenThroughALinkToAnotherFile) {
  Settings.Overwrite = true;
  // Asks for a complete page, which the check for "<html>" at the start of page.htm relies on.
  Settings.Fullpage = true;
  if (!MakeSymlink("page.htm", dir / "link.htm"))
    GTEST_SKIP() << "no symbolic links here (Wine makes none)";
  TScriptedHost host;
  host.Source = PathOf("list.m3u");
  host.Dest = PathOf("link.htm");
  ASSERT_TRUE(CanCreate(host, host, true, true));

  EXPECT_EQ(WritePage(host.Source, host.Dest), 1);

  // The new page must land in page.htm while link.htm stays a link; writing a fresh file in the
  // link's place would fail here.
  EXPECT_TRUE(fs::is_symlink(dir / "link.htm"));
  EXPECT_THAT(Read("page.htm"), testing::StartsWith("<html>\r\n"));
  EXPECT_EQ(Read("list.m3u"), Playlist);
}

// A damaged settings file can hold a destination with a NUL byte in it; the
// system would read "list.m3u\0x.htm" as list.m3u, the playlist itself.
TEST_F(CheckTest, DestinationWithANulByteIsAnInvalidFilename) {
  Settings.Overwrite = true;
  TScriptedHost host;
  host.Source = PathOf("list.m3u");
  // The NUL is added as a string of length one, because a literal containing it would be cut off
  // there on conversion. The whole name still ends in .htm, so the type check accepts it.
  host.Dest = PathOf("list.m3u") + std::string(1, '\0') + "x.htm";
  ASSERT_TRUE(CanCreate(host, host, true, true)) << "no file of that name exists to ask about";

  EXPECT_THAT([&] { WritePage(host.Source, host.Dest); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
  // Had the name been cut at the NUL, the page would have gone into list.m3u; unchanged bytes show
  // that it was refused first.
  EXPECT_EQ(Read("list.m3u"), Playlist);
}

}  // namespace
