#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Playlists.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "settings/Settings.h"
#include "ui/common/MemoLines.h"
#include "ui/common/Messages.h"

namespace {

using ::testing::ElementsAre;

// The output area takes Chars characters (a break counts one) and no line
// longer than LineChars; beyond either, its last line gives way to the line
// that says so.
TEST(MemoLines, CapacityOfTheWholeAndOfOneLine) {
  TMemoLines lines({10, 4});
  EXPECT_TRUE(lines.Add("abcd"));    // 5 of 10
  EXPECT_FALSE(lines.Add("abcde"));  // one line too long, though the whole would fit
  EXPECT_TRUE(lines.Add("abc"));     // 9 of 10
  EXPECT_TRUE(lines.Add(""));        // 10 of 10
  EXPECT_FALSE(lines.Add(""));
  lines.EndWith("full");
  EXPECT_THAT(lines.Lines(), ElementsAre("abcd", "abc", "full"));
  EXPECT_EQ(lines.Text(), "abcd\nabc\nfull");
  EXPECT_EQ(lines.Text("\r\n"), "abcd\r\nabc\r\nfull");
  lines.ReplaceWith("only");
  EXPECT_THAT(lines.Lines(), ElementsAre("only"));

  TMemoLines empty({10, 4});
  empty.EndWith("full");
  EXPECT_THAT(empty.Lines(), ElementsAre("full"));
}

// The text list keeps of each line only what the area could take, and the
// area shows what it showed when it was handed every line whole: lines up
// to its limit, then the no-room line in place of the last one. The limit
// counts the characters the area holds, UTF-16 units, not bytes: a line of
// 20,000 "ö" (40,000 bytes of UTF-8) is shown as one of 20,000 "t" is.
TEST(MemoLines, TextListShowsWhatTheWholeLinesWouldHave) {
  ApplyDefaults();
  TTempDir dir;
  const auto times = [](std::size_t count, const std::string& text) {
    std::string repeated;
    for (std::size_t i = 0; i < count; ++i)
      repeated += text;
    return repeated;
  };
  const std::string oe = "\xC3\xB6", note = "\xF0\x9F\x8E\xB5";  // U+00F6, U+1F3B5
  const std::size_t frame = std::string("A -   (0:01)").size();  // around the title
  const std::string title(70000, 't');  // read in parts
  struct {
    const char* name;
    std::string playlist;
    std::string title;
    std::size_t lineChars;
    bool shown;  // the long line
  } const cases[] = {
      {"the area's own limit", "list.m3u", title, MemoLineChars, false},
      {"one character short of the long line", "list.m3u", title, frame + title.size() - 1, false},
      {"just the long line", "list.m3u", title, frame + title.size(), true},
      {"room to spare", "list.m3u", title, 2 * (frame + title.size()), true},
      {"UTF-8 of twice as many bytes as characters", "list.m3u8", times(20000, oe), MemoLineChars, true},
      {"UTF-8 up to the limit", "list.m3u8", times(MemoLineChars - frame, oe), MemoLineChars, true},
      {"UTF-8 a character past it", "list.m3u8", times(MemoLineChars - frame + 1, oe), MemoLineChars, false},
      {"UTF-8 beyond U+FFFF, two units a character", "list.m3u8",
       times((MemoLineChars - frame) / 2 + 1, note), MemoLineChars, false},
      {"bytes that are no UTF-8, one each", "list.m3u8", std::string(MemoLineChars - frame + 1, '\xFF'),
       MemoLineChars, false},
      // Linux shows the system's text as UTF-8, Windows in its code page.
      {"UTF-8 in a .m3u", "list.m3u", times(20000, oe), MemoLineChars, ThisSystem != TSystem::Windows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.playlist, Playlist({"x", c.title, "y"}));
    TMemoLines shown({1 << 20, c.lineChars});
    ListForMemo(dir / c.playlist, shown);
    const std::string line = "A - " + c.title + "  (0:01)";
    TMemoLines before({1 << 20, c.lineChars});
    before.SetUtf8(shown.Utf8());
    for (const std::string& whole : {std::string("A - x  (0:01)"), line, std::string("A - y  (0:01)")})
      if (!before.Add(whole)) {
        before.EndWith(NoRoomForListMsg);
        break;
      }
    EXPECT_TRUE(shown.Lines() == before.Lines());
    if (c.shown)
      EXPECT_TRUE(shown.Lines() == std::vector<std::string>({"A - x  (0:01)", line, "A - y  (0:01)"}));
    else
      EXPECT_THAT(shown.Lines(), ElementsAre("Not enough memory to continue."));
  }
}

}  // namespace
