/*
 * Checks the plain-text listing of a playlist: TextListLine formats one entry, and ListPlaylist
 * reads a file and hands each finished line to a callback. The fixture's List gathers the lines
 * through such a callback, which refuses a line once the given room is used up. The options come
 * from the global Settings, which SetUp puts back to the defaults, so a test sets just what it
 * varies. However a listing ends, by its last entry, a refusal or an exception, PlaylistIn must be
 * closed afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "conversion/TextList.h"
#include "platform/FileError.h"
#include "settings/Settings.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

class TextListTest : public ::testing::Test {
protected:
  void SetUp() override { ApplyDefaults(); }
  void TearDown() override { EXPECT_FALSE(PlaylistIn.IsOpen()); }

  // Lists the playlist into lines, with room for at most room lines.
  bool List(const std::string& path, std::size_t room = 1000) {
    // The callback's false ends the listing and becomes the result of ListPlaylist, so List
    // returns true only if every line found room.
    return ListPlaylist(path, [&](const std::string& line) {
      if (lines.size() == room)
        return false;
      lines.push_back(line);
      return true;
    });
  }

  TTempDir dir;
  // List appends and does not clear, so a test that lists more than once empties this itself.
  std::vector<std::string> lines;
};

TEST_F(TextListTest, LineFollowsTheTypeAndLengthOptions) {
  const TEntry entry{"Queen", "Bicycle Race", ".mp3", "4:05"};
  struct {
    const char* name;
    TFlag includeType, includeLength;
    const char* line;
  } const cases[] = {
      {"defaults", 0, 1, "Queen - Bicycle Race  (4:05)"},
      {"type after the title without a blank", 1, 0, "Queen - Bicycle Race.mp3"},
      {"type and length", 1, 1, "Queen - Bicycle Race.mp3  (4:05)"},
      {"neither", 0, 0, "Queen - Bicycle Race"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.IncludeType = c.includeType;
    Settings.IncludeLength = c.includeLength;
    EXPECT_EQ(TextListLine(entry), c.line);
  }
}

TEST_F(TextListTest, ListsEveryEntryOfThePlaylistWhateverItsType) {
  // Two exclusion flags are set, and still all three entries are expected: the flags that CanAdd
  // obeys for the page have no say here.
  Settings.ExcludeMP3 = 1;
  Settings.ExcludeAllElse = 1;
  EXPECT_TRUE(List(TestData("list.m3u")));
  EXPECT_THAT(lines, ElementsAre("Queen - Bicycle Race  (4:05)", "Queen - Radio Ga Ga  (3:20)",
                                 "ABBA - Waterloo  (3:10)"));
}

// The first line is passed over as the header whatever it holds: in the last case "x - y" is not
// listed. An entry without an info line takes its artist and title from the file name and has the
// length N/A.
TEST_F(TextListTest, EdgePlaylists) {
  struct {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
  } const cases[] = {
      {"header only", "#EXTM3U\r\n", {}},
      {"path line without info and without separator", "#EXTM3U\r\nC:\\Music\\Intro.wav\r\n",
       {"no artist - Intro  (N/A)"}},
      {"no line break after the last path", "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3",
       {"A - B  (1:01)"}},
      // A byte-order mark is no part of the header; UTF-8 text and bytes
      // that are not UTF-8 are listed as they are.
      {"byte-order mark, UTF-8 and bytes that are not",
       "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:61,\xCE\x96 - \xE6\x88\xA6\xF0\x9F\x8E\xB5\r\nb.mp3\r\n"
       "#EXTINF:62,Caf\xE9 - \xE6\x88\r\nc.mp3\r\n",
       {"\xCE\x96 - \xE6\x88\xA6\xF0\x9F\x8E\xB5  (1:01)", "Caf\xE9 - \xE6\x88  (1:02)"}},
      {"byte-order mark before a first line that is not the header",
       "\xEF\xBB\xBF" "C:\\x - y.mp3\r\nC:\\A - B.mp3\r\n", {"A - B  (N/A)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "edge.m3u", c.text);
    lines.clear();
    EXPECT_TRUE(List(dir / "edge.m3u"));
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
}

// A title is read in parts from 64 KiB on; the reading block is 256 KiB.
// However far the line is kept, it is the whole line cut there.
TEST_F(TextListTest, LongTitlesAreKeptAsFarAsAsked) {
  Settings.IncludeType = 1;
  const std::size_t whole = std::string::npos;
  // With a title of 10 the line is "A - " and the title (14 bytes), ".mp3" (to 18) and "  (1:01)"
  // (to 26), so keeping 7, 16 or 24 cuts in the title, the type or the length. A title of 70000
  // ends at byte 70004.
  struct {
    const char* name;
    std::size_t titleSize, keep;
  } const cases[] = {
      {"short title kept whole", 10, whole},
      {"short title cut within it", 10, 7},
      {"cut within the type", 10, 16},
      {"cut within the length", 10, 24},
      {"title in parts, kept whole", 70000, whole},
      {"title in parts, cut within its head", 70000, 32 * 1024 + 1},
      {"title in parts, cut in a later part", 70000, 69000},
      {"cut just after the title", 70000, 70004},
      {"title across the reading block, kept whole", 300000, whole},
      {"title across the reading block, cut past the block", 300000, 280000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string title(c.titleSize, 't');
    // The letter changes every 1000 bytes, so a part that is lost or repeated shows in the text as
    // well as in the size.
    for (std::size_t i = 0; i < title.size(); i += 1000) title[i] = static_cast<char>('a' + i / 1000 % 26);
    // The second entry shows that reading goes on at the right place after a long title, even one
    // that was cut.
    WriteBytes(dir / "long.m3u", "#EXTM3U\r\n#EXTINF:61,A - " + title + "\r\nC:\\x.MP3\r\n#EXTINF:1,B - c\r\nc.wma\r\n");
    const std::string line = TextListLine({"A", title, ".mp3", "1:01"});
    lines.clear();
    EXPECT_TRUE(ListPlaylist(dir / "long.m3u", [&](const std::string& listed) {
      lines.push_back(listed);
      return true;
    }, c.keep));
    EXPECT_THAT(lines, ElementsAre(line.substr(0, c.keep), std::string("B - c.wma  (0:01)").substr(0, c.keep)));
  }
}

TEST_F(TextListTest, StopsAtTheFirstLineThatFindsNoRoom) {
  // The third call finds two lines in a room of two and is refused; the two already kept stay.
  EXPECT_FALSE(List(TestData("list.m3u"), 2));
  EXPECT_THAT(lines, ElementsAre("Queen - Bicycle Race  (4:05)", "Queen - Radio Ga Ga  (3:20)"));
}

TEST_F(TextListTest, MalformedDurationEndsTheListWithTheLinesSoFarKept) {
  // The second duration fails to convert only after the first entry's line has been handed over.
  WriteBytes(dir / "bad.m3u",
             "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:6x,C - D\r\nd.mp3\r\n");
  EXPECT_THAT([&] { List(dir / "bad.m3u"); },
              ThrowsMessage<TError>(StrEq("'6x' is not a valid integer value")));
  EXPECT_THAT(lines, ElementsAre("A - B  (1:01)"));
}

TEST_F(TextListTest, MissingPlaylistRaisesTheFileError) {
  EXPECT_THAT([&] { List(dir / "none.m3u"); },
              ThrowsMessage<TError>(StrEq(std::string(FileNotFoundMsg))));
  EXPECT_THAT(lines, IsEmpty());
}

}  // namespace
