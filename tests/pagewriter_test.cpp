/*
 * Checks WritePage, which turns a playlist into an HTML page, and CanAdd, which refuses entries by
 * file type. Convert stores a playlist text in the temporary folder, and ConvertFile writes its
 * page with a fixed time and returns the bytes, which are compared with expected pages whose DATE
 * and HOME marks Fill has replaced. The options are in the global Settings; AddedCount,
 * LastArtist, PlaylistIn and PageOut are globals too, and outlast a run so that the tests can look
 * at them. SetUp fixes the locale and the time zone, on which the written date depends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// The closing paragraph of a page without a table, with marks for Fill. With a table the paragraph
// also has an align attribute, so that case spells it out.
constexpr std::string_view Credit =
    "<p class=\"converterinfo\" style=\"font-size: 7pt\">\r\n"
    "Created DATE using <a href=\"HOME\" target=\"_new\">Tunelark</a> (freeware) by Brannoch\r\n";

// The date and time of 2026-12-15 14:30:05 UTC in the C locale, and on
// Windows in US English.
constexpr std::string_view FixedDate =
    ThisSystem == TSystem::Windows ? "12/15/2026 2:30:05 PM" : "12/15/26 14:30:05";

// Replaces the marks wherever they stand, so an expected page must not contain DATE or HOME as
// ordinary text.
std::string Fill(std::string text) {
  for (auto [mark, value] : {std::pair<std::string_view, std::string_view>{"DATE", FixedDate},
                             {"HOME", TUNELARK_HOMEPAGE}}) {
    // The search goes on behind the inserted value, so a value that contained its own mark could
    // not make the loop endless.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

class PageWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipping leaves SetUp here and the test body does not run, but TearDown still does.
    if (!UseTestLocale()) GTEST_SKIP() << "the user's locale is not US English";
    SetEnv("TZ", "UTC");
    // Makes the C library take up the new TZ; without it the zone read earlier could stay in use
    // and shift the hour on the page.
    tzset();
    Settings = TSettings{};
    ApplyDefaults();
    std::filesystem::copy_file(TestData("list.m3u"), dir / "list.m3u");
  }
  void TearDown() override { Settings = TSettings{}; }

  // Writes the page of the given playlist text (header included) with the clock fixed.
  std::string Convert(const std::string& playlist, std::int32_t expectedCount = -1) {
    // The name matters: with no page title set, the page is titled "Playlist converted from
    // other.m3u".
    WriteBytes(dir / "other.m3u", playlist);
    return ConvertFile(dir / "other.m3u", expectedCount);
  }
  // A negative expectedCount leaves the number of songs unchecked; the result of WritePage must
  // still equal AddedCount.
  std::string ConvertFile(const std::string& source, std::int32_t expectedCount = -1) {
    std::int32_t count = WritePage(source, dir / "page.html", FixedTime);
    EXPECT_EQ(count, AddedCount);
    if (expectedCount >= 0) {
      EXPECT_EQ(count, expectedCount);
    }
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
    return ReadBytes(dir / "page.html");
  }

  // FixedDate spells this same moment, so the two have to change together.
  static constexpr std::time_t FixedTime = 1797345005;  // 2026-12-15 14:30:05 UTC
  TTempDir dir;
};

TEST_F(PageWriterTest, WritesTheThreeLayoutsByteForByte) {
  struct TCase {
    const char* golden;
    TFlag useList;
    TFlag useTable;
  };
  // The two flags are independent: with both set the page has a layout of its own, not that of one
  // of them.
  const TCase cases[] = {
      {"pages/paragraphs.html", 0, 0},
      {"pages/lists.html", 1, 0},
      {"pages/table.html", 0, 1},
      {"pages/both-layouts.html", 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.golden);
    Settings.UseList = c.useList;
    Settings.UseTable = c.useTable;
    EXPECT_EQ(ConvertFile(dir / "list.m3u", 3), Fill(ReadBytes(TestData(c.golden))));
    // The artist of the last song written is still held after the run.
    EXPECT_EQ(LastArtist, "ABBA");
  }
}

TEST_F(PageWriterTest, FrameVariants) {
  const std::string oneSong = "#EXTM3U\r\n#EXTINF:245,Queen - Bicycle Race\r\nC:\\Queen - Bicycle Race.mp3\r\n";
  struct TCase {
    const char* name;
    // A lambda without captures, so it fits a plain function pointer; it changes the global
    // Settings.
    void (*configure)();
    std::string playlist;
    std::string page;
  };
  // Line breaks come before the text they introduce, which is why a fragment starts with one and a
  // full page ends in "</html>" without one. The 245 seconds of the song are written as 4:05.
  const TCase cases[] = {
      {"fragment, paragraphs", [] { Settings.Fullpage = 0; }, oneSong,
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   Bicycle Race <strong>4:05</strong>\r\n" + std::string(Credit)},
      {"fragment, table", [] { Settings.Fullpage = 0; Settings.UseTable = 1; }, oneSong,
       "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
       "      <td class=\"artist\" colspan=\"3\"><h2>Queen</h2></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title1\">Bicycle Race</td>\r\n"
       "      <td class=\"length1\"> <strong>4:05</strong></td>\r\n"
       "      <td class=\"type1\"></td>\r\n   </tr>\r\n</table>\r\n"
       "<p class=\"converterinfo\" align=\"center\" style=\"font-size: 7pt\">\r\n"
       "Created DATE using <a href=\"HOME\" target=\"_new\">Tunelark</a> (freeware) by Brannoch\r\n"},
      {"title and stylesheet written as they stand",
       [] { Settings.PageTitle.Assign("My <Songs> & more"); Settings.StyleSheet.Assign("css/a b.css"); },
       "#EXTM3U\r\n",
       "<html>\r\n<head>\r\n   <title>My <Songs> & more</title>\r\n"
       "   <link rel=\"stylesheet\" href=\"css/a b.css\" type=\"text/css\">\r\n</head>\r\n<body>\r\n" +
           std::string(Credit) + "</body>\r\n</html>"},
      {"header only, lists", [] { Settings.UseList = 1; }, "#EXTM3U",
       "<html>\r\n<head>\r\n   <title>Playlist converted from other.m3u</title>\r\n</head>\r\n<body>\r\n"
       "</ul>\r\n" + std::string(Credit) + "</body>\r\n</html>"},
      {"empty file, fragment", [] { Settings.Fullpage = 0; }, "", "\r\n" + std::string(Credit)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before has set, its title and style sheet included; configure must come
    // after it.
    ApplyDefaults();
    c.configure();
    EXPECT_EQ(Convert(c.playlist), Fill(c.page));
  }
}

// The songs of the page between the body and the credit paragraph.
std::string Songs(const std::string& page) {
  // 6 is the length of "<body>", so the songs start with the line break behind it. This needs a
  // full page: without "<body>" find returns npos, and npos + 6 wraps round to 5.
  std::size_t from = page.find("<body>") + 6;
  return page.substr(from, page.find("<p class=\"converterinfo\"") - from);
}

TEST_F(PageWriterTest, MarkupAndFieldChoices) {
  // The first song has an info line and a type, which is written in lower case. The second has
  // neither: artist and title come from its file name, its length is N/A and its type is empty.
  // Both are by Queen, so one heading serves them.
  const std::string twoSongs =
      "#EXTM3U\r\n#EXTINF:245,Queen - A & <B>\r\nC:\\x.MP3\r\nC:\\Queen - Second\r\n";
  struct TCase {
    const char* name;
    void (*configure)();
    const char* songs;
  };
  // Formats are indexes into the tag lists: 7 is "strong" for the artist, 4 is "i" for a field,
  // and 0 or less writes the bare text. "<br>" stands between two songs of a group, not after the
  // last. In a table the digit of the cell classes alternates, 1 for the first song and 0 for the
  // second.
  const TCase cases[] = {
      {"defaults", [] {},
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & <B> <strong>4:05</strong><br>\r\n   Second <strong>N/A</strong>\r\n"},
      {"type without markup after the length", [] { Settings.IncludeType = 1; Settings.TypeFormat = 0; },
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & <B> <strong>4:05</strong> .mp3<br>\r\n   Second <strong>N/A</strong> \r\n"},
      {"type in its element, no length", [] { Settings.IncludeType = 1; Settings.IncludeLength = 0; },
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & <B> <em>.mp3</em><br>\r\n   Second <em></em>\r\n"},
      {"artist as strong, title as i", [] { Settings.ArtistFormat = 7; Settings.TitleFormat = 4; },
       "\r\n<p>\r\n<strong>Queen</strong><p>\r\n   <i>A & <B></i> <strong>4:05</strong><br>\r\n"
       "   <i>Second</i> <strong>N/A</strong>\r\n"},
      {"negative formats mean no markup", [] { Settings.ArtistFormat = -1; Settings.LengthFormat = -7; },
       "\r\n<p>\r\nQueen<p>\r\n   A & <B> 4:05<br>\r\n   Second N/A\r\n"},
      {"formats beyond the lists give a nameless element",
       [] { Settings.ArtistFormat = 11; Settings.LengthFormat = 5; },
       "\r\n<p>\r\n<>Queen</><p>\r\n   A & <B> <>4:05</><br>\r\n   Second <>N/A</>\r\n"},
      {"table without length",
       [] { Settings.UseTable = 1; Settings.IncludeLength = 0; Settings.IncludeType = 1; },
       "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
       "      <td class=\"artist\" colspan=\"3\"><h2>Queen</h2></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title1\">A & <B></td>\r\n      <td class=\"length1\"></td>\r\n"
       "      <td class=\"type1\"> <em>.mp3</em></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title0\">Second</td>\r\n      <td class=\"length0\"></td>\r\n"
       "      <td class=\"type0\"> <em></em></td>\r\n   </tr>\r\n</table>\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyDefaults();
    c.configure();
    EXPECT_EQ(Songs(Convert(twoSongs, 2)), c.songs);
  }
}

TEST_F(PageWriterTest, GroupsConsecutiveSongsOfOneArtistIgnoringAsciiCase) {
  // Without info lines each song would otherwise carry an N/A.
  Settings.IncludeLength = 0;
  // QUEEN joins the group headed Queen, but Queen after ABBA gets a new heading, as only
  // neighbours are grouped. The two spellings of the fifth artist differ in a byte outside ASCII,
  // whose case is not ignored, so they form two groups.
  EXPECT_EQ(Songs(Convert("#EXTM3U\r\nC:\\Queen - One.mp3\r\nC:\\QUEEN - Two.mp3\r\nC:\\ABBA - Three.mp3\r\n"
                          "C:\\Queen - Four.mp3\r\nC:\\\xC9t\xE9 - Five.mp3\r\nC:\\\xE9t\xE9 - Six.mp3\r\n",
                          6)),
            "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   One<br>\r\n   Two\r\n"
            "<p>\r\n<h2>ABBA</h2><p>\r\n   Three\r\n"
            "<p>\r\n<h2>Queen</h2><p>\r\n   Four\r\n"
            "<p>\r\n<h2>\xC9t\xE9</h2><p>\r\n   Five\r\n"
            "<p>\r\n<h2>\xE9t\xE9</h2><p>\r\n   Six\r\n");
  EXPECT_EQ(LastArtist, "\xE9t\xE9");
}

TEST_F(PageWriterTest, RefusedSongsAreNotCountedAndKeepTheGroup) {
  // The table shows the count in its cell classes: One, Two and Four have 1, 0 and 1, so the
  // refused songs between them do not move the alternation.
  Settings.UseTable = 1;
  Settings.IncludeLength = 0;
  Settings.ExcludeMP3 = 1;
  // B is refused before it can end the group of A, so the heading of A is not written again for
  // Two. Four has no type and passes, since just ExcludeMP3 is set.
  std::string songs = Songs(Convert(
      "#EXTM3U\r\nC:\\A - One.wav\r\nC:\\B - Skipped.MP3\r\nC:\\A - Two.ogg\r\nC:\\A - Three.mp3\r\nC:\\A - Four\r\n",
      3));
  EXPECT_EQ(songs,
            "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
            "      <td class=\"artist\" colspan=\"3\"><h2>A</h2></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title1\">One</td>\r\n      <td class=\"length1\"></td>\r\n"
            "      <td class=\"type1\"></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title0\">Two</td>\r\n      <td class=\"length0\"></td>\r\n"
            "      <td class=\"type0\"></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title1\">Four</td>\r\n      <td class=\"length1\"></td>\r\n"
            "      <td class=\"type1\"></td>\r\n   </tr>\r\n</table>\r\n");
}

TEST(CanAdd, FiltersByFileType) {
  struct TCase {
    const char* type;
    // The one exclusion flag set for the case, or null for none.
    TFlag TSettings::*flag;
    bool accepted;
  };
  // The whole type is compared, ignoring case: ".mp3x" is not ".mp3". ExcludeAllElse refuses what
  // has no flag of its own, the empty type included, and so lets ".wav" through.
  const TCase cases[] = {
      {".mp3", nullptr, true},
      {".MP3", &TSettings::ExcludeMP3, false},
      {".mp3", &TSettings::ExcludeMP3, false},
      {".Mp3", &TSettings::ExcludeWAV, true},
      {".avi", &TSettings::ExcludeAVI, false},
      {".wma", &TSettings::ExcludeWMA, false},
      {".wmv", &TSettings::ExcludeWMV, false},
      {".mpg", &TSettings::ExcludeMPG, false},
      {".wav", &TSettings::ExcludeWAV, false},
      {".wav", &TSettings::ExcludeAllElse, true},
      {".ogg", &TSettings::ExcludeAllElse, false},
      {"", &TSettings::ExcludeAllElse, false},
      {".mp3x", &TSettings::ExcludeAllElse, false},
      {".mp3x", &TSettings::ExcludeMP3, true},
      {"", &TSettings::ExcludeMP3, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.accepted ? " accepted" : " refused"));
    Settings = TSettings{};
    if (c.flag) Settings.*c.flag = 2;  // any byte but 0 is true
    EXPECT_EQ(CanAdd(TEntry{"A", "T", c.type, "N/A"}), c.accepted);
  }
  // This test has no fixture whose TearDown would do this, and the last case leaves a flag set.
  Settings = TSettings{};
}

TEST_F(PageWriterTest, UncreatablePageStopsBeforeThePlaylistIsOpened) {
  // A plain file, which the second case uses as if it were a folder.
  WriteBytes(dir / "file", "");
  struct TCase {
    std::string dest;
    const char* message;
  };
  const TCase cases[] = {
      {dir / "no-folder/page.html", "Invalid filename"},
      {dir / "file/page.html", "Invalid filename"},
      {dir / "folder.html", "File access denied"},
  };
  // Puts a folder where the third case wants its page; it has to exist before the loop runs.
  std::filesystem::create_directory(dir / "folder.html");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dest);
    // A missing playlist would say "File not found" had it been opened.
    EXPECT_THAT([&] { WritePage(dir / "missing.m3u", c.dest, FixedTime); },
                ThrowsMessage<TError>(StrEq(c.message)));
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
  // The failed attempts neither replace the folder in the way nor create the one that was lacking.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.html"));
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}

TEST_F(PageWriterTest, FailingRunLeavesThePageAsFarAsItWasWritten) {
  // The duration "1:05" is no integer, so the run fails at the second entry, when the first song
  // is already on the page; the third is never reached.
  WriteBytes(dir / "bad.m3u",
             "#EXTM3U\r\n#EXTINF:245,Queen - One\r\nC:\\x.mp3\r\n#EXTINF:1:05,Queen - Two\r\nC:\\y.mp3\r\n"
             "#EXTINF:3,Queen - Three\r\nC:\\z.mp3\r\n");
  EXPECT_THAT([&] { WritePage(dir / "bad.m3u", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("'1:05' is not a valid integer value")));
  EXPECT_FALSE(PlaylistIn.IsOpen());
  EXPECT_FALSE(PageOut.IsOpen());
  // Only the finished song is counted.
  EXPECT_EQ(AddedCount, 1);
  // The page breaks off right after the first song, because the "<br>" and line break would come
  // with the next one. No closing tags or credit are added.
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from bad.m3u</title>\r\n</head>\r\n<body>\r\n"
            "<p>\r\n<h2>Queen</h2><p>\r\n   One <strong>4:05</strong>");

  // The page is created before the playlist is opened, so a missing playlist still replaces the
  // earlier page, with one that ends at "<body>". AddedCount goes from the 1 of the run before
  // back to 0.
  EXPECT_THAT([&] { WritePage(dir / "missing.m3u", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("File not found")));
  EXPECT_EQ(AddedCount, 0);
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from missing.m3u</title>\r\n</head>\r\n<body>");
}

TEST_F(PageWriterTest, FullDiskReportsTheSystemsCode) {
  if (FullDevicePath().empty()) GTEST_SKIP() << "no device that is always full";
  EXPECT_THAT([&] { WritePage(dir / "list.m3u", FullDevicePath(), FixedTime); },
              ThrowsMessage<TError>(StrEq(FullDiskMessage)));
  // The failed write must not leave either file open, as later conversions use the same two
  // globals.
  EXPECT_FALSE(PlaylistIn.IsOpen());
  EXPECT_FALSE(PageOut.IsOpen());
}

TEST_F(PageWriterTest, LargePlaylistStreamsThrough) {
  std::string playlist = "#EXTM3U\r\n";
  // Three songs in a row share an artist. As 20000 is 6666 * 3 + 2, the last group, Artist 6666,
  // has only two songs, 19998 and 19999. The playlist comes to more than 800 KB.
  for (int i = 0; i < 20000; ++i)
    playlist += "#EXTINF:" + std::to_string(i) + ",Artist " + std::to_string(i / 3) + " - Song\r\nC:\\s.mp3\r\n";
  std::string page = Convert(playlist, 20000);
  // 19998 seconds are 333 * 60 + 18: minutes run on past 59 and are not turned into hours. The
  // match reaches into the credit paragraph, which shows that nothing is lost or added after the
  // last song.
  EXPECT_THAT(page, HasSubstr("<h2>Artist 6666</h2><p>\r\n   Song <strong>333:18</strong><br>\r\n"
                              "   Song <strong>333:19</strong>\r\n<p class"));
}

}  // namespace
