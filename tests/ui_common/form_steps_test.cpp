#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeForm.h"
#include "Playlists.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/PageWriter.h"
#include "platform/FileError.h"
#include "settings/Settings.h"
#include "ui/common/MemoLines.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FormStepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ApplyDefaults();
    AddedCount = 0;
    WriteBytes(dir / "list.m3u", ThreeSongs);
  }

  TTempDir dir;
  TFakeBoxes boxes;
  TFakeForm form{boxes, dir / "tunelark.dat"};
};

TEST_F(FormStepsTest, ARefusedOrFailedCommandLeavesTheOutputArea) {
  WriteBytes(dir / "bad.m3u", "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:6x,C - D\r\nd.mp3\r\n");
  form.Source = dir / "list.m3u";
  form.Dest = dir / "list.txt";
  EXPECT_FALSE(form.Steps.CreateButtonClick());
  EXPECT_EQ(form.Focus, "dest");

  form.Source = dir / "bad.m3u";
  form.Dest = dir / "bad.html";
  EXPECT_THROW(form.Steps.CreateButtonClick(), TError);
  form.Dest = "";
  EXPECT_THROW(form.Steps.TextButtonClick(), TError);
  // The lines listed before the error stay; the page's never came.
  EXPECT_EQ(form.Memo, std::vector<std::string>{"A - B  (1:01)"});
  EXPECT_FALSE(form.ResultShown);
  EXPECT_THAT(boxes.Shown,
              ElementsAre("error: Destination filename must be in *.htm or *.html format."));
}

// The output area is told which text is UTF-8: that of a ".m3u8" (in any
// letter case) or of a playlist that begins with the byte-order mark, the
// page made from it too; the mark is no part of the text. The lines of a
// playlist that fails are UTF-8 all the same, and so is its error box, which
// quotes the playlist.
TEST_F(FormStepsTest, OutputAreaKnowsUtf8PlaylistsAndTheirPages) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string songs = "#EXTM3U\r\n#EXTINF:61,\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 - \xE6\x88\xA6\r\nC:\\a.mp3\r\n";
  const std::string bad = "#EXTM3U\r\n#EXTINF:61,\xC3\x89 - \xF0\x9F\x8E\xB5\r\nC:\\a.mp3\r\n#EXTINF:6\xC3\xA9,C - D\r\nd.mp3\r\n";
  const std::vector<std::string> listed{"\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 - \xE6\x88\xA6  (1:01)"};
  struct {
    const char* name;
    std::string bytes;
    bool utf8;
    bool fails;
  } const cases[] = {
      {"songs.m3u8", songs, true, false},
      {"songs.M3U8", songs, true, false},
      {"marked.m3u8", mark + songs, true, false},
      {"marked.m3u", mark + songs, true, false},
      {"songs.m3u", songs, false, false},
      {"bad.m3u8", bad, true, true},
      {"bad-marked.m3u", mark + bad, true, true},
      {"bad.m3u", bad, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // On Windows names that differ in letter case only are one file.
    fs::remove(dir / c.name);
    WriteBytes(dir / c.name, c.bytes);
    form.Source = dir / c.name;
    form.Dest = dir / "page.html";
    Settings.Overwrite = 1;
    form.MemoUtf8 = !c.utf8;
    if (c.fails) {
      form.Steps.Clicked(TMainId::TextButton);
      EXPECT_EQ(form.Memo, std::vector<std::string>{"\xC3\x89 - \xF0\x9F\x8E\xB5  (1:01)"});
      EXPECT_EQ(form.MemoUtf8, c.utf8);
      EXPECT_EQ(boxes.Shown.back(),
                std::string(c.utf8 ? "UTF-8 error box: " : "error box: ") + "'6\xC3\xA9' is not a valid integer value.");
      continue;
    }
    EXPECT_TRUE(form.Steps.CreateButtonClick());
    EXPECT_EQ(form.MemoUtf8, c.utf8);
    ASSERT_TRUE(form.Memo.has_value());
    EXPECT_EQ(form.Memo->at(1), "<head>");
    EXPECT_EQ(form.Memo->at(2) == "<meta charset=\"utf-8\">", c.utf8);
    form.MemoUtf8 = !c.utf8;
    form.Steps.TextButtonClick();
    EXPECT_EQ(form.Memo, listed);
    EXPECT_EQ(form.MemoUtf8, c.utf8);
  }
}

TEST_F(FormStepsTest, OutputBeyondTheCapacityShowsTheNoRoomLine) {
  const std::string longTitle(100, 't');
  struct {
    const char* name;
    std::vector<std::string> titles;
    std::vector<std::string> list;  // what Text List shows
  } const cases[] = {
      {"everything fits", {"x", "y"}, {"A - x  (0:01)", "A - y  (0:01)"}},
      {"one line too long for the area",
       {"x", longTitle, "y"},
       {"Not enough memory to continue."}},
      {"too many lines for the area",
       std::vector<std::string>(40, "z"),
       [] {
         // 14 characters and a break each: 8 lines of 120, the last replaced.
         std::vector<std::string> lines(7, "A - z  (0:01)");
         lines.push_back("Not enough memory to continue.");
         return lines;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeForm small(boxes, dir / "none.dat", {120, 80});
    WriteBytes(dir / "songs.m3u", Playlist(c.titles));
    small.Source = dir / "songs.m3u";
    small.Steps.TextButtonClick();
    EXPECT_EQ(small.Memo, c.list);
    EXPECT_TRUE(small.ResultShown);

    // The page, its credit line alone beyond 120 characters, never fits.
    small.Dest = dir / "songs.html";
    boxes.WarningAnswers = {true};
    EXPECT_TRUE(small.Steps.CreateButtonClick());
    EXPECT_THAT(*small.Memo, ElementsAre("Not enough memory to display HTML."));
  }
}

// Whether a page fits is decided from its size before anything is read: a
// page that cannot fit is not read at all.
TEST_F(FormStepsTest, APageIsMeasuredBeforeItIsRead) {
  WriteBytes(dir / "page.html", "<p>\r\nsong\r\n");
  EXPECT_THAT(PageForMemo(dir / "page.html", {11, 11}).Lines(), ElementsAre("<p>", "song"));
  EXPECT_THAT(PageForMemo(dir / "page.html", {10, 10}).Lines(),
              ElementsAre("Not enough memory to display HTML."));
  // A page with one line too long for the area, though small enough in all.
  EXPECT_THAT(PageForMemo(dir / "page.html", {100, 3}).Lines(),
              ElementsAre("Not enough memory to display HTML."));
  EXPECT_THROW(PageForMemo(dir / "none.html", {100, 100}), TError);
#ifndef _WIN32
  // A device has no size to go by: it is not read, which would never end.
  EXPECT_THAT(PageForMemo("/dev/zero", {100, 100}).Lines(),
              ElementsAre("Not enough memory to display HTML."));
#endif
}

}  // namespace
